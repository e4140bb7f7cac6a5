// TouchScript parsing and playback.
#include "engine/runtime/touch_script.h"

#include <nlohmann/json.hpp>

#include "engine/core/file_io.h"
#include "engine/core/json_point.h"
#include "engine/core/log.h"
#include "engine/input/input.h"

namespace engine {
namespace {

// Script numbers are outside input: each is checked against its range before it is converted, so
// no later sum (a drag's last frame) or cast can overflow.
constexpr long kMaxFrame = TouchScript::kMaxFrame;
constexpr int kMaxTouchId = TouchScript::kMaxTouchId;
constexpr int kMaxDragFrames = 100000;
constexpr double kMaxCoordinate = 1e6;

bool InRange(const nlohmann::json& v, long lo, long hi) {
  if (v.is_number_unsigned()) {
    // Too big for a signed read; anything in range fits one.
    const unsigned long long u = v.get<unsigned long long>();
    return u <= static_cast<unsigned long long>(hi) && static_cast<long long>(u) >= lo;
  }
  if (!v.is_number_integer()) return false;
  const long long n = v.get<long long>();
  return n >= lo && n <= hi;
}

bool ReadCoordinate(const nlohmann::json& v, float* out) {
  if (!v.is_number()) return false;
  const double d = v.get<double>();
  if (!(d >= -kMaxCoordinate && d <= kMaxCoordinate)) return false;
  *out = static_cast<float>(d);
  return true;
}

bool ReadPoint(const nlohmann::json& v, glm::vec2* out) {
  const auto p = ReadJsonPoint(v, {.limit = static_cast<float>(kMaxCoordinate)});
  if (p) *out = *p;
  return p.has_value();
}

// An optional integer member within [lo, hi]: false when present but not such an integer.
bool IntOr(const nlohmann::json& o, const char* key, int def, int lo, int hi, int* out) {
  if (!o.contains(key)) {
    *out = def;
    return true;
  }
  if (!InRange(o[key], lo, hi)) return false;
  *out = static_cast<int>(o[key].get<long long>());
  return true;
}

bool ReadFrame(const nlohmann::json& o, long* out) {
  if (!o.contains("frame") || !InRange(o["frame"], 0, kMaxFrame)) return false;
  *out = static_cast<long>(o["frame"].get<long long>());
  return true;
}

const std::string kFrameRange = "0.." + std::to_string(kMaxFrame);

}  // namespace

Result<TouchScript> TouchScript::Parse(const std::string& text) {
  auto j = nlohmann::json::parse(text, nullptr, false);
  auto fail = [&](const std::string& m) -> Result<TouchScript> { return Error{m}; };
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
        return fail("a drag needs \"frame\" and \"drag\": {\"from\": [x, y], \"to\": [x, y]} (coordinates within " +
                    std::to_string(static_cast<long>(kMaxCoordinate)) + " pixels)");
      long start = 0;
      int id = 0, n = 0;
      if (!ReadFrame(f, &start) || !IntOr(d, "id", 0, 0, kMaxTouchId, &id) ||
          !IntOr(d, "frames", 10, 1, kMaxDragFrames, &n) || start + n + 1 > kMaxFrame)
        return fail("a drag needs a \"frame\" in " + kFrameRange + " (its end included), an \"id\" in 0.." +
                    std::to_string(kMaxTouchId) + " and 1.." + std::to_string(kMaxDragFrames) + " \"frames\"");
      s.Add(start, {id, "began", from});
      for (int i = 1; i <= n; ++i) s.Add(start + i, {id, "moved", from + (to - from) * (float(i) / float(n))});
      s.Add(start + n + 1, {id, "ended", to});
      continue;
    }
    long frame = 0;
    if (!ReadFrame(f, &frame)) return fail("a frames entry needs an integer \"frame\" in " + kFrameRange);
    if (!f.contains("touches") || !f["touches"].is_array()) return fail("a frames entry needs a \"touches\" list");
    for (auto& t : f["touches"]) {
      glm::vec2 at;
      if (!t.is_object() || !t.contains("phase") || !t["phase"].is_string() || !t.contains("x") ||
          !ReadCoordinate(t["x"], &at.x) || !t.contains("y") || !ReadCoordinate(t["y"], &at.y))
        return fail("frame " + std::to_string(frame) + ": a touch needs \"phase\", \"x\" and \"y\" (within " +
                    std::to_string(static_cast<long>(kMaxCoordinate)) + " pixels)");
      std::string phase = t["phase"].get<std::string>();
      if (phase != "began" && phase != "moved" && phase != "ended" && phase != "canceled")
        return fail("frame " + std::to_string(frame) + ": unknown phase '" + Clipped(phase) + "'");
      int id = 0;
      if (!IntOr(t, "id", 0, 0, kMaxTouchId, &id))
        return fail("frame " + std::to_string(frame) + ": \"id\" must be an integer in 0.." +
                    std::to_string(kMaxTouchId));
      s.Add(frame, {id, phase, at});
    }
  }
  return s;
}

Result<TouchScript> TouchScript::Load(const std::filesystem::path& file) {
  Result<std::string> text = ReadInputFile(file);
  if (!text) return Error{text.ErrorText()};
  Result<TouchScript> s = Parse(*text);
  if (!s) return Error{file.string() + ": " + s.ErrorText()};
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
