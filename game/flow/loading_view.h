// A small loading indicator: one to three dots that step every half second.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/text_renderer.h"
#include "engine/rx/observable.h"
#include "engine/rx/unit.h"

namespace Vorn {

/// Shows dots in its text element "loadingAnimationText" (editor value). The view is its own
/// object; showing activates it, hiding deactivates it. While it is active it holds the engine's
/// ScreenOverlay, so touches reach no control; its screen-space texts draw above every canvas.
/// It stays in its own scene (its lifetime is the scene's). Main thread only.
class LoadingView final : public engine::Component {
 public:
  std::string TypeName() const override { return "Vorn.LoadingView"; }

  /// Activates the view's object.
  void ShowLoading();
  /// Deactivates the view's object.
  void HideLoading();
  /// Shows the view and steps the dots at once and every 0.5 s (2, 3, 1, 2 ... dots) while
  /// 2 × loadingTime (seconds) exceeds the tick number; then emits one Unit, completes and hides
  /// the view. Destroying the view stops the dots and completes the stream without a value.
  engine::rx::Observable<engine::rx::Unit> ShowLoading(float loadingTime);

  /// The dots' text element; null when none was set.
  engine::TextRenderer* loadingAnimationText() const { return loadingAnimationText_.Get(); }

  void ReadFields(engine::FieldReader& reader) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Ref<engine::TextRenderer> loadingAnimationText_;
  int dotCount_ = 1;
};

}  // namespace Vorn
