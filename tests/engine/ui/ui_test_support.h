// Building blocks for UI tests: a booted engine, a canvas and elements made in code.
#pragma once

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/event_system.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/vertical_layout_group.h"
#include "tests/support/engine_harness.h"

namespace ui_test {

/// A booted engine with a 1334 x 750 screen and the dispatcher at its defaults.
class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    harness_ = std::make_unique<testing_support::EngineHarness>();
    engine::Screen::SetSizeForTesting(1334, 750);
    engine::EventSystem::Reset();
  }
  void TearDown() override {
    harness_.reset();
    engine::EventSystem::Reset();
    engine::Screen::SetSizeForTesting(1334, 750);
  }

  /// A root canvas, optionally scaled to the 1334 x 750 reference.
  engine::Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0, bool scaled = false) {
    engine::GameObject* go = engine::GameObject::Create(name);
    go->AddComponent<engine::RectTransform>();
    auto* c = go->AddComponent<engine::Canvas>();
    c->SetSortingOrder(sortingOrder);
    if (scaled) go->AddComponent<engine::CanvasScaler>();
    return c;
  }

  /// An element with a point anchor at `anchor`, its pivot at the centre, of that size.
  static engine::RectTransform* Element(const std::string& name, engine::Transform& parent, glm::vec2 anchor,
                                        glm::vec2 position, glm::vec2 size) {
    engine::GameObject* go = engine::GameObject::Create(name, &parent);
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return rt;
  }

  /// A plain image element (a raycast target).
  static engine::UiImage* Box(const std::string& name, engine::Transform& parent, glm::vec2 position, glm::vec2 size) {
    auto* rt = Element(name, parent, {0, 0}, position, size);
    rt->SetPivot({0, 0});
    return rt->GetGameObject().AddComponent<engine::UiImage>();
  }

  testing_support::EngineHarness& h() { return *harness_; }

  void Tap(glm::vec2 at) {
    h().TouchDown(0, at);
    h().Step();
    h().TouchUp(0, at);
    h().Step();
  }

 private:
  std::unique_ptr<testing_support::EngineHarness> harness_;
};

}  // namespace ui_test
