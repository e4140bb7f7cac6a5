// Tree walks over the stage template's JSON.
#include "game/editor/detail/stage_tree.h"

#include <algorithm>
#include <cmath>

#include "engine/core/json_point.h"

namespace Vorn::editor_detail {

std::optional<SceneryShape> ShapeFromName(const std::string& s) { return kShapeNames.Parse(s); }

float NumberOr(const Json& j, const char* key, float def) {
  if (!j.is_object()) return def;
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<float>() : def;
}

glm::vec2 Vec2Of(const Json& j, glm::vec2 def) { return engine::ReadJsonPoint(j, {.allowZ = true}).value_or(def); }

Json Vec2Json(glm::vec2 v) { return Json::array({NumberJson(v.x), NumberJson(v.y)}); }

// Writes a number only when it differs from the stored one, so untouched values keep their text
// ("-19.0" stays "-19.0").
bool SetNumber(Json& obj, const char* key, float value) {
  auto it = obj.find(key);
  if (it != obj.end() && it->is_number() && it->get<float>() == value) return false;
  obj[key] = NumberJson(value);
  return true;
}

bool SetVec2(Json& obj, const char* key, glm::vec2 v) {
  auto it = obj.find(key);
  if (it != obj.end() && it->is_array() && it->size() >= 2 && Vec2Of(*it) == v) return false;
  if (it != obj.end() && it->is_array() && it->size() >= 2) {
    (*it)[0] = NumberJson(v.x);
    (*it)[1] = NumberJson(v.y);
  } else {
    obj[key] = Vec2Json(v);
  }
  return true;
}

Json* ComponentOf(Json& node, const std::string& type) {
  auto it = node.find("components");
  if (it == node.end() || !it->is_array()) return nullptr;
  for (Json& c : *it)
    if (c.is_object() && StringAt(c, "type") == type) return &c;
  return nullptr;
}
const Json* ComponentOf(const Json& node, const std::string& type) {
  return ComponentOf(const_cast<Json&>(node), type);
}

Json& FieldsOf(Json& component) {
  Json& f = component["fields"];
  if (!f.is_object()) f = Json::object();
  return f;
}

Json* ChildNamed(Json& node, const std::string& name) {
  auto it = node.find("children");
  if (it == node.end() || !it->is_array()) return nullptr;
  for (Json& c : *it)
    if (c.is_object() && StringAt(c, "name") == name) return &c;
  return nullptr;
}

// Object path from the template root ("Pins/Pin1"; "." is the root).
Json* AtPath(Json& root, const std::string& path) {
  if (path.empty()) return nullptr;
  if (path == ".") return &root;
  Json* at = &root;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t slash = path.find('/', start);
    const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    at = ChildNamed(*at, part);
    if (!at) return nullptr;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return at;
}

Json& ChildrenOf(Json& node) {
  Json& c = node["children"];
  if (!c.is_array()) c = Json::array();
  return c;
}

std::string NameOf(const Json& node) { return node.is_object() ? StringAt(node, "name") : std::string(); }

bool IsPositive(float v) { return std::isfinite(v) && v > 0.0f; }

// Rewrites every reference (a string field value) naming `from` or an object below it.
void RewritePaths(Json& value, const std::string& from, const std::string& to) {
  if (value.is_string()) {
    const std::string& s = value.get_ref<const std::string&>();
    if (s == from)
      value = to;
    else if (s.size() > from.size() && s.compare(0, from.size(), from) == 0 && s[from.size()] == '/')
      value = to + s.substr(from.size());
  } else if (value.is_array() || value.is_object()) {
    for (Json& v : value) RewritePaths(v, from, to);
  }
}

void RewriteFieldPaths(Json& node, const std::string& from, const std::string& to) {
  if (auto it = node.find("components"); it != node.end() && it->is_array())
    for (Json& c : *it)
      if (c.is_object())
        if (auto f = c.find("fields"); f != c.end()) RewritePaths(*f, from, to);
  if (auto it = node.find("children"); it != node.end() && it->is_array())
    for (Json& c : *it)
      if (c.is_object()) RewriteFieldPaths(c, from, to);
}

// Base + the next number after the highest used (Pin7 after Pin6): a deleted pin's name is not
// handed out again while higher ones exist, so a solution naming it does not silently come back.
std::string FreshName(const std::string& base, const std::vector<std::string>& taken) {
  int highest = 0;
  for (const std::string& n : taken) {
    if (n == base) highest = std::max(highest, 1);
    if (n.size() <= base.size() || n.compare(0, base.size(), base) != 0) continue;
    const std::string digits = n.substr(base.size());
    if (digits.size() > 6 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    highest = std::max(highest, std::stoi(digits));
  }
  std::string name = base + std::to_string(highest + 1);
  while (std::find(taken.begin(), taken.end(), name) != taken.end()) name += "_";
  return name;
}

void SetPosition(Json& node, glm::vec2 p, float z) {
  auto it = node.find("position");
  if (it != node.end() && it->is_array() && it->size() >= 2) {
    (*it)[0] = NumberJson(p.x);
    (*it)[1] = NumberJson(p.y);
  } else {
    node["position"] = Json::array({NumberJson(p.x), NumberJson(p.y), NumberJson(z)});
  }
}

glm::vec2 PositionOf(const Json& node) {
  auto it = node.find("position");
  return it == node.end() ? glm::vec2(0.0f) : Vec2Of(*it);
}

// Keys of an object node in the order the stage files write them; new keys go to their place.
void PlaceKey(Json& node, const std::string& key, Json value) {
  static const std::array<const char*, 9> kOrder = {"name",     "tag",   "layer",      "active",  "position",
                                                    "rotation", "scale", "components", "children"};
  if (node.contains(key)) {
    node[key] = std::move(value);
    return;
  }
  const auto rank = [&](const std::string& k) {
    for (size_t i = 0; i < kOrder.size(); ++i)
      if (k == kOrder[i]) return static_cast<int>(i);
    return static_cast<int>(kOrder.size());
  };
  Json out = Json::object();
  bool placed = false;
  for (auto it = node.begin(); it != node.end(); ++it) {
    if (!placed && rank(it.key()) > rank(key)) {
      out[key] = value;
      placed = true;
    }
    out[it.key()] = std::move(it.value());
  }
  if (!placed) out[key] = std::move(value);
  node = std::move(out);
}

}  // namespace Vorn::editor_detail
