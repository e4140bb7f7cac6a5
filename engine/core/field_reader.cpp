// Typed access to a component's JSON fields.
#include "engine/core/field_reader.h"

#include <cmath>

#include "engine/core/resources.h"

namespace engine {
namespace {
const nlohmann::json& NullJson() {
  static const nlohmann::json n;
  return n;
}
}  // namespace

FieldReader::FieldReader(const nlohmann::json& fields, Resolver resolver, std::string context)
    : fields_(fields), resolver_(std::move(resolver)), context_(std::move(context)) {}

bool FieldReader::Has(const std::string& name) const { return fields_.is_object() && fields_.contains(name); }

const nlohmann::json* FieldReader::Find(const std::string& name) {
  read_.insert(name);
  if (!fields_.is_object()) return nullptr;
  auto it = fields_.find(name);
  if (it == fields_.end() || it->is_null()) return nullptr;
  return &*it;
}

void FieldReader::Fail(const std::string& field, const std::string& what) {
  errors_.push_back(context_ + ": field '" + field + "': " + what);
}

float FieldReader::Float(const std::string& name, float def) {
  auto* v = Find(name);
  if (!v) return def;
  if (!v->is_number()) {
    Fail(name, "expected a number");
    return def;
  }
  double d = v->get<double>();
  if (!std::isfinite(d)) {
    Fail(name, "not a finite number");
    return def;
  }
  return static_cast<float>(d);
}

int FieldReader::Int(const std::string& name, int def) {
  auto* v = Find(name);
  if (!v) return def;
  if (!v->is_number_integer()) {
    Fail(name, "expected an integer");
    return def;
  }
  return v->get<int>();
}

bool FieldReader::Bool(const std::string& name, bool def) {
  auto* v = Find(name);
  if (!v) return def;
  if (!v->is_boolean()) {
    Fail(name, "expected true or false");
    return def;
  }
  return v->get<bool>();
}

std::string FieldReader::String(const std::string& name, const std::string& def) {
  auto* v = Find(name);
  if (!v) return def;
  if (!v->is_string()) {
    Fail(name, "expected a string");
    return def;
  }
  return v->get<std::string>();
}

glm::vec2 FieldReader::Vec2(const std::string& name, glm::vec2 def) {
  auto* v = Find(name);
  if (!v) return def;
  if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number()) {
    Fail(name, "expected [x, y]");
    return def;
  }
  return {(*v)[0].get<float>(), (*v)[1].get<float>()};
}

glm::vec3 FieldReader::Vec3(const std::string& name, glm::vec3 def) {
  auto* v = Find(name);
  if (!v) return def;
  if (!v->is_array() || (v->size() != 3 && v->size() != 2)) {
    Fail(name, "expected [x, y, z]");
    return def;
  }
  glm::vec3 out(0.0f);
  for (size_t i = 0; i < v->size(); ++i) {
    if (!(*v)[i].is_number()) {
      Fail(name, "expected [x, y, z]");
      return def;
    }
    out[static_cast<int>(i)] = (*v)[i].get<float>();
  }
  return out;
}

Color FieldReader::Color(const std::string& name, engine::Color def) {
  auto* v = Find(name);
  if (!v) return def;
  if (v->is_string()) {
    if (auto c = Color::FromHex(v->get<std::string>())) return *c;
  } else if (v->is_array() && (v->size() == 3 || v->size() == 4)) {
    float c[4] = {1, 1, 1, 1};
    bool ok = true;
    for (size_t i = 0; i < v->size(); ++i) {
      if (!(*v)[i].is_number())
        ok = false;
      else
        c[i] = (*v)[i].get<float>();
    }
    if (ok) return {c[0], c[1], c[2], c[3]};
  }
  Fail(name, "expected a colour \"#RRGGBB[AA]\" or [r, g, b, a]");
  return def;
}

std::vector<float> FieldReader::FloatList(const std::string& name) {
  std::vector<float> out;
  auto* v = Find(name);
  if (!v) return out;
  if (!v->is_array()) {
    Fail(name, "expected a list of numbers");
    return out;
  }
  for (auto& e : *v) {
    if (!e.is_number()) {
      Fail(name, "expected a list of numbers");
      return {};
    }
    out.push_back(e.get<float>());
  }
  return out;
}

std::vector<int> FieldReader::IntList(const std::string& name) {
  std::vector<int> out;
  auto* v = Find(name);
  if (!v) return out;
  if (!v->is_array()) {
    Fail(name, "expected a list of integers");
    return out;
  }
  for (auto& e : *v) {
    if (!e.is_number_integer()) {
      Fail(name, "expected a list of integers");
      return {};
    }
    out.push_back(e.get<int>());
  }
  return out;
}

std::vector<std::string> FieldReader::StringList(const std::string& name) {
  std::vector<std::string> out;
  auto* v = Find(name);
  if (!v) return out;
  if (!v->is_array()) {
    Fail(name, "expected a list of strings");
    return out;
  }
  for (auto& e : *v) {
    if (!e.is_string()) {
      Fail(name, "expected a list of strings");
      return {};
    }
    out.push_back(e.get<std::string>());
  }
  return out;
}

const nlohmann::json& FieldReader::Json(const std::string& name) {
  auto* v = Find(name);
  return v ? *v : NullJson();
}

GameObject* FieldReader::ResolvePath(const std::string& field, const nlohmann::json& v) {
  if (!v.is_string()) {
    Fail(field, "expected an object path string");
    return nullptr;
  }
  std::string path = v.get<std::string>();
  GameObject* go = resolver_ ? resolver_(path) : nullptr;
  if (!go) Fail(field, "broken reference '" + path + "'");
  return go;
}

GameObject* FieldReader::Object(const std::string& name) {
  auto* v = Find(name);
  return v ? ResolvePath(name, *v) : nullptr;
}

std::vector<GameObject*> FieldReader::ObjectList(const std::string& name) {
  std::vector<GameObject*> out;
  auto* v = Find(name);
  if (!v) return out;
  if (!v->is_array()) {
    Fail(name, "expected a list of object paths");
    return out;
  }
  for (auto& e : *v)
    if (GameObject* go = ResolvePath(name, e)) out.push_back(go);
  return out;
}

std::shared_ptr<const Template> FieldReader::TemplateRef(const std::string& name) {
  std::string n = String(name);
  if (n.empty()) return nullptr;
  auto t = Resources::LoadTemplate(n);
  if (!t) Fail(name, "no template named '" + n + "' in the resource folder");
  return t;
}

std::vector<std::string> FieldReader::UnreadFields() const {
  std::vector<std::string> out;
  if (!fields_.is_object()) return out;
  for (auto& [k, v] : fields_.items())
    if (!read_.count(k)) out.push_back(k);
  return out;
}

}  // namespace engine
