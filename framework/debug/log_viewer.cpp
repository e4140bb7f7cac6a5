// LogViewer: registry of shown logs and the edge-swipe state; drawing lives with the debug tools.
#include "framework/debug/log_viewer.h"

#include <algorithm>

#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/rx/object_streams.h"
#include "framework/debug/detail/log_viewer_gui.h"
#include "framework/debug/kq_debug.h"

namespace KQ {

void LogViewer::Awake() {
  SingletonComponent<LogViewer>::Awake();
  if (Instance() != this) return;
  live_ = this;
  Reset();
  if (KQDebug::IsActiveLog()) Add(&KQDebug::basicLogObject());
  frames_ = engine::rx::UpdateAsObservable(*this).Subscribe([this](engine::rx::Unit) {
    if (isShowLog_) return;
    const auto& touches = engine::Input::Touches();
    if (touches.empty()) {
      UpdateGesture(false, false, 0.0f, static_cast<float>(engine::Screen::Width()));
      return;
    }
    const engine::Touch& primary = touches.front();
    const bool released = primary.phase == engine::TouchPhase::Ended || primary.phase == engine::TouchPhase::Canceled;
    UpdateGesture(!released, released, primary.position.x, static_cast<float>(engine::Screen::Width()));
  });
  // Drawn last so it covers every other GUI window; outside debug mode there is nothing to show.
  if (KQDebug::IsActiveLog())
    draw_ = engine::Gui::AddPass(
        *this,
        [this] {
          if (isShowLog_) detail::DrawLogViewer(*this);
        },
        kGuiOrder);
}

void LogViewer::OnDestroy() {
  frames_.Dispose();
  draw_.Dispose();
  if (live_ == this) {
    for (KQDebug* debug : debugList_) debug->inViewer_ = false;
    debugList_.clear();
    showLog_ = nullptr;
    live_ = nullptr;
  }
  SingletonComponent<LogViewer>::OnDestroy();
}

void LogViewer::Add(KQDebug* debug) {
  if (debug == nullptr) throw engine::ArgumentNullError("debug");
  if (std::find(debugList_.begin(), debugList_.end(), debug) == debugList_.end()) {
    debugList_.push_back(debug);
    debug->inViewer_ = true;
  }
  if (debug->LogName() == KQDebug::kBasicLogName || showLog_ == nullptr) showLog_ = debug;
}

void LogViewer::Remove(KQDebug* debug) {
  std::erase(debugList_, debug);
  debug->inViewer_ = false;
  if (showLog_ == debug) showLog_ = debugList_.empty() ? nullptr : debugList_.front();
}

void LogViewer::Reset() {
  isShowLog_ = false;
  isLeftOver_ = false;
}

void LogViewer::ClearLogs() {
  for (KQDebug* debug : debugList_) debug->Clear();
}

void LogViewer::UpdateGesture(bool pressed, bool released, float x, float screenWidth) {
  if (isShowLog_) return;
  if (released) {
    isLeftOver_ = false;
  } else if (!isLeftOver_) {
    if (pressed && x < kEdgeWidth) isLeftOver_ = true;
  } else if (pressed && x > screenWidth - kEdgeWidth) {
    isShowLog_ = true;
  }
}

}  // namespace KQ
