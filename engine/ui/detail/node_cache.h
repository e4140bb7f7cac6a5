// The UI components on one object, found once and reused until the object's component list changes.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {
class Canvas;
class Component;
class GameObject;
class Graphic;
class RectTransform;
class ScrollRect;
class Transform;
class VerticalLayoutGroup;
}  // namespace engine

namespace engine::ui_detail {

/// Layout, drawing and raycasts visit every UI object each frame; looking its components up by
/// type each time (a dynamic_cast per component) was most of a frame's cost.
struct NodeCache {
  std::vector<const Component*> seen;  // the component list the lookups below were made from
  std::vector<Graphic*> graphics;
  VerticalLayoutGroup* group = nullptr;
  ScrollRect* scroll = nullptr;
  Canvas* canvas = nullptr;
  /// The children's RectTransforms, each checked against its object's component list so a
  /// change there is noticed without a search.
  struct Child {
    const Transform* transform;
    size_t componentCount;
    size_t index;  // of the RectTransform in the child's components
    RectTransform* rect;
  };
  std::vector<Child> children;
  std::vector<const Transform*> seenChildren;
  std::vector<RectTransform*> childRects;
};

/// The object's UI components (refreshed when its component list differs from the last look).
const NodeCache& Node(const RectTransform& rect);
/// The RectTransforms of the element's children, in hierarchy order (children without one are
/// not part of the UI tree).
const std::vector<RectTransform*>& ChildRects(const RectTransform& rect);

}  // namespace engine::ui_detail
