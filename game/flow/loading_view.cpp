// LoadingView: the dot timer and its end.
#include "game/flow/loading_view.h"

#include <memory>

#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/rx/disposable.h"
#include "engine/rx/subject.h"
#include "engine/rx/timers.h"
#include "engine/ui/screen_overlay.h"

namespace Vorn {

namespace rx = engine::rx;

void LoadingView::ReadFields(engine::FieldReader& reader) {
  if (auto* t = reader.Ref<engine::TextRenderer>("loadingAnimationText"))
    loadingAnimationText_ = t->GetRef<engine::TextRenderer>();
}

void LoadingView::OnEnable() { engine::ScreenOverlay::Hold(this); }

void LoadingView::OnDisable() { engine::ScreenOverlay::Release(this); }

void LoadingView::ShowLoading() { GetGameObject().SetActive(true); }

void LoadingView::HideLoading() { GetGameObject().SetActive(false); }

rx::Observable<rx::Unit> LoadingView::ShowLoading(float loadingTime) {
  // Async: a caller that subscribes after an immediate end (loadingTime <= 0) still gets the value.
  rx::AsyncSubject<rx::Unit> source;
  ShowLoading();
  dotCount_ = 1;
  // Whoever waits on the stream must hear that it is over when the view goes away mid-way.
  const int onDestroyed = GetLifetime().OnEnd([source] { source.OnCompleted(); });
  engine::Ref<LoadingView> self = GetRef<LoadingView>();
  const double ticks = 2.0 * loadingTime;
  rx::Timer(0.0, 0.5)
      .TakeWhile([ticks](int64_t tick) { return ticks > static_cast<double>(tick); })
      .Subscribe(
          [self] {
            LoadingView* view = self.Get();
            if (!view) return;
            view->dotCount_ = view->dotCount_ % 3 + 1;
            if (engine::TextRenderer* text = view->loadingAnimationText())
              text->SetText(std::string(view->dotCount_, '.'));
          },
          [self, source, onDestroyed] {
            if (LoadingView* view = self.Get()) view->GetLifetime().RemoveOnEnd(onDestroyed);
            source.OnNext(rx::Unit{});
            source.OnCompleted();
            if (LoadingView* view = self.Get()) view->HideLoading();
          })
      .AddTo(*this);
  return source.AsObservable();
}

}  // namespace Vorn
