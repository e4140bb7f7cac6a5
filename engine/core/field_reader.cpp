// Typed access to authored JSON fields under the caller's error policy.
#include "engine/core/field_reader.h"

#include <cmath>
#include <limits>

#include "engine/core/json_point.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/world_limits.h"

namespace engine {
namespace {

bool IsFiniteNumber(const nlohmann::json& v) { return v.is_number() && std::isfinite(v.get<double>()); }

// The integer a member holds when it fits Int, for signed and unsigned JSON integers alike.
template <class Int>
bool ToInteger(const nlohmann::json& v, Int& out) {
  if (v.is_number_unsigned()) {
    const uint64_t u = v.get<uint64_t>();
    if (u > static_cast<uint64_t>(std::numeric_limits<Int>::max())) return false;
    out = static_cast<Int>(u);
    return true;
  }
  if (v.is_number_integer()) {
    const int64_t i = v.get<int64_t>();
    if constexpr (sizeof(Int) < sizeof(int64_t))
      if (i < std::numeric_limits<Int>::min() || i > std::numeric_limits<Int>::max()) return false;
    out = static_cast<Int>(i);
    return true;
  }
  return false;
}

bool ToPoint(const nlohmann::json& v, glm::vec2& out) {
  const std::optional<glm::vec2> p = ReadJsonPoint(v);
  if (p) out = *p;
  return p.has_value();
}

}  // namespace

FieldReader::FieldReader(const nlohmann::json& fields, Resolver resolver, std::string context, FieldPolicy policy)
    : fields_(&fields),
      resolver_(std::move(resolver)),
      context_(std::move(context)),
      policy_(policy),
      errors_(std::make_shared<std::vector<std::string>>()) {}

FieldReader::FieldReader(const nlohmann::json& fields, std::string context, FieldPolicy policy)
    : FieldReader(fields, Resolver(), std::move(context), policy) {}

FieldReader::FieldReader(const nlohmann::json& fields, const FieldReader& parent, std::string context)
    : fields_(&fields),
      resolver_(parent.resolver_),
      context_(std::move(context)),
      policy_(parent.policy_),
      errors_(parent.errors_) {}

bool FieldReader::Has(const std::string& name) const {
  if (!fields_->is_object()) return false;
  auto it = fields_->find(name);
  return it != fields_->end() && !it->is_null();
}

FieldKind FieldReader::Kind(const std::string& name) const {
  if (!Has(name)) return FieldKind::Absent;
  const nlohmann::json& v = (*fields_)[name];
  if (v.is_number()) return FieldKind::Number;
  if (v.is_boolean()) return FieldKind::Bool;
  if (v.is_string()) return FieldKind::String;
  if (v.is_array()) return FieldKind::List;
  return FieldKind::Object;
}

const nlohmann::json* FieldReader::Find(const std::string& name) {
  read_.insert(name);
  if (!fields_->is_object()) return nullptr;
  auto it = fields_->find(name);
  if (it == fields_->end() || it->is_null()) return nullptr;
  return &*it;
}

void FieldReader::Fail(const std::string& field, const std::string& what) {
  std::string message = (context_.empty() ? "" : context_ + ": ") + "field '" + field + "': " + what;
  switch (policy_) {
    case FieldPolicy::SkipObject:
      errors_->push_back(std::move(message));
      break;
    case FieldPolicy::UseDefault:
      Log::Error(message + " (the default is used)");
      break;
    case FieldPolicy::Throw:
      throw FieldError(message);
  }
}

void FieldReader::ReportUnread() {
  for (const std::string& f : UnreadFields()) {
    if (policy_ == FieldPolicy::UseDefault)
      Log::Warning((context_.empty() ? "" : context_ + ": ") + "unknown field '" + f + "' is ignored");
    else
      Fail(f, "unknown field");
  }
}

float FieldReader::Float(const std::string& name, float def) {
  auto* v = Find(name);
  if (!v) return def;
  if (!v->is_number()) {
    Fail(name, "expected a number");
    return def;
  }
  const double d = v->get<double>();
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
    Fail(name, "expected a finite number in float range");
    return def;
  }
  return static_cast<float>(d);
}

double FieldReader::Double(const std::string& name, double def) {
  auto* v = Find(name);
  if (!v) return def;
  if (!IsFiniteNumber(*v)) {
    Fail(name, "expected a number");
    return def;
  }
  return v->get<double>();
}

int FieldReader::Int(const std::string& name, int def) {
  auto* v = Find(name);
  if (!v) return def;
  int out = 0;
  if (!ToInteger(*v, out)) {
    Fail(name, "expected a 32-bit integer");
    return def;
  }
  return out;
}

int64_t FieldReader::Int64(const std::string& name, int64_t def) {
  auto* v = Find(name);
  if (!v) return def;
  int64_t out = 0;
  if (!ToInteger(*v, out)) {
    Fail(name, "expected a 64-bit integer");
    return def;
  }
  return out;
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
  glm::vec2 out;
  if (!ToPoint(*v, out)) {
    Fail(name, "expected [x, y]");
    return def;
  }
  return out;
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
    if (!IsFiniteNumber((*v)[i])) {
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
      if (!IsFiniteNumber((*v)[i]))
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
    if (!IsFiniteNumber(e)) {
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
    int i = 0;
    if (!ToInteger(e, i)) {
      Fail(name, "expected a list of integers");
      return {};
    }
    out.push_back(i);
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

std::optional<std::vector<glm::vec2>> FieldReader::Vec2List(const std::string& name) {
  std::vector<glm::vec2> out;
  auto* v = Find(name);
  if (!v) return std::nullopt;
  bool ok = v->is_array();
  for (size_t i = 0; ok && i < v->size(); ++i) {
    glm::vec2 p;
    ok = ToPoint((*v)[i], p);
    if (ok) out.push_back(p);
  }
  if (!ok) {
    Fail(name, "expected a list of [x, y] pairs");
    return std::nullopt;
  }
  return out;
}

namespace {

const std::string kCoordinateRange = "within ±" + std::to_string(static_cast<int>(kMaxCoordinate));
const std::string kSizeRange = "above 0 and at most " + std::to_string(static_cast<int>(kMaxSize));

}  // namespace

glm::vec2 FieldReader::Point(const std::string& name, glm::vec2 def) {
  auto* v = Find(name);
  if (!v) return def;
  glm::vec2 out;
  if (!ToPoint(*v, out) || !IsCoordinate((*v)[0].get<double>()) || !IsCoordinate((*v)[1].get<double>())) {
    Fail(name, "expected [x, y], each " + kCoordinateRange);
    return def;
  }
  return out;
}

glm::vec2 FieldReader::Extent(const std::string& name, glm::vec2 def) {
  auto* v = Find(name);
  if (!v) return def;
  glm::vec2 out;
  if (!ToPoint(*v, out) || !IsSize((*v)[0].get<double>()) || !IsSize((*v)[1].get<double>())) {
    Fail(name, "expected [w, h], each side " + kSizeRange);
    return def;
  }
  return out;
}

float FieldReader::Length(const std::string& name, float def) {
  auto* v = Find(name);
  if (!v) return def;
  if (!v->is_number() || !IsSize(v->get<double>())) {
    Fail(name, "expected a number " + kSizeRange);
    return def;
  }
  return v->get<float>();
}

std::optional<std::vector<glm::vec2>> FieldReader::PointList(const std::string& name) {
  auto* v = Find(name);
  if (!v) return std::nullopt;
  std::vector<glm::vec2> out;
  bool ok = v->is_array();
  for (size_t i = 0; ok && i < v->size(); ++i) {
    glm::vec2 p;
    ok = ToPoint((*v)[i], p) && IsCoordinate((*v)[i][0].get<double>()) && IsCoordinate((*v)[i][1].get<double>());
    if (ok) out.push_back(p);
  }
  if (!ok) {
    Fail(name, "expected a list of [x, y] pairs, each number " + kCoordinateRange);
    return std::nullopt;
  }
  return out;
}

std::vector<std::pair<std::string, int>> FieldReader::IntMap(const std::string& name) {
  std::vector<std::pair<std::string, int>> out;
  auto* v = Find(name);
  if (!v) return out;
  if (!v->is_object()) {
    Fail(name, "expected an object of name: integer");
    return out;
  }
  for (auto& [k, e] : v->items()) {
    int i = 0;
    if (!ToInteger(e, i)) {
      Fail(name, "'" + k + "' must be an integer");
      return {};
    }
    out.emplace_back(k, i);
  }
  return out;
}

std::unique_ptr<FieldReader> FieldReader::Child(const std::string& name) {
  auto* v = Find(name);
  if (!v) return nullptr;
  if (!v->is_object()) {
    Fail(name, "expected an object");
    return nullptr;
  }
  return std::unique_ptr<FieldReader>(new FieldReader(*v, *this, context_ + ": " + name));
}

std::vector<FieldReader> FieldReader::Children(const std::string& name) {
  std::vector<FieldReader> out;
  auto* v = Find(name);
  if (!v) return out;
  if (!v->is_array()) {
    Fail(name, "expected a list of objects");
    return out;
  }
  for (size_t i = 0; i < v->size(); ++i) {
    const std::string where = name + "[" + std::to_string(i) + "]";
    if (!(*v)[i].is_object())
      Fail(where, "expected an object");
    else
      out.push_back(FieldReader((*v)[i], *this, context_ + ": " + where));
  }
  return out;
}

std::vector<FieldReader> FieldReader::SeparateChildren(const std::string& name) {
  std::vector<FieldReader> out;
  for (FieldReader& child : Children(name)) {
    child.errors_ = std::make_shared<std::vector<std::string>>();
    out.push_back(std::move(child));
  }
  return out;
}

std::vector<FieldReader> FieldReader::Rows(const std::string& name, std::initializer_list<const char*> columns) {
  std::vector<FieldReader> out;
  auto* v = Find(name);
  if (!v) return out;
  if (!v->is_array()) {
    Fail(name, "expected a list of rows");
    return out;
  }
  for (size_t i = 0; i < v->size(); ++i) {
    const std::string where = name + "[" + std::to_string(i) + "]";
    const nlohmann::json& row = (*v)[i];
    if (!row.is_array() || row.size() != columns.size()) {
      std::string shape;
      for (const char* c : columns) shape += (shape.empty() ? "" : ", ") + std::string(c);
      Fail(where, "expected [" + shape + "]");
      continue;
    }
    auto object = std::make_shared<nlohmann::json>(nlohmann::json::object());
    size_t c = 0;
    for (const char* column : columns) (*object)[column] = row[c++];
    FieldReader reader(*object, *this, context_ + ": " + where);
    reader.owned_ = std::move(object);
    out.push_back(std::move(reader));
  }
  return out;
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
  if (!fields_->is_object()) return out;
  for (auto& [k, v] : fields_->items())
    if (!read_.count(k)) out.push_back(k);
  return out;
}

}  // namespace engine
