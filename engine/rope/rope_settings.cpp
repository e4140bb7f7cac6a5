// RopeSettings: checks and reading from template data.
#include "engine/rope/rope_settings.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/field_reader.h"

namespace engine {
namespace {

struct FloatField {
  const char* name;
  float RopeSettings::*member;
  bool zeroAllowed;
};

const std::vector<FloatField>& FloatFields() {
  static const std::vector<FloatField> fields = {
      {"spacing", &RopeSettings::spacing, false},
      {"thickness", &RopeSettings::thickness, false},
      {"massPerUnit", &RopeSettings::massPerUnit, false},
      {"stretchCompliance", &RopeSettings::stretchCompliance, true},
      {"damping", &RopeSettings::damping, true},
      {"settleDamping", &RopeSettings::settleDamping, true},
      {"friction", &RopeSettings::friction, true},
      {"rollingResistance", &RopeSettings::rollingResistance, true},
      {"slack", &RopeSettings::slack, true},
      {"minLength", &RopeSettings::minLength, false},
      {"maxLength", &RopeSettings::maxLength, false},
      {"length", &RopeSettings::length, false},
      {"tearResistance", &RopeSettings::tearResistance, false},
      {"tearResistanceMultiplier", &RopeSettings::tearResistanceMultiplier, true},
  };
  return fields;
}

std::string Problem(float v, bool zeroAllowed) {
  if (!std::isfinite(v)) return "must be a finite number";
  if (zeroAllowed && v < 0.0f) return "must not be negative";
  if (!zeroAllowed && !(v > 0.0f)) return "must be greater than 0";
  return {};
}

}  // namespace

std::pair<std::string, std::string> RopeSettings::FirstProblem() const {
  for (auto& f : FloatFields()) {
    std::string why = Problem(this->*f.member, f.zeroAllowed);
    if (!why.empty()) return {f.name, why};
  }
  if (maxLength < minLength) return {"maxLength", "must not be less than minLength"};
  if (std::max(maxLength, length) / spacing > static_cast<float>(kMaxSegments))
    return {"spacing", "is too small: the rope's longest length would need more than " + std::to_string(kMaxSegments) +
                           " segments"};
  return {};
}

void RopeSettings::Read(FieldReader& reader) {
  for (auto& f : FloatFields()) {
    if (!reader.Has(f.name)) continue;
    float v = reader.Float(f.name, this->*f.member);
    std::string why = Problem(v, f.zeroAllowed);
    if (why.empty())
      this->*f.member = v;
    else
      reader.Fail(f.name, why + ", got " + std::to_string(v));
  }
  autoLength = reader.Bool("autoLength", autoLength);
  tearingEnabled = reader.Bool("tearingEnabled", tearingEnabled);
  if (maxLength < minLength) {
    reader.Fail("maxLength", "must not be less than minLength");
    maxLength = minLength;
  }
  // Every segment costs every step: a spacing far below the length is refused, not simulated.
  if (auto [field, why] = FirstProblem(); field == "spacing") {
    reader.Fail("spacing", why);
    spacing = RopeSettings{}.spacing;
    if (std::max(maxLength, length) / spacing > static_cast<float>(kMaxSegments)) {
      maxLength = std::max(minLength, spacing * static_cast<float>(kMaxSegments));
      length = std::min(length, maxLength);
    }
  }
}

}  // namespace engine
