// The dispatcher: raycast order, clicks versus releases elsewhere, drags, the enabled gate, the
// blocking overlay, and the controls that ride on it.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/frame_hooks.h"
#include "engine/core/scene_manager.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/input_field.h"
#include "engine/ui/screen_overlay.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "ui_test_support.h"

namespace {

using engine::Button;
using engine::EventSystem;

class EventSystemTest : public ui_test::UiTest {
 protected:
  /// Runs one frame with something fed to Input during its input phase, as a device would.
  void FrameWith(std::function<void()> feed) {
    int id = engine::FrameHooks::Add(engine::FramePhase::Input, std::move(feed));
    h().Step();
    engine::FrameHooks::Remove(id);
  }
  Button* MakeButton(const std::string& name, engine::Transform& parent, glm::vec2 at, glm::vec2 size,
                     std::vector<std::string>* clicks) {
    engine::UiImage* image = Box(name, parent, at, size);
    auto* b = image->GetGameObject().AddComponent<Button>();
    b->OnClickedAsObservable().Subscribe([clicks, name] { clicks->push_back(name); });
    return b;
  }
  std::vector<std::string> clicks_;
};

TEST_F(EventSystemTest, TheTopmostTargetTakesTheClickByCanvasOrderThenHierarchy) {
  engine::Canvas* low = MakeCanvas("Low", 0);
  engine::Canvas* high = MakeCanvas("High", 5);
  MakeButton("LowButton", low->GetTransform(), {100, 100}, {200, 100}, &clicks_);
  engine::Canvas* mid = MakeCanvas("Mid", 1);
  MakeButton("Earlier", mid->GetTransform(), {600, 100}, {200, 100}, &clicks_);
  MakeButton("Later", mid->GetTransform(), {650, 120}, {200, 100}, &clicks_);
  MakeButton("HighButton", high->GetTransform(), {150, 120}, {50, 50}, &clicks_);

  Tap({160, 130});  // under both LowButton and HighButton: the higher canvas wins
  Tap({120, 110});  // only LowButton
  Tap({700, 150});  // both buttons of Mid: the later sibling draws on top and wins
  EXPECT_EQ(clicks_, (std::vector<std::string>{"HighButton", "LowButton", "Later"}));
  EXPECT_TRUE(EventSystem::IsPointerOverUI({120, 110}));
  EXPECT_FALSE(EventSystem::IsPointerOverUI({1000, 600}));
}

TEST_F(EventSystemTest, APressReleasedElsewhereIsNoClickButUpIsStillSent) {
  engine::Canvas* c = MakeCanvas("Canvas");
  Button* a = MakeButton("A", c->GetTransform(), {100, 100}, {100, 100}, &clicks_);
  MakeButton("B", c->GetTransform(), {400, 100}, {100, 100}, &clicks_);
  int downs = 0, ups = 0;
  a->OnPointerDownAsObservable().Subscribe([&](const engine::PointerEvent&) { ++downs; });
  a->OnPointerUpAsObservable().Subscribe([&](const engine::PointerEvent&) { ++ups; });
  EventSystem::SetDragThreshold(1000);  // a long slide that is no drag
  h().TouchDown(0, {150, 150});
  h().Step();
  EXPECT_TRUE(a->IsPressed());
  EXPECT_EQ(engine::Input::OwnerOf(0), engine::TouchLayer::Canvas);
  h().TouchMove(0, {450, 150});
  h().Step();
  h().TouchUp(0, {450, 150});  // over B: neither A nor B is clicked
  h().Step();
  h().TouchDown(0, {150, 150});
  h().Step();
  h().TouchUp(0, {900, 600});  // over nothing
  h().Step();
  EXPECT_TRUE(clicks_.empty());
  EXPECT_EQ(downs, 2);
  EXPECT_EQ(ups, 2);
  EXPECT_FALSE(a->IsPressed());
}

TEST_F(EventSystemTest, TheEnabledFlagGatesAllInputAndDropsPresses) {
  engine::Canvas* c = MakeCanvas("Canvas");
  Button* a = MakeButton("A", c->GetTransform(), {100, 100}, {100, 100}, &clicks_);
  EventSystem::SetEnabled(false);
  Tap({150, 150});
  EXPECT_TRUE(clicks_.empty());
  EventSystem::SetEnabled(true);
  h().TouchDown(0, {150, 150});
  h().Step();
  EXPECT_TRUE(a->IsPressed());
  EventSystem::SetEnabled(false);  // mid-press: the press ends without a click
  EXPECT_FALSE(a->IsPressed());
  h().TouchUp(0, {150, 150});
  h().Step();
  EventSystem::SetEnabled(true);
  EXPECT_TRUE(clicks_.empty());
  Tap({150, 150});
  EXPECT_EQ(clicks_, std::vector<std::string>{"A"});
}

TEST_F(EventSystemTest, ANonInteractableButtonTakesTheTouchButDoesNotClick) {
  engine::Canvas* c = MakeCanvas("Canvas");
  Button* a = MakeButton("A", c->GetTransform(), {100, 100}, {100, 100}, &clicks_);
  a->SetColors(engine::Color::White(), engine::Color::Rgb(200, 200, 200), engine::Color::Rgb(100, 100, 100));
  a->SetInteractable(false);
  EXPECT_EQ(a->TargetGraphic()->Tint(), engine::Color::Rgb(100, 100, 100));
  Tap({150, 150});
  EXPECT_TRUE(clicks_.empty());
  a->SetInteractable(true);
  h().TouchDown(0, {150, 150});
  h().Step();
  EXPECT_EQ(a->TargetGraphic()->Tint(), engine::Color::Rgb(200, 200, 200));
}

TEST_F(EventSystemTest, ShowingOverlayContentBlocksEveryControlBelow) {
  engine::Canvas* c = MakeCanvas("Canvas", 100);
  MakeButton("A", c->GetTransform(), {100, 100}, {100, 100}, &clicks_);
  engine::GameObject* fade = engine::GameObject::Create("Fade", &engine::ScreenOverlay::Root());
  fade->AddComponent<engine::RectTransform>();
  Tap({150, 150});
  EXPECT_TRUE(engine::ScreenOverlay::IsShowing());
  EXPECT_TRUE(clicks_.empty());
  EXPECT_TRUE(EventSystem::IsPointerOverUI({1000, 600}));  // the whole screen is covered
  fade->SetActive(false);
  Tap({150, 150});
  EXPECT_EQ(clicks_, std::vector<std::string>{"A"});
}

TEST_F(EventSystemTest, TheDispatcherOutlivesSceneLoads) {
  engine::Canvas* c = MakeCanvas("Canvas");
  engine::DontDestroyOnLoad(&c->GetGameObject());
  MakeButton("A", c->GetTransform(), {100, 100}, {100, 100}, &clicks_);
  engine::Canvas* gone = MakeCanvas("SceneCanvas", 10);
  MakeButton("SceneButton", gone->GetTransform(), {100, 100}, {100, 100}, &clicks_);
  engine::SceneManager::RegisterBuilder("UiTestEmpty", [](engine::Scene&) {});
  ASSERT_TRUE(h().LoadScene("UiTestEmpty"));
  Tap({150, 150});  // the scene's canvas is gone; the kept one still answers
  EXPECT_EQ(clicks_, std::vector<std::string>{"A"});
}

TEST_F(EventSystemTest, AComponentBesideAButtonHearsItsClicksAndTriggersGiveEveryEvent) {
  engine::Canvas* c = MakeCanvas("Canvas");
  Button* a = MakeButton("A", c->GetTransform(), {100, 100}, {100, 100}, &clicks_);
  auto* trigger = a->GetGameObject().AddComponent<engine::EventTrigger>();
  std::vector<std::string> events;
  trigger->OnPointerDownAsObservable().Subscribe([&](const engine::PointerEvent&) { events.push_back("down"); });
  trigger->OnPointerUpAsObservable().Subscribe([&](const engine::PointerEvent&) { events.push_back("up"); });
  trigger->OnPointerClickAsObservable().Subscribe([&](const engine::PointerEvent&) { events.push_back("click"); });
  trigger->OnBeginDragAsObservable().Subscribe([&](const engine::PointerEvent&) { events.push_back("begin"); });
  trigger->OnDragAsObservable().Subscribe(
      [&](const engine::PointerEvent& e) { events.push_back("drag " + std::to_string(int(e.delta.x))); });
  trigger->OnEndDragAsObservable().Subscribe([&](const engine::PointerEvent&) { events.push_back("end"); });
  Tap({150, 150});
  h().TouchDown(0, {110, 150});
  h().Step();
  h().TouchMove(0, {140, 150});
  h().Step();
  h().TouchUp(0, {140, 150});
  h().Step();
  EXPECT_EQ(events,
            (std::vector<std::string>{"down", "up", "click", "down", "begin", "drag 30", "up", "click", "end"}));
  EXPECT_EQ(clicks_.size(), 2u);
}

// A button that hides its own screen on click must not keep the click from the components
// beside it (a click sound sits next to it).
TEST_F(EventSystemTest, AClickReachesEveryHandlerEvenWhenTheFirstTurnsTheObjectOff) {
  engine::Canvas* c = MakeCanvas("Canvas");
  Button* a = MakeButton("A", c->GetTransform(), {100, 100}, {100, 100}, &clicks_);
  a->OnClickedAsObservable().Subscribe([a] { a->GetGameObject().SetActive(false); });
  auto* trigger = a->GetGameObject().AddComponent<engine::EventTrigger>();
  int heard = 0;
  trigger->OnPointerClickAsObservable().Subscribe([&](const engine::PointerEvent&) { ++heard; });
  Tap({150, 150});
  EXPECT_EQ(clicks_.size(), 1u);
  EXPECT_FALSE(a->GetGameObject().IsActiveSelf());
  EXPECT_EQ(heard, 1);
}

TEST_F(EventSystemTest, DraggingAListTakesThePressFromItsButtonAndScrolls) {
  engine::Canvas* c = MakeCanvas("Canvas");
  engine::UiImage* view = Box("View", c->GetTransform(), {100, 100}, {300, 200});
  auto* scroll = view->GetGameObject().AddComponent<engine::ScrollRect>();
  engine::RectTransform* content = Element("Content", view->GetTransform(), {0.5f, 1}, {0, 0}, {300, 600});
  content->SetPivot({0.5f, 1});
  scroll->SetContent(content);
  MakeButton("Row", content->GetTransform(), {0, 500}, {300, 100}, &clicks_);    // the top row
  MakeButton("Outside", content->GetTransform(), {0, 0}, {300, 100}, &clicks_);  // below the viewport
  engine::Canvas::LayoutAll();
  h().TouchDown(0, {200, 250});
  h().Step();
  h().TouchMove(0, {200, 330});
  h().Step();
  h().TouchUp(0, {200, 330});
  h().Step();
  EXPECT_TRUE(clicks_.empty());
  EXPECT_NEAR(scroll->ScrollOffset(), 80, 1e-3);
  // Parts of the content outside the viewport are clipped from hits too.
  Tap({200, 90});
  EXPECT_TRUE(clicks_.empty());
  FrameWith([] { engine::Input::FeedScroll({200, 200}, -100); });  // far past the end: held at the bottom
  EXPECT_NEAR(scroll->ScrollOffset(), 400, 1e-3);
  EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0, 1e-3);
}

TEST_F(EventSystemTest, ToggleFlipsAndSliderFollowsTheFinger) {
  engine::Canvas* c = MakeCanvas("Canvas");
  engine::UiImage* box = Box("Toggle", c->GetTransform(), {100, 100}, {60, 60});
  auto* toggle = box->GetGameObject().AddComponent<engine::Toggle>();
  std::vector<bool> values;
  toggle->OnValueChangedAsObservable().Subscribe([&](bool v) { values.push_back(v); });
  Tap({130, 130});
  Tap({130, 130});
  EXPECT_EQ(values, (std::vector<bool>{true, false}));

  engine::UiImage* track = Box("Slider", c->GetTransform(), {300, 100}, {400, 40});
  auto* slider = track->GetGameObject().AddComponent<engine::Slider>();
  slider->SetRange(0, 10);
  slider->SetWholeNumbers(true);
  std::vector<float> seen;
  slider->OnValueChangedAsObservable().Subscribe([&](float v) { seen.push_back(v); });
  h().TouchDown(0, {400, 120});  // a quarter of the way: 2.5 rounds away from zero
  h().Step();
  h().TouchMove(0, {800, 120});  // past the end: held at max
  h().Step();
  h().TouchUp(0, {800, 120});
  h().Step();
  EXPECT_EQ(seen, (std::vector<float>{3, 10}));
  slider->SetValue(-5);
  EXPECT_EQ(slider->Value(), 0);
}

struct FieldCase {
  engine::InputContentType type;
  const char* typed;
  const char* expected;
};

TEST_F(EventSystemTest, InputFieldFiltersTypedTextAndEndsTheEditOnSubmitOrATouchElsewhere) {
  engine::Canvas* c = MakeCanvas("Canvas");
  engine::UiImage* box = Box("Field", c->GetTransform(), {100, 100}, {300, 60});
  auto* field = box->GetGameObject().AddComponent<engine::InputField>();
  std::vector<std::string> ended;
  field->OnEndEditAsObservable().Subscribe([&](const std::string& s) { ended.push_back(s); });
  for (FieldCase fc : {FieldCase{engine::InputContentType::IntegerNumber, "-12a.5-", "-125"},
                       FieldCase{engine::InputContentType::DecimalNumber, "3.1.4x", "3.14"},
                       FieldCase{engine::InputContentType::Standard, "héllo", "héllo"}}) {
    field->SetText("");
    field->SetContentType(fc.type);
    Tap({150, 130});
    ASSERT_TRUE(field->IsFocused());
    FrameWith([&] { engine::Input::FeedText(fc.typed); });
    EXPECT_EQ(field->GetText(), fc.expected);
    FrameWith([] { engine::Input::FeedSubmit(); });
    EXPECT_FALSE(field->IsFocused());
  }
  EXPECT_EQ(ended, (std::vector<std::string>{"-125", "3.14", "héllo"}));
  Tap({150, 130});
  FrameWith([] {
    engine::Input::FeedBackspace();  // one code point: the 'o'
    engine::Input::FeedBackspace();  // the 'l'; the two-byte é stays whole
  });
  EXPECT_EQ(field->GetText(), "hél");
  Tap({900, 600});
  EXPECT_FALSE(field->IsFocused());
  EXPECT_EQ(ended.back(), "hél");
}

}  // namespace

namespace {

class CanvasOrderTest : public ui_test::UiTest {};

// Camera canvases sit below overlays whatever their sorting order; a nested canvas sorts on its own.
TEST_F(CanvasOrderTest, CameraCanvasesAreBelowOverlaysAndNestedCanvasesSortOnTheirOwn) {
  engine::Canvas* camera = MakeCanvas("CameraCanvas", 100);
  camera->SetRenderMode(engine::CanvasRenderMode::ScreenSpaceCamera);
  engine::Canvas* overlay = MakeCanvas("Overlay", 0);
  engine::Canvas* parent = MakeCanvas("Parent", 1);
  engine::UiImage* a = Box("UnderCamera", camera->GetTransform(), {0, 0}, {100, 100});
  engine::UiImage* b = Box("InOverlay", overlay->GetTransform(), {0, 0}, {100, 100});
  engine::UiImage* c = Box("InParent", parent->GetTransform(), {0, 0}, {100, 100});
  engine::GameObject* nestedObject = engine::GameObject::Create("Nested", &parent->GetTransform());
  auto* nrt = nestedObject->AddComponent<engine::RectTransform>();
  nrt->SetAnchors({0, 0}, {1, 1});
  nrt->SetSizeDelta({0, 0});
  auto* nested = nestedObject->AddComponent<engine::Canvas>();
  nested->SetSortingOrder(-5);  // below its parent, above nothing else
  engine::UiImage* d = Box("InNested", nested->GetTransform(), {0, 0}, {100, 100});
  engine::Canvas::LayoutAll();
  auto hits = EventSystem::RaycastAll({50, 50});
  std::vector<engine::Graphic*> expected{c, b, d, a};
  EXPECT_EQ(hits, expected);
  EXPECT_TRUE(nested->IsNested());
  EXPECT_EQ(nested->EventCamera(), nullptr);
}

}  // namespace
