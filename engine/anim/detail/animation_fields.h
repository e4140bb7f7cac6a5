// Reading animator states and transitions from the animator's fields.
#pragma once

#include <vector>

#include "engine/anim/animation.h"

namespace engine {
class FieldReader;
}

namespace engine::detail {

/// The "states" field, strictly: a typo in a state, track or key is an error naming the place
/// ("states[0]: tracks[1]: keys[2]: field 'time': ..."), not a silent default. Errors go to the
/// reader; what is returned is only meaningful when there were none.
std::vector<AnimState> ReadStates(FieldReader& reader);
/// The "transitions" field, checked against the states.
std::vector<AnimTransition> ReadTransitions(FieldReader& reader, const std::vector<AnimState>& states);

}  // namespace engine::detail
