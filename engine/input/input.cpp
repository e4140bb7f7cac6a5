// Touch bookkeeping across frames.
#include "engine/input/input.h"

#include <algorithm>

#include "engine/core/engine_reset.h"
#include "engine/core/errors.h"

namespace engine {
namespace {

struct Finger {
  Touch touch;
  glm::vec2 frameStart{0.0f};  // position at the start of the frame, for deltaPosition
  bool pendingUp = false;      // lifted in the frame it went down: Ended shows next frame
  glm::vec2 upPosition{0.0f};
};

std::vector<Finger> gFingers;
std::vector<Touch> gView;
std::vector<std::string> gKeysDown;  // this frame's
std::vector<KeyEvent> gKeyEvents;    // this frame's, in order
std::vector<Touch> gDeviceView;
std::vector<Touch> gUnclaimedView;
bool gCaptureAll = false;
float gScroll = 0;
glm::vec2 gScrollAt{0.0f};
std::string gText;
int gBackspaces = 0;
bool gSubmit = false;

void ClearFrameKeys() {
  gScroll = 0;
  gText.clear();
  gBackspaces = 0;
  gSubmit = false;
}

[[maybe_unused]] const bool kResetRegistered = (EngineReset::Register("engine.input", [] { Input::Reset(); }), true);

void RebuildView() {
  gView.clear();
  gDeviceView.clear();
  gUnclaimedView.clear();
  for (auto& f : gFingers) {
    if (gCaptureAll) f.touch.owner = TouchLayer::Cover;
    gDeviceView.push_back(f.touch);
    if (f.touch.owner != TouchLayer::Cover) gView.push_back(f.touch);
    if (f.touch.owner == TouchLayer::World) gUnclaimedView.push_back(f.touch);
  }
}

Finger* FindFinger(int id) {
  for (auto& f : gFingers)
    if (f.touch.fingerId == id && f.touch.phase != TouchPhase::Ended && f.touch.phase != TouchPhase::Canceled)
      return &f;
  return nullptr;
}

}  // namespace

int Input::TouchCount() { return static_cast<int>(gView.size()); }

const Touch& Input::GetTouch(int index) {
  if (index < 0 || index >= TouchCount()) throw IndexOutOfRangeError("Touch index out of range", "index");
  return gView[index];
}

const std::vector<Touch>& Input::Touches() { return gView; }

const std::vector<Touch>& Input::UnclaimedTouches() { return gUnclaimedView; }

const std::vector<Touch>& Input::DeviceTouches() { return gDeviceView; }

void Input::SetCaptureAll(bool captured) {
  if (gCaptureAll == captured) return;
  gCaptureAll = captured;
  RebuildView();
}

bool Input::IsCaptureAll() { return gCaptureAll; }


void Input::FingerDown(int id, glm::vec2 p) {
  if (Finger* f = FindFinger(id)) {
    // A second down without an up: treat as a move of the same finger.
    FingerMove(id, p);
    (void)f;
    return;
  }
  Finger f;
  f.touch = {id, p, {0, 0}, TouchPhase::Began, TouchLayer::World};
  f.frameStart = p;
  gFingers.push_back(f);
  RebuildView();
}

void Input::FingerMove(int id, glm::vec2 p) {
  Finger* f = FindFinger(id);
  if (!f || f->pendingUp) return;
  f->touch.position = p;
  f->touch.deltaPosition = p - f->frameStart;
  if (f->touch.phase == TouchPhase::Stationary && f->touch.deltaPosition != glm::vec2(0.0f))
    f->touch.phase = TouchPhase::Moved;
  RebuildView();
}

void Input::FingerUp(int id, glm::vec2 p) {
  Finger* f = FindFinger(id);
  if (!f) return;
  if (f->touch.phase == TouchPhase::Began) {
    f->pendingUp = true;
    f->upPosition = p;
    return;
  }
  f->touch.position = p;
  f->touch.deltaPosition = p - f->frameStart;
  f->touch.phase = TouchPhase::Ended;
  RebuildView();
}

void Input::FingerCancel(int id) {
  Finger* f = FindFinger(id);
  if (!f) return;
  f->touch.phase = TouchPhase::Canceled;
  f->pendingUp = false;
  RebuildView();
}

bool Input::Claim(int id, TouchLayer layer) {
  Finger* f = FindFinger(id);
  if (!f) return false;
  // The routing order decides: a layer earlier in it keeps what it holds.
  if (f->touch.owner < layer) return false;
  if (f->touch.owner != layer) {
    f->touch.owner = layer;
    RebuildView();
  }
  return true;
}

TouchLayer Input::OwnerOf(int id) {
  for (const Touch& t : gDeviceView)
    if (t.fingerId == id) return t.owner;
  return TouchLayer::World;
}
float Input::ScrollDelta() { return gScroll; }
glm::vec2 Input::ScrollPosition() { return gScrollAt; }
const std::string& Input::InputText() { return gText; }
int Input::BackspaceCount() { return gBackspaces; }
bool Input::IsSubmitPressed() { return gSubmit; }
void Input::FeedScroll(glm::vec2 position, float steps) {
  gScroll += steps;
  gScrollAt = position;
}
void Input::FeedText(const std::string& utf8) { gText += utf8; }
void Input::FeedBackspace() { ++gBackspaces; }
void Input::FeedSubmit() { gSubmit = true; }

bool Input::GetKeyDown(std::string_view key) {
  return std::find(gKeysDown.begin(), gKeysDown.end(), key) != gKeysDown.end();
}

void Input::KeyDown(std::string key) {
  gKeyEvents.push_back({key, true});
  gKeysDown.push_back(std::move(key));
}

void Input::KeyUp(std::string key) { gKeyEvents.push_back({std::move(key), false}); }

const std::vector<KeyEvent>& Input::KeyEvents() { return gKeyEvents; }

void Input::BeginFrame() {
  ClearFrameKeys();
  gKeysDown.clear();
  gKeyEvents.clear();
  std::erase_if(gFingers, [](const Finger& f) {
    return f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled;
  });
  for (auto& f : gFingers) {
    f.frameStart = f.touch.position;
    f.touch.deltaPosition = {0, 0};
    if (f.pendingUp) {
      f.pendingUp = false;
      f.touch.deltaPosition = f.upPosition - f.touch.position;
      f.touch.position = f.upPosition;
      f.touch.phase = TouchPhase::Ended;
    } else {
      f.touch.phase = TouchPhase::Stationary;
    }
  }
  RebuildView();
}

void Input::Reset() {
  ClearFrameKeys();
  gKeysDown.clear();
  gKeyEvents.clear();
  gFingers.clear();
  gView.clear();
  gDeviceView.clear();
  gUnclaimedView.clear();
  gCaptureAll = false;
}

}  // namespace engine
