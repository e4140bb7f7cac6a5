// StageDocument: the edits.
#include <algorithm>
#include <array>
#include <cmath>

#include "game/editor/detail/stage_document_impl.h"
#include "game/editor/detail/stage_prototypes.h"
#include "game/editor/stage_document.h"

namespace Vorn {

// ---- edits ------------------------------------------------------------------------------------
std::optional<StageItemRef> StageDocument::AddPin(glm::vec2 position) {
  Impl& im = *impl_;
  // Tested before EnsureGroup, which may add to the document, so a refused pin changes nothing.
  if (!im.Controller()) return std::nullopt;
  Json& group = im.EnsureGroup("pinsTr", "Pins");
  const std::string name = FreshName("Pin", im.NamesOf(StageItemKind::Pin));
  Json pin = editor_detail::PinPrototype();
  pin["name"] = name;
  SetPosition(pin, position, -0.5f);
  // Appending keeps the ids of the existing pins, since pins are numbered by their order;
  // inserting earlier would renumber those after it. `pin` is moved from here, which is why the
  // name is held separately.
  ChildrenOf(group).push_back(std::move(pin));
  Changed();
  return StageItemRef{StageItemKind::Pin, name};
}

std::optional<StageItemRef> StageDocument::AddIronBall(glm::vec2 position) {
  Impl& im = *impl_;
  if (!im.Controller()) return std::nullopt;
  im.EnsureGroup("gimmicksTr", "Gimmicks");
  // The group may have a path other than "Gimmicks", so it is asked for after EnsureGroup and used
  // for both the lookup and the rewriting below.
  const std::string groupPath = im.GimmicksPath();
  Json* group = im.At(groupPath);
  if (!group) return std::nullopt;
  const std::string name = FreshName("IronBall", im.NamesOf(StageItemKind::IronBall));
  Json ball = editor_detail::IronBallPrototype();
  ball["name"] = name;
  // The prototype's fields refer to its own objects by path. Without this, a ball named IronBall2
  // would carry references to "Gimmicks/IronBall" instead of "Gimmicks/IronBall2".
  RewriteFieldPaths(ball, "Gimmicks/IronBall", groupPath + "/" + name);
  SetPosition(ball, position, 0.0f);
  ChildrenOf(*group).push_back(std::move(ball));
  Changed();
  return StageItemRef{StageItemKind::IronBall, name};
}

std::optional<StageItemRef> StageDocument::AddScenery(SceneryShape shape, glm::vec2 position) {
  Impl& im = *impl_;
  // Indexed by the shape's enum value, so the order must match SceneryShape.
  static const std::array<const char*, 4> kBase = {"Ground", "Ledge", "Wall", "Slope"};
  const std::string name = FreshName(kBase[static_cast<size_t>(shape)], im.NamesOf(StageItemKind::Scenery));
  Json piece = {{"name", name}, {"kind", SceneryShapeName(shape)}, {"position", Vec2Json(position)}};
  switch (shape) {
    case SceneryShape::Ground:
      piece["size"] = Json::array({10, 4});
      break;
    case SceneryShape::Ledge:
      piece["size"] = Json::array({4, 1});
      break;
    case SceneryShape::Wall:
      piece["size"] = Json::array({1, 4});
      break;
    case SceneryShape::Slope:
      // Points are relative to the piece's position: placed at (10, 5), the corners are (8, 4),
      // (12, 4) and (12, 6).
      piece["points"] = Json::array({Json::array({-2, -1}), Json::array({2, -1}), Json::array({2, 1})});
      break;
  }
  im.EnsurePieces().push_back(std::move(piece));
  Changed();
  return StageItemRef{StageItemKind::Scenery, name};
}

std::optional<StageItemRef> StageDocument::AddStartPoint(glm::vec2 position) {
  Impl& im = *impl_;
  if (!ItemsOf(StageItemKind::StartPoint).empty()) return std::nullopt;
  Json* c = im.Controller();
  if (!c) return std::nullopt;
  std::string path = im.StartPath();
  // The name the controller already refers to is reused when it can be a direct child of the root
  // and is free. An empty name, one with a '/' or one in use falls back to the default.
  if (path.empty() || path.find('/') != std::string::npos || im.At(path)) path = "PlayerStartPoint";
  // The default name may itself belong to some other object; then nothing is added.
  if (im.At(path)) return std::nullopt;
  ChildrenOf(im.root).insert(
      ChildrenOf(im.root).begin(),
      Json{{"name", path}, {"position", Json::array({NumberJson(position.x), NumberJson(position.y), 0})}});
  Json& f = FieldsOf(*c);
  if (!f.contains("playerStartPointTr")) {
    // Keep the controller's fields in their usual order: the start point first.
    Json out = Json::object();
    out["playerStartPointTr"] = path;
    for (auto it = f.begin(); it != f.end(); ++it) out[it.key()] = it.value();
    f = std::move(out);
  } else {
    // Assigning to an existing key keeps its place, so no reordering is needed here.
    f["playerStartPointTr"] = path;
  }
  Changed();
  return StageItemRef{StageItemKind::StartPoint, path};
}

std::optional<StageItemRef> StageDocument::AddGoal(glm::vec2 position) {
  Impl& im = *impl_;
  // An unrelated object named "Goal" at the root also blocks the add, because the new goal would
  // share its path.
  if (im.GoalNode() || im.At("Goal")) return std::nullopt;
  Json goal = editor_detail::GoalPrototype();
  SetPosition(goal, position, 0.0f);
  ChildrenOf(im.root).push_back(std::move(goal));
  Changed();
  return StageItemRef{StageItemKind::Goal, "Goal"};
}

std::optional<StageItemRef> StageDocument::Duplicate(const StageItemRef& ref, glm::vec2 offset) {
  Impl& im = *impl_;
  if (ref.kind == StageItemKind::Scenery) {
    Json* piece = im.Piece(ref.name);
    if (!piece) return std::nullopt;
    // Copied before anything is appended: push_back may move the array's elements and leave
    // `piece` dangling.
    Json copy = *piece;
    // Trailing digits are cut so the copy continues the same series: Ledge3 gives the base "Ledge"
    // and a fresh LedgeN. A name made only of digits leaves nothing, and a stock base is used.
    std::string base = ref.name;
    while (!base.empty() && base.back() >= '0' && base.back() <= '9') base.pop_back();
    if (base.empty()) base = "Piece";
    const std::string name = FreshName(base, im.NamesOf(StageItemKind::Scenery));
    copy["name"] = name;
    const glm::vec2 p = Vec2Of(Member(copy, "position")) + offset;
    copy["position"] = Vec2Json(p);
    im.EnsurePieces().push_back(std::move(copy));
    Changed();
    return StageItemRef{StageItemKind::Scenery, name};
  }
  if (ref.kind != StageItemKind::Pin && ref.kind != StageItemKind::IronBall) return std::nullopt;
  std::string path;
  // Node also reports the object's path, which is needed below to redirect the copy's references.
  Json* n = im.Node(ref, &path);
  if (!n) return std::nullopt;
  const std::string groupPath = ref.kind == StageItemKind::Pin ? im.PinsPath() : im.GimmicksPath();
  std::string base = ref.name;
  while (!base.empty() && base.back() >= '0' && base.back() <= '9') base.pop_back();
  if (base.empty()) base = ref.kind == StageItemKind::Pin ? "Pin" : "IronBall";
  const std::string name = FreshName(base, im.NamesOf(ref.kind));
  Json copy = *n;
  copy["name"] = name;
  // References inside the copy to the original's path now lead to the copy, for example from
  // "Pins/Pin3" to "Pins/Pin7". The original and the rest of the stage are not touched.
  RewriteFieldPaths(copy, path, groupPath + "/" + name);
  SetPosition(copy, PositionOf(copy) + offset, 0.0f);
  // Looked up only now, and `n` is not used past this point, since appending to the group may move
  // its elements.
  Json* group = im.At(groupPath);
  ChildrenOf(*group).push_back(std::move(copy));
  Changed();
  return StageItemRef{ref.kind, name};
}

bool StageDocument::Delete(const StageItemRef& ref) {
  Impl& im = *impl_;
  if (ref.kind == StageItemKind::Scenery) {
    Json* ps = im.Pieces();
    if (!ps) return false;
    for (size_t i = 0; i < ps->size(); ++i)
      if (Impl::PieceName((*ps)[i], i) == ref.name) {
        ps->erase(ps->begin() + static_cast<std::ptrdiff_t>(i));
        // Returns at once, as the erase has shifted the later pieces and their indices. Only the
        // first match is removed.
        return Changed();
      }
    return false;
  }
  std::string path;
  Json* n = im.Node(ref, &path);
  if (!n) return false;
  const size_t slash = path.rfind('/');
  // The part before the last '/' is the parent: "Pins/Pin3" is removed from "Pins", while a path
  // without a slash belongs to a child of the root.
  Json* parent = slash == std::string::npos ? &im.root : im.At(path.substr(0, slash));
  if (!parent) return false;
  Json& kids = ChildrenOf(*parent);
  // The child is found by its address, not its name, so a sibling with the same name can't be
  // removed in its place.
  for (auto it = kids.begin(); it != kids.end(); ++it)
    if (&*it == n) {
      kids.erase(it);
      break;
    }
  // The controller's reference would dangle and the loader would skip the whole stage for it.
  if (ref.kind == StageItemKind::StartPoint)
    if (Json* c = im.Controller()) FieldsOf(*c).erase("playerStartPointTr");
  return Changed();
}

bool StageDocument::Move(const StageItemRef& ref, glm::vec2 position) {
  // JSON has no NaN or infinity; the library would write them as null.
  if (!std::isfinite(position.x) || !std::isfinite(position.y)) return false;
  Impl& im = *impl_;
  if (ref.kind == StageItemKind::Scenery) {
    Json* piece = im.Piece(ref.name);
    if (!piece) return false;
    // SetVec2 reports whether it wrote, so moving a piece to where it already is does not raise
    // the revision.
    return SetVec2(*piece, "position", position) && Changed();
  }
  Json* n = im.Node(ref);
  if (!n) return false;
  // An object without a "position" key is written even when the position it reads as equals the
  // new one.
  if (PositionOf(*n) == position && n->contains("position")) return false;
  SetPosition(*n, position, ref.kind == StageItemKind::Pin ? -0.5f : 0.0f);
  return Changed();
}

bool StageDocument::Rename(const StageItemRef& ref, const std::string& newName) {
  Impl& im = *impl_;
  if (!IsPlainStageName(newName) || newName == ref.name) return false;
  const std::vector<std::string> taken = im.NamesOf(ref.kind);
  // Names need to be unique only within the kind, so a pin and a scenery piece may share one.
  if (std::find(taken.begin(), taken.end(), newName) != taken.end()) return false;
  if (ref.kind == StageItemKind::Scenery) {
    Json* piece = im.Piece(ref.name);
    if (!piece) return false;
    (*piece)["name"] = newName;
    return Changed();
  }
  std::string path;
  Json* n = im.Node(ref, &path);
  if (!n) return false;
  const size_t slash = path.rfind('/');
  // Only the last part of the path changes: "Pins/Pin3" renamed to "Hook" becomes "Pins/Hook".
  const std::string newPath = slash == std::string::npos ? newName : path.substr(0, slash + 1) + newName;
  // A child of the root is addressed by its bare name, so the new one must be free among all the
  // root's children, whatever their kind.
  if (slash == std::string::npos && ChildNamed(im.root, newName)) return false;
  (*n)["name"] = newName;
  // Runs over the whole template, since other objects' fields, such as the controller's start
  // point reference, may name the old path.
  RewriteFieldPaths(im.root, path, newPath);
  return Changed();
}

bool StageDocument::SetPinRadius(const StageItemRef& ref, float radius) {
  if (ref.kind != StageItemKind::Pin || !IsPositive(radius)) return false;
  Json* n = impl_->Node(ref);
  // A pin with only a box collider has no radius and is refused here; SetSize handles that one.
  Json* c = n ? ComponentOf(*n, "CircleCollider") : nullptr;
  if (!c) return false;
  return SetNumber(FieldsOf(*c), "radius", radius) && Changed();
}

bool StageDocument::SetSize(const StageItemRef& ref, glm::vec2 size) {
  if (!IsPositive(size.x) || !IsPositive(size.y)) return false;
  if (ref.kind == StageItemKind::Scenery) {
    Json* piece = impl_->Piece(ref.name);
    // A slope's extent comes from its points, so it has no size to set.
    if (!piece || StringAt(*piece, "kind") == "slope") return false;
    return SetVec2(*piece, "size", size) && Changed();
  }
  if (ref.kind != StageItemKind::Pin) return false;
  Json* n = impl_->Node(ref);
  Json* b = n ? ComponentOf(*n, "BoxCollider") : nullptr;
  if (!b) return false;
  return SetVec2(FieldsOf(*b), "size", size) && Changed();
}

bool StageDocument::SetMass(const StageItemRef& ref, float mass) {
  if (ref.kind != StageItemKind::IronBall || !IsPositive(mass)) return false;
  Json* n = impl_->Node(ref);
  Json* c = n ? ComponentOf(*n, kIronBall) : nullptr;
  if (!c) return false;
  // The ball must have its controller component, while the body is optional. The body's SetNumber
  // stands to the left of ||, so it runs even when the controller's mass has already changed.
  bool changed = SetNumber(FieldsOf(*c), "mass", mass);
  // The body is given the controller's mass when the stage is prepared; keep both the same.
  if (Json* b = ComponentOf(*n, "Body")) changed = SetNumber(FieldsOf(*b), "mass", mass) || changed;
  return changed && Changed();
}

bool StageDocument::SetFacingRight(const StageItemRef& ref, bool right) {
  if (ref.kind != StageItemKind::StartPoint) return false;
  Json* n = impl_->Node(ref);
  if (!n) return false;
  // Compares with the direction as it is read back, so asking for the current one leaves the
  // rotation alone.
  if (impl_->ReadObject(ref, *n).facingRight == right) return false;
  // Facing right is stored as no rotation at all, facing left as a half turn about the y axis.
  // Either way a previous rotation is replaced whole.
  if (right)
    n->erase("rotation");
  else
    PlaceKey(*n, "rotation", Json::array({0, 180, 0}));
  return Changed();
}

bool StageDocument::SetSceneryShape(const StageItemRef& ref, SceneryShape shape) {
  // Slopes are excluded in both directions because they are described by points and boxes by a
  // size. Only the kind changes: a 4 x 1 ledge turned into a wall stays 4 x 1.
  if (ref.kind != StageItemKind::Scenery || shape == SceneryShape::Slope) return false;
  Json* piece = impl_->Piece(ref.name);
  if (!piece || StringAt(*piece, "kind") == "slope") return false;
  if (StringAt(*piece, "kind") == SceneryShapeName(shape)) return false;
  (*piece)["kind"] = SceneryShapeName(shape);
  return Changed();
}

namespace {
// Accepts null so callers can pass the result of Piece() directly; null comes back for a missing
// piece or one that isn't a slope. The pointer leads into the document, so writes through it are
// edits.
Json* SlopePoints(Json* piece) {
  if (!piece || StringAt(*piece, "kind") != "slope") return nullptr;
  Json& pts = (*piece)["points"];
  if (!pts.is_array()) pts = Json::array();
  return &pts;
}
}  // namespace

bool StageDocument::MovePoint(const StageItemRef& ref, size_t index, glm::vec2 point) {
  if (ref.kind != StageItemKind::Scenery || !std::isfinite(point.x) || !std::isfinite(point.y)) return false;
  Json* pts = SlopePoints(impl_->Piece(ref.name));
  if (!pts || index >= pts->size()) return false;
  // An entry that is not a pair never counts as equal, so a malformed point is replaced whatever
  // it reads as.
  if ((*pts)[index].is_array() && (*pts)[index].size() == 2 && Vec2Of((*pts)[index]) == point) return false;
  (*pts)[index] = Vec2Json(point);
  return Changed();
}

bool StageDocument::AddPoint(const StageItemRef& ref, size_t index, glm::vec2 point) {
  if (ref.kind != StageItemKind::Scenery || !std::isfinite(point.x) || !std::isfinite(point.y)) return false;
  Json* pts = SlopePoints(impl_->Piece(ref.name));
  // An index equal to the count is allowed and appends: with three points, 3 adds at the end and 4
  // is refused. The upper limit applies wherever the point goes.
  if (!pts || index > pts->size() || pts->size() >= kMaxSlopePoints) return false;
  pts->insert(pts->begin() + static_cast<std::ptrdiff_t>(index), Vec2Json(point));
  return Changed();
}

bool StageDocument::RemovePoint(const StageItemRef& ref, size_t index) {
  if (ref.kind != StageItemKind::Scenery) return false;
  Json* pts = SlopePoints(impl_->Piece(ref.name));
  // Three points are the fewest that enclose an area, so a triangle can't lose one.
  if (!pts || index >= pts->size() || pts->size() <= 3) return false;
  pts->erase(pts->begin() + static_cast<std::ptrdiff_t>(index));
  return Changed();
}

bool StageDocument::SetFieldJson(const StageItemRef& ref, const std::string& componentType, const std::string& field,
                                 const std::string& json) {
  if (field.empty()) return false;
  Json* n = impl_->Node(ref);
  Json* c = n ? ComponentOf(*n, componentType) : nullptr;
  if (!c) return false;
  std::string error;
  // The text must be JSON, so a string value needs its quotes: "abc" with them is accepted, a bare
  // abc is not.
  std::optional<Json> v = editor_detail::ParseJson(json, &error);
  if (!v) return false;
  Json& f = FieldsOf(*c);
  // contains() comes first because f[field] would create the missing key. It also lets an absent
  // field be set to null, which counts as a change.
  if (f.contains(field) && f[field] == *v) return false;
  f[field] = std::move(*v);
  return Changed();
}

bool StageDocument::SetNumbers(const StageNumbers& numbers) {
  if (!IsPositive(numbers.maxRopeLength) || !IsPositive(numbers.maxRopeLengthAtOnce) || !IsPositive(numbers.charaMass))
    return false;
  // Everything is checked before the first write, so a bad value in the last row can't leave the
  // stage half updated. Table values need only be finite; zero and negatives pass.
  for (const RopeStrengthRow& r : numbers.ropeStrength)
    if (!std::isfinite(r.lengthThreshold) || !std::isfinite(r.strength)) return false;
  Json* c = impl_->Controller();
  if (!c) return false;
  Json& f = FieldsOf(*c);
  bool changed = SetNumber(f, "maxRopeLength", numbers.maxRopeLength);
  // The call stands to the left of || so it runs even when an earlier number has changed; the
  // other way round, the later numbers would be skipped.
  changed = SetNumber(f, "maxRopeLengthAtOnce", numbers.maxRopeLengthAtOnce) || changed;
  changed = SetNumber(f, "charaMass", numbers.charaMass) || changed;
  Json& rows = f["ropeStrengthAsset"];
  if (!rows.is_array()) {
    rows = Json::array();
    changed = true;
  }
  // Surplus rows are cut from the end: going from three rows to one erases the second and third.
  // The remaining rows are edited in place, so other keys in them survive.
  if (rows.size() > numbers.ropeStrength.size()) {
    rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(numbers.ropeStrength.size()), rows.end());
    changed = true;
  }
  for (size_t i = 0; i < numbers.ropeStrength.size(); ++i) {
    // Each pass adds at most one row, so i is never past the end. With one row stored and three
    // wanted, passes 1 and 2 each append one.
    if (i == rows.size()) rows.push_back(Json::object());
    if (!rows[i].is_object()) rows[i] = Json::object();
    changed = SetNumber(rows[i], "lengthThreshold", numbers.ropeStrength[i].lengthThreshold) || changed;
    changed = SetNumber(rows[i], "strength", numbers.ropeStrength[i].strength) || changed;
  }
  return changed && Changed();
}

bool StageDocument::SetMaster(const StageMaster::Param& entry) {
  if (entry.StageNo() == master_.StageNo() && entry.ResourceName() == master_.ResourceName() &&
      entry.Comment() == master_.Comment() && entry.IsRandom() == master_.IsRandom())
    return false;
  // The root object is named after its stage; keep it so when the stage is renamed.
  if (entry.ResourceName() != master_.ResourceName() && StringAt(impl_->root, "name") == master_.ResourceName() &&
      IsPlainStageName(entry.ResourceName()))
    impl_->root["name"] = entry.ResourceName();
  // Set after the root's name is handled, since that test needs the old resource name.
  master_ = StageMaster::Param(entry.StageNo(), entry.ResourceName(), entry.Comment(), entry.IsRandom());
  return Changed();
}

bool StageDocument::SetSolution(const std::vector<SolutionRope>& ropes) {
  // Solution() is empty both without the component and with one that holds no usable rope. The
  // second test tells them apart, so an empty list still removes such a component, while a stage
  // without one reports no change.
  if (ropes == Solution() && (ropes.empty() == !ComponentOf(impl_->root, kSolution))) return false;
  Json& comps = impl_->root["components"];
  if (!comps.is_array()) comps = Json::array();
  // The test at the top lets an empty list get here only when the component exists, so there is
  // one to erase.
  if (ropes.empty()) {
    for (auto it = comps.begin(); it != comps.end(); ++it)
      if (it->is_object() && StringAt(*it, "type") == kSolution) {
        comps.erase(it);
        break;
      }
    return Changed();
  }
  Json list = Json::array();
  // Each rope is stored as a pair of pin names, the form Solution() reads back. The names are not
  // checked against the stage; BrokenSolutionRopes reports the unknown ones.
  for (const SolutionRope& r : ropes) list.push_back(Json::array({r.from, r.to}));
  // An existing component keeps its place and its other fields; only the ropes are replaced.
  if (Json* s = ComponentOf(impl_->root, kSolution))
    FieldsOf(*s)["ropes"] = std::move(list);
  else
    comps.push_back(Json{{"type", kSolution}, {"fields", {{"ropes", std::move(list)}}}});
  return Changed();
}

}  // namespace Vorn
