// TouchScript parsing and playback.
#include "engine/runtime/touch_script.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/input/input.h"

namespace engine {
namespace {

bool ReadPoint(const nlohmann::json& v, glm::vec2* out) {
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
  *out = {v[0].get<float>(), v[1].get<float>()};
  return true;
}

// An optional integer member: false when present but not an integer.
bool IntOr(const nlohmann::json& o, const char* key, int def, int* out) {
  if (!o.contains(key)) {
    *out = def;
    return true;
  }
  if (!o[key].is_number_integer()) return false;
  *out = o[key].get<int>();
  return true;
}

constexpr int kMaxDragFrames = 100000;

}  // namespace

std::optional<TouchScript> TouchScript::Parse(const std::string& text, std::string* error) {
  auto j = nlohmann::json::parse(text, nullptr, false);
  auto fail = [&](const std::string& m) -> std::optional<TouchScript> {
    if (error) *error = m;
    return std::nullopt;
  };
  if (j.is_discarded()) return fail("not valid JSON");
  if (!j.is_object() || !j.contains("frames") || !j["frames"].is_array())
    return fail("a touch script needs a \"frames\" list");
  TouchScript s;
  for (auto& f : j["frames"]) {
    if (!f.is_object()) return fail("a frames entry is not an object");
    if (f.contains("drag")) {
      auto& d = f["drag"];
      glm::vec2 from, to;
      if (!f.contains("frame") || !f["frame"].is_number_integer() || !d.is_object() || !d.contains("from") ||
          !ReadPoint(d["from"], &from) || !d.contains("to") || !ReadPoint(d["to"], &to))
        return fail("a drag needs \"frame\" and \"drag\": {\"from\": [x, y], \"to\": [x, y]}");
      long start = f["frame"].get<long>();
      int id = 0, n = 0;
      if (start < 0 || !IntOr(d, "id", 0, &id) || !IntOr(d, "frames", 10, &n) || n < 1 || n > kMaxDragFrames)
        return fail("a drag needs a non-negative \"frame\", an integer \"id\" and 1.." +
                    std::to_string(kMaxDragFrames) + " \"frames\"");
      s.Add(start, {id, "began", from});
      for (int i = 1; i <= n; ++i) s.Add(start + i, {id, "moved", from + (to - from) * (float(i) / float(n))});
      s.Add(start + n + 1, {id, "ended", to});
      continue;
    }
    if (!f.contains("frame") || !f["frame"].is_number_integer() || f["frame"].get<long>() < 0)
      return fail("a frames entry needs a non-negative integer \"frame\"");
    if (!f.contains("touches") || !f["touches"].is_array()) return fail("a frames entry needs a \"touches\" list");
    long frame = f["frame"].get<long>();
    for (auto& t : f["touches"]) {
      if (!t.is_object() || !t.contains("phase") || !t["phase"].is_string() || !t.contains("x") ||
          !t["x"].is_number() || !t.contains("y") || !t["y"].is_number())
        return fail("frame " + std::to_string(frame) + ": a touch needs \"phase\", \"x\" and \"y\"");
      std::string phase = t["phase"].get<std::string>();
      if (phase != "began" && phase != "moved" && phase != "ended" && phase != "canceled")
        return fail("frame " + std::to_string(frame) + ": unknown phase '" + phase + "'");
      int id = 0;
      if (!IntOr(t, "id", 0, &id)) return fail("frame " + std::to_string(frame) + ": \"id\" must be an integer");
      s.Add(frame, {id, phase, {t["x"].get<float>(), t["y"].get<float>()}});
    }
  }
  return s;
}

std::optional<TouchScript> TouchScript::Load(const std::filesystem::path& file, std::string* error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open " + file.string();
    return std::nullopt;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  auto s = Parse(ss.str(), error);
  if (!s && error) *error = file.string() + ": " + *error;
  return s;
}

void TouchScript::Feed(long frame) const {
  auto it = events_.find(frame);
  if (it == events_.end()) return;
  for (auto& e : it->second) {
    if (e.phase == "began")
      Input::FingerDown(e.id, e.position);
    else if (e.phase == "moved")
      Input::FingerMove(e.id, e.position);
    else if (e.phase == "ended")
      Input::FingerUp(e.id, e.position);
    else
      Input::FingerCancel(e.id);
  }
}

}  // namespace engine
