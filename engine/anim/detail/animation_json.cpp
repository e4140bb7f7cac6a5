// Animator data from JSON, strict: a typo in a state, track or key is an error, not a silent default.
#include "engine/anim/detail/animation_json.h"

#include <cmath>
#include <set>

namespace engine::detail {
namespace {

using nlohmann::json;

std::string UnknownKeys(const json& obj, const std::set<std::string>& known) {
  for (auto& [k, v] : obj.items())
    if (!known.count(k)) return "unknown field '" + k + "'";
  return {};
}

bool IsFinite(const json& v) { return v.is_number() && std::isfinite(v.get<double>()); }

// Reads one key's value into key for the property; "" or the problem.
std::string ReadValue(const json& v, AnimProperty p, AnimKey& key) {
  auto vec = [&](int minSize, float fill) -> std::string {
    if (!v.is_array() || static_cast<int>(v.size()) < minSize || v.size() > 3) return "bad";
    key.value = glm::vec3(fill);  // a missing z: 0 for offsets, 1 for scales
    for (size_t i = 0; i < v.size(); ++i) {
      if (!IsFinite(v[i])) return "bad";
      key.value[static_cast<int>(i)] = v[i].get<float>();
    }
    return {};
  };
  switch (p) {
    case AnimProperty::Alpha:
      if (!IsFinite(v)) return "an alpha value must be a number";
      key.value.x = v.get<float>();
      return {};
    case AnimProperty::Offset:
      return vec(2, 0).empty() ? std::string() : "an offset value must be [x, y] or [x, y, z]";
    case AnimProperty::Scale:
      if (IsFinite(v)) {
        key.value = glm::vec3(v.get<float>(), v.get<float>(), 1.0f);
        return {};
      }
      return vec(2, 1).empty() ? std::string() : "a scale value must be a number, [x, y] or [x, y, z]";
    case AnimProperty::Sprite:
      if (!v.is_string()) return "a sprite value must be a resource name";
      key.sprite = v.get<std::string>();
      return {};
    case AnimProperty::Active:
      if (v.is_boolean())
        key.value.x = v.get<bool>() ? 1.0f : 0.0f;
      else if (v.is_number_integer() && (v.get<int>() == 0 || v.get<int>() == 1))
        key.value.x = static_cast<float>(v.get<int>());
      else
        return "an active value must be true or false";
      return {};
  }
  return "unknown property";
}

std::string ParseTrack(const json& t, float length, AnimTrack& out) {
  if (!t.is_object()) return "expected an object";
  if (auto e = UnknownKeys(t, {"target", "property", "keys"}); !e.empty()) return e;
  if (t.contains("target") && !t["target"].is_string()) return "target must be a child path";
  out.target = t.value("target", "");
  if (!t.contains("property") || !t["property"].is_string()) return "property missing";
  auto p = ParseAnimProperty(t["property"].get<std::string>());
  if (!p) return "unknown property '" + t["property"].get<std::string>() + "' (alpha, offset, scale, sprite, active)";
  out.property = *p;
  if (!t.contains("keys") || !t["keys"].is_array() || t["keys"].empty())
    return "keys must be a non-empty list of [time, value]";
  const json& keys = t["keys"];
  for (size_t i = 0; i < keys.size(); ++i) {
    std::string where = "keys[" + std::to_string(i) + "]: ";
    const json& k = keys[i];
    if (!k.is_array() || k.size() != 2 || !IsFinite(k[0])) return where + "expected [time, value]";
    AnimKey key;
    key.time = k[0].get<float>();
    if (key.time < 0 || key.time > length + 1e-6f) return where + "time must lie within 0 and the state's length";
    if (!out.keys.empty() && key.time < out.keys.back().time) return where + "times must not decrease";
    if (auto e = ReadValue(k[1], out.property, key); !e.empty()) return where + e;
    out.keys.push_back(std::move(key));
  }
  return {};
}

}  // namespace

std::string ParseStates(const json& states, std::vector<AnimState>& out) {
  if (!states.is_array()) return "expected a list of states";
  std::set<std::string> names;
  for (size_t i = 0; i < states.size(); ++i) {
    const json& s = states[i];
    std::string where = "state " + std::to_string(i);
    if (!s.is_object()) return where + ": expected an object";
    if (!s.contains("name") || !s["name"].is_string() || s["name"].get<std::string>().empty())
      return where + ": name missing";
    AnimState st;
    st.name = s["name"].get<std::string>();
    where = "state '" + st.name + "'";
    if (!names.insert(st.name).second) return where + ": the name is used twice";
    if (auto e = UnknownKeys(s, {"name", "length", "loop", "next", "tracks"}); !e.empty()) return where + ": " + e;
    if (!s.contains("length") || !IsFinite(s["length"]) || s["length"].get<double>() < 0)
      return where + ": length must be a number of seconds >= 0";
    st.length = s["length"].get<float>();
    if (s.contains("loop") && !s["loop"].is_boolean()) return where + ": loop must be true or false";
    st.loop = s.value("loop", false);
    if (s.contains("next") && !s["next"].is_string()) return where + ": next must be a state name";
    st.next = s.value("next", "");
    if (s.contains("tracks")) {
      if (!s["tracks"].is_array()) return where + ": tracks must be a list";
      for (size_t k = 0; k < s["tracks"].size(); ++k) {
        AnimTrack track;
        if (auto e = ParseTrack(s["tracks"][k], st.length, track); !e.empty())
          return where + " track " + std::to_string(k) + ": " + e;
        st.tracks.push_back(std::move(track));
      }
    }
    out.push_back(std::move(st));
  }
  for (const AnimState& st : out)
    if (!st.next.empty() && !names.count(st.next))
      return "state '" + st.name + "': next names no state '" + st.next + "'";
  return {};
}

std::string ParseTransitions(const json& transitions, const std::vector<AnimState>& states,
                             std::vector<AnimTransition>& out) {
  if (!transitions.is_array()) return "expected a list of transitions";
  auto known = [&](const std::string& n) {
    for (auto& s : states)
      if (s.name == n) return true;
    return false;
  };
  for (size_t i = 0; i < transitions.size(); ++i) {
    const json& t = transitions[i];
    std::string where = "transition " + std::to_string(i) + ": ";
    if (!t.is_object()) return where + "expected an object";
    if (auto e = UnknownKeys(t, {"from", "to", "parameter", "equals"}); !e.empty()) return where + e;
    AnimTransition tr;
    if (t.contains("from") && !t["from"].is_string()) return where + "from must be a state name or \"*\"";
    tr.from = t.value("from", "");
    if (!t.contains("to") || !t["to"].is_string() || !known(t["to"].get<std::string>()))
      return where + "to must name a state";
    tr.to = t["to"].get<std::string>();
    if (!tr.from.empty() && tr.from != "*" && !known(tr.from)) return where + "from names no state '" + tr.from + "'";
    if (!t.contains("parameter") || !t["parameter"].is_string()) return where + "parameter missing";
    tr.parameter = t["parameter"].get<std::string>();
    if (!t.contains("equals") || !t["equals"].is_number_integer()) return where + "equals must be an integer";
    tr.equals = t["equals"].get<int>();
    out.push_back(std::move(tr));
  }
  return {};
}

std::string ParseParameters(const json& parameters, std::map<std::string, int>& out) {
  if (!parameters.is_object()) return "expected an object of name: integer";
  for (auto& [k, v] : parameters.items()) {
    if (!v.is_number_integer()) return "parameter '" + k + "' must be an integer";
    out[k] = v.get<int>();
  }
  return {};
}

}  // namespace engine::detail
