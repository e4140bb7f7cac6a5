// Reads one component's editor values from a scene or template file, with path references.
#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/game_object.h"

namespace engine {

class Template;

/// Given to Component::ReadFields. Every getter marks its field as read; a field the component
/// never reads is reported as unknown. A field of the wrong type or a broken reference records an
/// error (the loader logs it with the file name and skips the object) and yields the default.
class FieldReader {
 public:
  using Resolver = std::function<GameObject*(const std::string& path)>;

  FieldReader(const nlohmann::json& fields, Resolver resolver, std::string context);

  bool Has(const std::string& name) const;
  float Float(const std::string& name, float def = 0.0f);
  int Int(const std::string& name, int def = 0);
  bool Bool(const std::string& name, bool def = false);
  std::string String(const std::string& name, const std::string& def = {});
  glm::vec2 Vec2(const std::string& name, glm::vec2 def = {});
  glm::vec3 Vec3(const std::string& name, glm::vec3 def = {});
  engine::Color Color(const std::string& name, engine::Color def = engine::Color::White());
  std::vector<float> FloatList(const std::string& name);
  std::vector<int> IntList(const std::string& name);
  std::vector<std::string> StringList(const std::string& name);
  /// The raw JSON value (null when absent) for structured data a component parses itself.
  const nlohmann::json& Json(const std::string& name);

  /// An object of the same file by path from the file's root ("Pins/Pin1"); null when the field
  /// is absent or null.
  GameObject* Object(const std::string& name);
  /// The first T on the referenced object.
  template <class T>
  T* Ref(const std::string& name) {
    GameObject* go = Object(name);
    if (!go) return nullptr;
    T* t = go->GetComponent<T>();
    if (!t) Fail(name, "the referenced object '" + go->name() + "' has no component of the field's type");
    return t;
  }
  template <class T>
  std::vector<T*> RefList(const std::string& name) {
    std::vector<T*> out;
    for (GameObject* go : ObjectList(name)) {
      T* t = go->GetComponent<T>();
      if (!t)
        Fail(name, "the referenced object '" + go->name() + "' has no component of the field's type");
      else
        out.push_back(t);
    }
    return out;
  }
  std::vector<GameObject*> ObjectList(const std::string& name);
  /// A template of the built-in resource folder by name; null when absent (an error when named
  /// but missing).
  std::shared_ptr<const Template> TemplateRef(const std::string& name);

  /// Records an error about a field.
  void Fail(const std::string& field, const std::string& what);

  // For the loader.
  const std::vector<std::string>& errors() const { return errors_; }
  std::vector<std::string> UnreadFields() const;

 private:
  const nlohmann::json* Find(const std::string& name);
  GameObject* ResolvePath(const std::string& field, const nlohmann::json& v);

  const nlohmann::json& fields_;
  Resolver resolver_;
  std::string context_;
  std::set<std::string> read_;
  std::vector<std::string> errors_;
};

}  // namespace engine
