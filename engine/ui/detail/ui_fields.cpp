// Checked UI field reads.
#include "engine/ui/detail/ui_fields.h"

#include <cmath>
#include <cstdio>

namespace engine::ui_fields {
namespace {
std::string Num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}
}  // namespace

glm::vec2 FiniteVec2(FieldReader& reader, const std::string& name, glm::vec2 def) {
  if (!reader.Has(name)) return def;
  glm::vec2 v = reader.Vec2(name, def);
  if (!std::isfinite(v.x) || !std::isfinite(v.y)) {
    reader.Fail(name, "must be finite numbers");
    return def;
  }
  return v;
}

glm::vec2 UnitVec2(FieldReader& reader, const std::string& name, glm::vec2 def) {
  if (!reader.Has(name)) return def;
  glm::vec2 v = reader.Vec2(name, def);
  // Written so that NaN fails too.
  if (!(v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1)) {
    reader.Fail(name, "must be two numbers within 0..1");
    return def;
  }
  return v;
}

float RangedFloat(FieldReader& reader, const std::string& name, float def, float lo, float hi) {
  if (!reader.Has(name)) return def;
  float v = reader.Float(name, def);
  if (!(v >= lo && v <= hi)) {
    reader.Fail(name, "must be within " + Num(lo) + ".." + Num(hi));
    return def;
  }
  return v;
}

float MinFloat(FieldReader& reader, const std::string& name, float def, float lo) {
  if (!reader.Has(name)) return def;
  float v = reader.Float(name, def);
  if (!(v >= lo) || !std::isfinite(v)) {
    reader.Fail(name, lo == 0 ? "must not be negative" : "must be at least " + Num(lo));
    return def;
  }
  return v;
}

}  // namespace engine::ui_fields
