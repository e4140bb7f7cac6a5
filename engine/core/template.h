// Templates: object trees stored as data, instantiated any number of times.
#pragma once

#include <filesystem>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/core/result.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace engine {

/// The live copies made from templates of one origin (an open bundle), so that the origin can
/// destroy them when it goes. Main thread only.
class TemplateInstances {
 public:
  void Add(GameObject* object);
  /// Destroys (deferred, as Destroy does) every copy still alive and forgets them all.
  void DestroyAll();
  /// Copies still alive.
  int LiveCount() const;

 private:
  std::vector<Ref<GameObject>> objects_;
};

/// An immutable object tree (one root node, see content/README.md). Shared by every instance.
class Template {
 public:
  /// Parses a template file; an error when it cannot be read or parsed.
  static Result<std::shared_ptr<const Template>> Load(const std::filesystem::path& file);
  static std::shared_ptr<const Template> FromJson(nlohmann::json root, std::string source);
  /// As FromJson; every copy Instantiate makes is also recorded in instances.
  static std::shared_ptr<const Template> FromJson(nlohmann::json root, std::string source,
                                                  std::shared_ptr<TemplateInstances> instances);

  /// The root node's name.
  std::string Name() const;
  /// Where the template came from (a file path or a label), for error messages.
  const std::string& Source() const { return source_; }
  const nlohmann::json& Root() const { return *root_; }
  /// Where copies are recorded; null for templates nobody tracks.
  const std::shared_ptr<TemplateInstances>& Instances() const { return instances_; }

 private:
  Template(nlohmann::json root, std::string source);
  // Held by pointer so this header needs only the JSON forward declarations: most files that
  // instantiate templates never parse JSON themselves.
  std::shared_ptr<const nlohmann::json> root_;
  std::string source_;
  std::shared_ptr<TemplateInstances> instances_;
};

/// Creates a copy of the template under parent (or as a root of the active scene). The template's
/// root pose is taken as local to parent unless worldPositionStays. Returns null (and logs an error
/// naming the file) when the root node is malformed; malformed descendants are skipped.
GameObject* Instantiate(const Template& t, Transform* parent = nullptr, bool worldPositionStays = false);
/// Creates a copy at a world position and rotation.
GameObject* Instantiate(const Template& t, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);
/// Instantiates and returns the root's first T (null when the root has none).
template <class T>
T* Instantiate(const Template& t, Transform* parent = nullptr, bool worldPositionStays = false) {
  GameObject* go = Instantiate(t, parent, worldPositionStays);
  return go ? go->GetComponent<T>() : nullptr;
}

}  // namespace engine
