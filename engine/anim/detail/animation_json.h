// Reading animator states, transitions and parameters from their JSON field values.
#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/animation.h"

namespace engine::detail {

/// Each returns "" on success, else what is wrong, naming the place ("state 'FadeOut' track 0
/// keys[2]: ..."). Outputs are complete only on success.
std::string ParseStates(const nlohmann::json& states, std::vector<AnimState>& out);
std::string ParseTransitions(const nlohmann::json& transitions, const std::vector<AnimState>& states,
                             std::vector<AnimTransition>& out);
std::string ParseParameters(const nlohmann::json& parameters, std::map<std::string, int>& out);

}  // namespace engine::detail
