// Animator data through the field reader, strict: unknown fields in states, tracks and
// transitions are errors, like unknown fields of the component.
#include "engine/anim/detail/animation_fields.h"

#include <set>

#include "engine/anim/anim_property.h"
#include "engine/core/color.h"
#include "engine/core/field_reader.h"

namespace engine::detail {
namespace {

// [x, y] or [x, y, z] into key.value; a missing z is `fill`.
bool ReadVector(FieldReader& k, float fill, AnimKey& key) {
  const std::vector<float> v = k.FloatList("value");
  if (v.size() < 2 || v.size() > 3) return false;
  key.value = glm::vec4(v[0], v[1], v.size() == 3 ? v[2] : fill, 0.0f);
  return true;
}

const char* Shape(AnimValueKind kind) {
  switch (kind) {
    case AnimValueKind::Number:
      return "a number";
    case AnimValueKind::Vector:
      return "[x, y] or [x, y, z]";
    case AnimValueKind::Scale:
      return "a number, [x, y] or [x, y, z]";
    case AnimValueKind::Color:
      return "a colour \"#RRGGBB[AA]\" or [r, g, b, a]";
    case AnimValueKind::Flag:
      return "true or false";
    case AnimValueKind::Name:
      return "a name";
  }
  return "?";
}

// Reads a key's "value" as the property's kind lays it out; false when unusable (then reported).
bool ReadValue(FieldReader& k, const std::string& property, AnimValueKind kind, AnimKey& key) {
  const FieldKind given = k.Kind("value");
  switch (kind) {
    case AnimValueKind::Number:
      if (given != FieldKind::Number) break;
      key.value.x = k.Float("value");
      return true;
    case AnimValueKind::Vector:
      if (given == FieldKind::List && ReadVector(k, 0.0f, key)) return true;
      break;
    case AnimValueKind::Scale:
      if (given == FieldKind::Number) {
        const float s = k.Float("value", 1.0f);
        key.value = glm::vec4(s, s, 1.0f, 0.0f);
        return true;
      }
      if (given == FieldKind::List && ReadVector(k, 1.0f, key)) return true;
      break;
    case AnimValueKind::Color: {
      if (given != FieldKind::String && given != FieldKind::List) break;
      const size_t errors = k.Errors().size();
      const Color c = k.Color("value");
      key.value = glm::vec4(c.r, c.g, c.b, c.a);
      return k.Errors().size() == errors;
    }
    case AnimValueKind::Flag:
      if (given == FieldKind::Bool) {
        key.value.x = k.Bool("value") ? 1.0f : 0.0f;
        return true;
      }
      if (given == FieldKind::Number) {
        const int on = k.Int("value", -1);
        if (on == 0 || on == 1) {
          key.value.x = static_cast<float>(on);
          return true;
        }
      }
      break;
    case AnimValueKind::Name:
      if (given != FieldKind::String) break;
      key.name = k.String("value");
      return true;
  }
  k.Fail("value", "a " + property + " value must be " + Shape(kind));
  return false;
}

std::string KnownProperties() {
  std::string out;
  for (const std::string& n : AnimProperties::Names()) out += (out.empty() ? "" : ", ") + n;
  return out;
}

bool ReadTrack(FieldReader& t, float length, AnimTrack& out) {
  out.target = t.String("target");
  out.property = t.String("property");
  const AnimPropertyInfo* info = AnimProperties::Find(out.property);
  if (!info) {
    t.Fail("property",
           out.property.empty() ? "missing" : "unknown property '" + out.property + "' (" + KnownProperties() + ")");
    t.ReportUnread();
    return false;
  }
  if (t.Kind("keys") != FieldKind::List) t.Fail("keys", "must be a non-empty list of [time, value]");
  bool ok = true;
  for (FieldReader& k : t.Rows("keys", {"time", "value"})) {
    AnimKey key;
    if (k.Kind("time") != FieldKind::Number) {
      k.Fail("time", "expected a number of seconds");
      ok = false;
      continue;
    }
    key.time = k.Float("time");
    if (key.time < 0 || key.time > length + 1e-6f) {
      k.Fail("time", "must lie within 0 and the state's length");
      ok = false;
    } else if (!out.keys.empty() && key.time < out.keys.back().time) {
      k.Fail("time", "times must not decrease");
      ok = false;
    }
    if (!ReadValue(k, out.property, info->kind, key)) ok = false;
    out.keys.push_back(std::move(key));
  }
  if (out.keys.empty() && t.Kind("keys") == FieldKind::List)
    t.Fail("keys", "must be a non-empty list of [time, value]");
  t.ReportUnread();
  return ok && !out.keys.empty();
}

}  // namespace

std::vector<AnimState> ReadStates(FieldReader& reader) {
  std::vector<AnimState> out;
  std::set<std::string> names;
  for (FieldReader& s : reader.Children("states")) {
    AnimState st;
    st.name = s.String("name");
    if (st.name.empty()) s.Fail("name", "missing");
    if (!st.name.empty() && !names.insert(st.name).second) s.Fail("name", "'" + st.name + "' is used twice");
    if (s.Kind("length") != FieldKind::Number)
      s.Fail("length", "must be a number of seconds >= 0");
    else if ((st.length = s.Float("length")) < 0)
      s.Fail("length", "must be a number of seconds >= 0");
    st.loop = s.Bool("loop");
    st.next = s.String("next");
    for (FieldReader& t : s.Children("tracks")) {
      AnimTrack track;
      if (ReadTrack(t, st.length, track)) st.tracks.push_back(std::move(track));
    }
    s.ReportUnread();
    out.push_back(std::move(st));
  }
  for (const AnimState& st : out)
    if (!st.next.empty() && !names.count(st.next))
      reader.Fail("states", "state '" + st.name + "': next names no state '" + st.next + "'");
  return out;
}

std::vector<AnimTransition> ReadTransitions(FieldReader& reader, const std::vector<AnimState>& states) {
  auto known = [&](const std::string& n) {
    for (auto& s : states)
      if (s.name == n) return true;
    return false;
  };
  std::vector<AnimTransition> out;
  for (FieldReader& t : reader.Children("transitions")) {
    AnimTransition tr;
    tr.from = t.String("from");
    tr.to = t.String("to");
    if (!known(tr.to)) t.Fail("to", tr.to.empty() ? "must name a state" : "names no state '" + tr.to + "'");
    if (!tr.from.empty() && tr.from != "*" && !known(tr.from)) t.Fail("from", "names no state '" + tr.from + "'");
    tr.parameter = t.String("parameter");
    if (tr.parameter.empty()) t.Fail("parameter", "missing");
    if (t.Kind("equals") != FieldKind::Number) t.Fail("equals", "must be an integer");
    tr.equals = t.Int("equals");
    t.ReportUnread();
    out.push_back(std::move(tr));
  }
  return out;
}

}  // namespace engine::detail
