// Checked field reads shared by the UI components: finite vectors, 0..1 ranges, named choices.
#pragma once

#include <glm/glm.hpp>
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/core/field_reader.h"

namespace engine::ui_fields {

/// A [x, y] field whose parts must be finite numbers; the default with an error otherwise.
glm::vec2 FiniteVec2(FieldReader& reader, const std::string& name, glm::vec2 def);
/// A [x, y] field with both parts within 0..1 (anchors).
glm::vec2 UnitVec2(FieldReader& reader, const std::string& name, glm::vec2 def);
/// A finite number within [lo, hi].
float RangedFloat(FieldReader& reader, const std::string& name, float def, float lo, float hi);
/// A finite number of at least lo.
float MinFloat(FieldReader& reader, const std::string& name, float def, float lo);

/// One of the named choices; the default with an error listing them when the text is unknown.
template <class E>
E Choice(FieldReader& reader, const std::string& name, E def, std::initializer_list<std::pair<const char*, E>> names) {
  if (!reader.Has(name)) return def;
  std::string v = reader.String(name);
  std::string all;
  for (auto& [text, value] : names) {
    if (v == text) return value;
    all += (all.empty() ? "" : ", ") + std::string(text);
  }
  reader.Fail(name, "expected one of " + all + ", got '" + v + "'");
  return def;
}

}  // namespace engine::ui_fields
