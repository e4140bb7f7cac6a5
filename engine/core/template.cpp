// Template loading and instantiation.
#include "engine/core/template.h"

#include <fstream>
#include <sstream>

#include "engine/core/file_io.h"
#include "engine/core/detail/object_builder.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include <nlohmann/json.hpp>

namespace engine {

Result<std::shared_ptr<const Template>> Template::Load(const std::filesystem::path& file) {
  Result<std::string> text = ReadInputFile(file);
  if (!text) return Error{text.ErrorText()};
  nlohmann::json j = nlohmann::json::parse(*text, nullptr, false);
  if (j.is_discarded()) return Error{file.string() + ": not valid JSON"};
  if (!j.is_object()) return Error{file.string() + ": a template must be one JSON object"};
  return FromJson(std::move(j), file.string());
}

Template::Template(nlohmann::json root, std::string source)
    : root_(std::make_shared<const nlohmann::json>(std::move(root))), source_(std::move(source)) {}

std::shared_ptr<const Template> Template::FromJson(nlohmann::json root, std::string source) {
  return std::shared_ptr<const Template>(new Template(std::move(root), std::move(source)));
}

std::shared_ptr<const Template> Template::FromJson(nlohmann::json root, std::string source,
                                                   std::shared_ptr<TemplateInstances> instances) {
  auto t = std::shared_ptr<Template>(new Template(std::move(root), std::move(source)));
  t->instances_ = std::move(instances);
  return t;
}

void TemplateInstances::Add(GameObject* object) {
  // Copies destroyed meanwhile are dropped here, so a long-lived origin does not grow.
  std::erase_if(objects_, [](const Ref<GameObject>& r) { return !r; });
  objects_.push_back(object->GetRef());
}

void TemplateInstances::DestroyAll() {
  auto objects = std::move(objects_);
  objects_.clear();
  for (auto& r : objects)
    if (r) Destroy(r.Get());
}

int TemplateInstances::LiveCount() const {
  int n = 0;
  for (auto& r : objects_)
    if (r && !r->IsDestroying()) ++n;
  return n;
}

std::string Template::Name() const {
  const nlohmann::json& r = *root_;
  if (r.is_object() && r.contains("name") && r["name"].is_string()) return r["name"].get<std::string>();
  return {};
}

GameObject* Instantiate(const Template& t, Transform* parent, bool worldPositionStays) {
  Scene* scene = parent ? parent->GetGameObject().GetScene() : SceneManager::GetActiveScene();
  if (!scene) {
    Log::Error(t.Source() + ": no scene to instantiate into");
    return nullptr;
  }
  // Built under the parent from the start, so Awake already sees it (and an inactive parent
  // keeps the copy asleep).
  BuildOptions options{t.Source(), true, worldPositionStays};
  auto built = BuildObjects({&t.Root()}, *scene, parent, options);
  if (built.empty()) return nullptr;
  if (t.Instances()) t.Instances()->Add(built.front());
  return built.front();
}

GameObject* Instantiate(const Template& t, const glm::vec3& position, const glm::quat& rotation, Transform* parent) {
  GameObject* go = Instantiate(t, parent, false);
  if (go) {
    go->GetTransform().SetPosition(position);
    go->GetTransform().SetRotation(rotation);
  }
  return go;
}

}  // namespace engine
