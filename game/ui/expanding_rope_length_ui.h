// The floating label over the rope being dragged out: the rope still available.
#pragma once

#include <string>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {
class Text;
class UiImage;
}  // namespace engine

namespace Vorn {

/// On the root of the label template. Fields: ropeLengthText (object path to a Text),
/// limitColor ("#D50000", the background while the rope is stopped at the single-rope limit;
/// the text turns white then). The background is the Image on this object. Main thread only.
class ExpandingRopeLengthUi final : public engine::Component {
 public:
  std::string TypeName() const override { return "Vorn.ExpandingRopeLengthUi"; }
  void ReadFields(engine::FieldReader& reader) override;
  /// Shows the model's remaining rope as "{0:F1}m" from now on, every frame it changes.
  void Initialize();
  engine::Text* ropeLengthText() const { return ropeLengthText_.Get(); }
  /// The warning look (true) or the authored one (false).
  void SetAtLimit(bool atLimit);
  bool IsAtLimit() const { return atLimit_; }

 private:
  engine::Ref<engine::Text> ropeLengthText_;
  engine::Color limitColor_;
  engine::Color normalBackground_, normalText_;
  bool atLimit_ = false;
};

/// A length in metres with one decimal: 20 -> "20.0m"; below zero reads "0.0m".
std::string MetresLabel(float metres);

}  // namespace Vorn
