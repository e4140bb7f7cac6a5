// The model of the running stage: game state, rope-laying state and the rope-length budget.
#pragma once

#include "framework/core/singleton_class.h"
#include "game/model/game_state.h"
#include "game/model/in_game_state.h"

namespace Vorn {

/// One per process through Instance(); written only through the operations below; derived values
/// are computed on every read. Lengths in world units. Main thread only.
class MainGameModel : public KQ::SingletonClass<MainGameModel> {
 public:
  /// Used in the singleton's log line.
  static constexpr std::string_view FullTypeName = "Vorn.MainGameModel";

  /// A model in its creation state (Title, WaitToAttachRope, all lengths 0, interstitials allowed).
  MainGameModel() = default;

  /// Screen of the stage flow (Get- prefix: the bare name is the enumeration type).
  GameState GetGameState() const { return gameState_; }
  /// Rope-laying step; meaningful only while InGame.
  InGameState GetInGameState() const { return inGameState_; }
  /// Total rope length the player may lay on this stage.
  float MaxRopeLength() const { return maxRopeLength_; }
  /// Longest single rope of this stage.
  float MaxRopeLengthAtOnce() const { return maxRopeLengthAtOnce_; }
  /// Sum of the ropes fixed between two pins.
  float TightenedRopeLength() const { return tightenedRopeLength_; }
  /// Length of the rope being dragged out now (0 when none).
  float TempRopeLength() const { return tempRopeLength_; }
  /// Whether interstitial ads may be offered.
  bool IsInterstitialValid() const { return isInterstitialValid_; }
  /// Debug switch: show a finger marker at the touch, for promotional recordings.
  bool DebugShowFingerForAdMovie() const { return debugShowFingerForAdMovie_; }

  /// GetGameState() is Title, InGame, Success, Failure respectively.
  bool IsTitle() const { return gameState_ == GameState::Title; }
  bool IsInGame() const { return gameState_ == GameState::InGame; }
  bool IsSuccess() const { return gameState_ == GameState::Success; }
  bool IsFailure() const { return gameState_ == GameState::Failure; }
  /// These four are false outside InGame, whatever the in-game state holds.
  bool IsWaitToAttachRope() const { return IsInGame() && inGameState_ == InGameState::WaitToAttachRope; }
  bool IsAttachingRope() const { return IsInGame() && inGameState_ == InGameState::AttachingRope; }
  bool IsRopeAttachCoolTime() const { return IsInGame() && inGameState_ == InGameState::CoolTime; }
  bool IsPlayerStarted() const { return IsInGame() && inGameState_ == InGameState::PlayerStarted; }

  /// Rope still available, the dragged rope counted as spent.
  float RopeRestLength() const { return maxRopeLength_ - tightenedRopeLength_ - tempRopeLength_; }
  /// Remaining share of the budget: 1 with nothing laid, 0 when spent; NaN with a zero budget.
  float RopeLengthRate() const { return RopeRestLength() / maxRopeLength_; }
  /// The longest rope that may be dragged out now.
  float RopeExpandingMaxLength() const;
  /// RopeRestLength() > 0.
  bool IsRopeValid() const { return RopeRestLength() > 0.0f; }

  /// Back to Title / WaitToAttachRope with all lengths 0; the ad and debug flags stay.
  void Initialize();
  /// Plain setters.
  void SetGameState(GameState gameState) { gameState_ = gameState; }
  void SetInGameState(InGameState inGameState) { inGameState_ = inGameState; }
  /// Budget and single-rope limit of a freshly loaded stage; zeroes the laid and dragged lengths.
  void SetMaxRopeLength(float maxRopeLength, float maxRopeLengthAtOnce);
  /// Zeroes the laid and dragged lengths; the budget stays.
  void ResetRopeLength();
  /// Adds a fixed rope, keeping the laid total within 0..MaxRopeLength, and clears the dragged length.
  void AddTightenedRopeLength(float ropeLength);
  void SetTempRopeLength(float tempRopeLength) { tempRopeLength_ = tempRopeLength; }
  void SetInterstitialValid(bool isValid) { isInterstitialValid_ = isValid; }
  void DebugSetShowFingerForAdMovie(bool showFingerForAdMovie) { debugShowFingerForAdMovie_ = showFingerForAdMovie; }

 private:
  GameState gameState_ = GameState::Title;
  InGameState inGameState_ = InGameState::WaitToAttachRope;
  float maxRopeLength_ = 0.0f;
  float maxRopeLengthAtOnce_ = 0.0f;
  float tightenedRopeLength_ = 0.0f;
  float tempRopeLength_ = 0.0f;
  bool isInterstitialValid_ = true;
  bool debugShowFingerForAdMovie_ = false;
};

}  // namespace Vorn
