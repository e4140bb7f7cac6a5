// MainGameModel: the operations that change more than one value.
#include "game/model/main_game_model.h"

#include <algorithm>

namespace Vorn {

float MainGameModel::RopeExpandingMaxLength() const {
  return std::min(maxRopeLength_ - tightenedRopeLength_, maxRopeLengthAtOnce_);
}

void MainGameModel::Initialize() {
  gameState_ = GameState::Title;
  inGameState_ = InGameState::WaitToAttachRope;
  maxRopeLength_ = 0.0f;
  maxRopeLengthAtOnce_ = 0.0f;
  tightenedRopeLength_ = 0.0f;
  tempRopeLength_ = 0.0f;
}

void MainGameModel::SetMaxRopeLength(float maxRopeLength, float maxRopeLengthAtOnce) {
  maxRopeLength_ = maxRopeLength;
  maxRopeLengthAtOnce_ = maxRopeLengthAtOnce;
  ResetRopeLength();
}

void MainGameModel::ResetRopeLength() {
  tightenedRopeLength_ = 0.0f;
  tempRopeLength_ = 0.0f;
}

void MainGameModel::AddTightenedRopeLength(float ropeLength) {
  // Lower bound first, then upper, with no precondition on the bounds: a stage with a negative
  // budget gets that budget, never undefined behaviour (std::clamp requires lo <= hi).
  float sum = tightenedRopeLength_ + ropeLength;
  if (sum < 0.0f)
    sum = 0.0f;
  else if (sum > maxRopeLength_)
    sum = maxRopeLength_;
  tightenedRopeLength_ = sum;
  tempRopeLength_ = 0.0f;
}

}  // namespace Vorn
