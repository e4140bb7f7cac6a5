// The on-screen viewer of the debug logs: its list of logs and the edge swipe that opens it.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/rx/disposable.h"
#include "framework/core/singleton_component.h"

namespace KQ {

class KQDebug;

/// Persistent singleton component, made through CreateInstance() the first time a shown log is
/// made in debug mode. It lists the logs that asked to be shown and opens on a swipe from the
/// left edge across the whole width; the debug tools draw it. Main thread only.
class LogViewer final : public SingletonComponent<LogViewer> {
 public:
  /// Width in pixels of the strips at both edges the opening swipe runs between.
  static constexpr float kEdgeWidth = 100.0f;
  /// GUI pass order of the open viewer: after every other pass, so it is drawn over them.
  static constexpr int kGuiOrder = 1000000;

  std::string TypeName() const override { return "KQ.LogViewer"; }

  /// The registered viewer, or null; safe to call during process teardown.
  static LogViewer* Live() { return live_; }

  /// Appends debug to the list (once); a log named "BasicLog" becomes the displayed one.
  void Add(KQDebug* debug);
  /// Takes debug off the list (its owner is going); the displayed log falls back to the first.
  void Remove(KQDebug* debug);
  /// Closes the viewer and forgets a started edge gesture.
  void Reset();
  /// The "Reset" button: clears every registered log.
  void ClearLogs();
  /// The "Close" button: closes the viewer and forgets the gesture.
  void Close() { Reset(); }

  /// One frame of the opening gesture while closed: a release forgets it; a press less than
  /// kEdgeWidth from the left starts it; a press later held within kEdgeWidth of the right edge
  /// opens the viewer. x in screen pixels from the left.
  void UpdateGesture(bool pressed, bool released, float x, float screenWidth);

  bool IsShowLog() const { return isShowLog_; }
  bool IsLeftOver() const { return isLeftOver_; }
  const std::vector<KQDebug*>& DebugList() const { return debugList_; }
  /// The displayed log; null before any log registered.
  KQDebug* ShowLog() const { return showLog_; }
  void SetShowLog(KQDebug* debug) { showLog_ = debug; }
  glm::vec2& ScrollPosA() { return scrollPosA_; }
  glm::vec2& ScrollPosB() { return scrollPosB_; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // A plain pointer beside the base's weak handle: a log's destructor may run during static
  // teardown, after the handle's own statics are gone.
  static inline LogViewer* live_ = nullptr;

  bool isLeftOver_ = false;
  bool isShowLog_ = false;
  glm::vec2 scrollPosA_{0.0f};
  glm::vec2 scrollPosB_{0.0f};
  std::vector<KQDebug*> debugList_;
  KQDebug* showLog_ = nullptr;
  engine::rx::Disposable frames_;
  engine::rx::Disposable draw_;
};

}  // namespace KQ
