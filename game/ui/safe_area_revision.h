// Fits a screen area to the device's safe area and aspect ratio when it starts.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "platform/screen/safe_area.h"

namespace engine {
class RectTransform;
}

namespace Vorn {

/// How the safe area is applied: by scaling the area, or by moving its anchors to the safe rect.
enum class SafeAreaRevisionType : std::int32_t { Scale = 0, Anchor = 1 };

/// On a RectTransform. Fields: `revisionType` ("Scale" or "Anchor", Scale), `isRevisionX` (true),
/// `isFit` (false), `isLetterBox` (true). Acts once, in Start, through the installed
/// platform::SafeAreaProvider; later changes of the safe area are not followed.
class SafeAreaRevision final : public engine::Component {
 public:
  static constexpr std::string_view FullTypeName = "Vorn.SafeAreaRevision";
  std::string TypeName() const override { return std::string(FullTypeName); }
  void ReadFields(engine::FieldReader& reader) override;

  /// Applies the fitting to this object's rect. `aspect` is not consulted: the screen decides.
  void Revision(float aspect);

  /// The fitting itself, for any rect and provider:
  /// - narrower than 1334:750 with `isLetterBox`: full width, 750 units tall, centred; nothing else;
  /// - else, with `isRevisionX` and a safe area smaller than the screen: Scale shrinks the area
  ///   by safe height / screen height from the top middle (isFit: a fixed size; else anchors
  ///   narrowed by the width left over), Anchor sets the anchors to the safe rect over the display;
  /// - then, wider than 1624:750 + 0.001: a centred 1624 x 750 area.
  static void Apply(engine::RectTransform& rect, const platform::SafeAreaProvider& device, SafeAreaRevisionType type,
                    bool isRevisionX, bool isFit, bool isLetterBox);

  SafeAreaRevisionType revisionType = SafeAreaRevisionType::Scale;
  bool isRevisionX = true;
  bool isFit = false;
  bool isLetterBox = true;

 protected:
  void Start() override;
};

}  // namespace Vorn
