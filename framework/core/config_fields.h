// How a configuration asset reads its editor values: the engine's field reader, forgiving.
#pragma once

#include "engine/core/field_reader.h"

namespace KQ {

/// The reader a configuration asset's Read gets: engine::FieldReader under
/// FieldPolicy::UseDefault. A missing or null member gives the default silently; a member of the
/// wrong type logs an error naming the asset and field (never its value) and gives the default;
/// members nobody asked for are warned about once. Main thread only.
using ConfigFields = engine::FieldReader;

}  // namespace KQ
