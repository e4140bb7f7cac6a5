// The authored values of a rope: its material, its resolution and its tearing.
#pragma once

#include <string>

namespace engine {

class FieldReader;

/// A rope template's data. Lengths in world units, masses in mass units, times in seconds,
/// tension in force units (mass·units/s²).
struct RopeSettings {
  /// Most segments a rope may have over its longest length (max of maxLength and length).
  static constexpr int kMaxSegments = 4096;
  /// Fixed steps over which tearing averages a segment's tension (a quarter second at 60 steps a
  /// second): an inextensible rope stops a landing body within one step, and a rope should break
  /// under a load it carries, not under the jolt of a light body landing on it.
  static constexpr int kTearWindowSteps = 15;

  float spacing = 0.2f;            ///< rest distance between neighbouring particles (> 0; see kMaxSegments)
  float thickness = 0.12f;         ///< diameter for collisions and drawing (> 0)
  float massPerUnit = 0.3f;        ///< mass of one unit of rope (> 0)
  float stretchCompliance = 0.0f;  ///< strain per unit of tension; 0 is inextensible (>= 0)
  float damping = 0.6f;            ///< share of particle velocity lost per second (>= 0)
  /// With both ends attached and the rope whole: share per second of the velocity relative to
  /// the motion its ends carry along that is lost, so a laid rope settles instead of swinging (>= 0).
  float settleDamping = 6.0f;
  float friction = 0.5f;  ///< against colliders, combined with theirs (>= 0)
  /// A body turning on the rope loses this share of its spin per second, as a rope gives under
  /// a rolling ball (>= 0).
  float rollingResistance = 2.0f;
  float slack = 0.03f;                       ///< auto length: share added to the attachments' distance (>= 0)
  float minLength = 0.1f;                    ///< shortest auto length (> 0)
  float maxLength = 50.0f;                   ///< longest auto length (>= minLength)
  float length = 1.0f;                       ///< rest length without auto length or without an end (> 0)
  bool autoLength = true;                    ///< rest length follows the distance of two attached ends
  bool tearingEnabled = false;               ///< off: the rope never breaks
  float tearResistance = 1.0f;               ///< tension per unit of multiplier, over the tear window (> 0)
  float tearResistanceMultiplier = 1000.0f;  ///< scales tearResistance; larger is harder (>= 0)

  /// The name of the first field with an impossible value and why, or empty when all are fine.
  std::pair<std::string, std::string> FirstProblem() const;
  /// Reads every field present; each impossible value is reported on its field and the
  /// default is kept for it.
  void Read(FieldReader& reader);
};

}  // namespace engine
