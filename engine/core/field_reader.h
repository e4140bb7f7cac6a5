// The one typed way to read authored JSON: a component's editor values, a configuration asset's
// members, a save record's members; what happens on a bad value is the caller's choice.
#pragma once

#include <cstdint>
#include <functional>
#include <glm/glm.hpp>
#include <initializer_list>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/errors.h"
#include "engine/core/color.h"
#include "engine/core/game_object.h"

namespace engine {

class Template;

/// What a reader does with a field of the wrong type, out of range or otherwise unusable. In
/// every policy an absent or null field gives the default silently.
enum class FieldPolicy {
  SkipObject,  ///< the error is collected (Errors()); the loader logs them and skips the object
  UseDefault,  ///< the error is logged at once ("... (the default is used)"); the default is used
  Throw,       ///< the error is thrown as FieldError; nothing is logged
};

/// The JSON kind of a field, for fields that take more than one shape (a number or a list).
enum class FieldKind { Absent, Number, Bool, String, List, Object };

/// A field that cannot be read under FieldPolicy::Throw; what() names the context and field.
class FieldError : public EngineError {
 public:
  using EngineError::EngineError;
};

/// Typed reads of one JSON object. Every getter marks its field as read, so the fields nobody
/// asked for can be reported (ReportUnread). A bad value yields the default and is handled by
/// the reader's policy; messages read "<context>: field '<name>': <what>" and never quote values.
/// Keep the JSON alive while reading. Main thread only.
class FieldReader {
 public:
  using Resolver = std::function<GameObject*(const std::string& path)>;

  /// A component's fields in a scene or template file; references resolve through `resolver`.
  FieldReader(const nlohmann::json& fields, Resolver resolver, std::string context,
              FieldPolicy policy = FieldPolicy::SkipObject);
  /// Data without references (configuration assets, save records).
  FieldReader(const nlohmann::json& fields, std::string context, FieldPolicy policy);
  // The reader keeps a reference: a temporary would be gone before the first read.
  FieldReader(nlohmann::json&& fields, Resolver resolver, std::string context, FieldPolicy policy) = delete;
  FieldReader(nlohmann::json&& fields, std::string context, FieldPolicy policy) = delete;

  /// True when the field is given and not null.
  bool Has(const std::string& name) const;
  /// The shape of a field (Absent when not given or null); does not mark it read.
  FieldKind Kind(const std::string& name) const;
  float Float(const std::string& name, float def = 0.0f);  ///< finite, in float range
  double Double(const std::string& name, double def = 0.0);
  int Int(const std::string& name, int def = 0);  ///< an integer in 32-bit range
  int64_t Int64(const std::string& name, int64_t def = 0);
  bool Bool(const std::string& name, bool def = false);
  std::string String(const std::string& name, const std::string& def = {});
  glm::vec2 Vec2(const std::string& name, glm::vec2 def = {});  ///< [x, y]
  glm::vec3 Vec3(const std::string& name, glm::vec3 def = {});  ///< [x, y, z] or [x, y] (z = 0)
  /// "#RRGGBB", "#RRGGBBAA" or [r, g, b] / [r, g, b, a] in 0..1.
  engine::Color Color(const std::string& name, engine::Color def = engine::Color::White());
  std::vector<float> FloatList(const std::string& name);
  std::vector<int> IntList(const std::string& name);
  std::vector<std::string> StringList(const std::string& name);
  /// A list of 2D points: [[x, y], ...], every number finite. Nullopt when absent or bad (then
  /// the error is handled), so a caller tells "not given" from "given empty".
  std::optional<std::vector<glm::vec2>> Vec2List(const std::string& name);
  /// Numbers that reach the physics, rope or render libraries, within the ranges of
  /// world_limits.h; a value outside is handled like a value of the wrong type.
  /// A position or offset [x, y], each within ±kMaxCoordinate.
  glm::vec2 Point(const std::string& name, glm::vec2 def = {});
  /// A size [w, h], each side within (0, kMaxSize].
  glm::vec2 Extent(const std::string& name, glm::vec2 def = {});
  /// A length or radius within (0, kMaxSize].
  float Length(const std::string& name, float def);
  /// Like Vec2List, every coordinate within ±kMaxCoordinate.
  std::optional<std::vector<glm::vec2>> PointList(const std::string& name);
  /// An object of name: integer ({"State": 0}), in member order. Empty when absent or bad.
  std::vector<std::pair<std::string, int>> IntMap(const std::string& name);

  /// A nested object, read by a reader of the same policy whose errors land with this one's.
  /// Null when absent; an error when not an object.
  std::unique_ptr<FieldReader> Child(const std::string& name);
  /// A list of nested objects, one reader each ("<context>: name[i]"); an entry that is not an
  /// object is an error and left out.
  std::vector<FieldReader> Children(const std::string& name);
  /// Like Children, but each entry's errors stay with that entry's reader (its Errors()), so a
  /// list of parts can leave a bad entry out and keep the object; the caller reports them.
  std::vector<FieldReader> SeparateChildren(const std::string& name);
  /// A list of fixed-length rows ([[0, 1], [0.5, 0]]) read as objects whose fields are named by
  /// `columns` ({"time", "value"}); a row of another length is an error and left out.
  std::vector<FieldReader> Rows(const std::string& name, std::initializer_list<const char*> columns);

  /// An object of the same file by path from the file's root ("Pins/Pin1"); null when the field
  /// is absent or null.
  GameObject* Object(const std::string& name);
  /// The first T on the referenced object.
  template <class T>
  T* Ref(const std::string& name) {
    GameObject* go = Object(name);
    if (!go) return nullptr;
    T* t = go->GetComponent<T>();
    if (!t) Fail(name, "the referenced object '" + go->Name() + "' has no component of the field's type");
    return t;
  }
  /// Like Ref, as a weak handle that reads null once the component is destroyed.
  template <class T>
  engine::Ref<T> Handle(const std::string& name) {
    T* t = Ref<T>(name);
    return t ? t->template GetRef<T>() : engine::Ref<T>();
  }
  template <class T>
  std::vector<T*> RefList(const std::string& name) {
    std::vector<T*> out;
    for (GameObject* go : ObjectList(name)) {
      T* t = go->GetComponent<T>();
      if (!t)
        Fail(name, "the referenced object '" + go->Name() + "' has no component of the field's type");
      else
        out.push_back(t);
    }
    return out;
  }
  std::vector<GameObject*> ObjectList(const std::string& name);
  /// A template of the built-in resource folder by name; null when absent (an error when named
  /// but missing).
  std::shared_ptr<const Template> TemplateRef(const std::string& name);

  /// Handles an error about a field by the reader's policy.
  void Fail(const std::string& field, const std::string& what);
  /// Every field no getter asked for: an error ("unknown field") under SkipObject and Throw, a
  /// warning ("unknown field '<name>' is ignored") under UseDefault.
  void ReportUnread();

  /// The name used in messages.
  const std::string& Context() const { return context_; }
  FieldPolicy Policy() const { return policy_; }
  /// Errors collected under SkipObject, nested readers' included.
  const std::vector<std::string>& Errors() const { return *errors_; }
  std::vector<std::string> UnreadFields() const;

 private:
  FieldReader(const nlohmann::json& fields, const FieldReader& parent, std::string context);
  const nlohmann::json* Find(const std::string& name);
  GameObject* ResolvePath(const std::string& field, const nlohmann::json& v);

  std::shared_ptr<const nlohmann::json> owned_;  // a row's object, made by Rows
  const nlohmann::json* fields_;
  Resolver resolver_;
  std::string context_;
  FieldPolicy policy_;
  std::set<std::string> read_;
  std::shared_ptr<std::vector<std::string>> errors_;
};

}  // namespace engine
