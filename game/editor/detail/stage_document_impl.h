// The document's state and its lookups, shared by the reading and the editing halves.
#pragma once

#include <functional>

#include "game/editor/detail/stage_tree.h"
#include "game/editor/stage_document.h"

namespace Vorn {

// A detail header, included only by the document's two source files.
using namespace editor_detail;

// ---------------------------------------------------------------------------------------------
struct StageDocument::Impl {
  Json root;

  Json* Controller() { return ComponentOf(root, kController); }
  const Json* Controller() const { return ComponentOf(root, kController); }

  // The object the controller's field names; "" when it names none, as the game then has none.
  std::string ControllerPath(const char* field) const {
    const Json* c = Controller();
    return c ? StringAt(Member(*c, "fields"), field) : std::string();
  }
  std::string StartPath() const { return ControllerPath("playerStartPointTr"); }
  std::string PinsPath() const { return ControllerPath("pinsTr"); }
  std::string GimmicksPath() const { return ControllerPath("gimmicksTr"); }

  Json* At(const std::string& path) { return AtPath(root, path); }

  // The first goal depth first among active objects, as StageController::Initialize finds it.
  Json* GoalNode(std::string* path = nullptr) {
    std::function<Json*(Json&, const std::string&)> walk = [&](Json& n, const std::string& p) -> Json* {
      if (n.is_object() && BoolAt(n, "active", true) == false) return nullptr;
      if (ComponentOf(n, kGoal)) {
        if (path) *path = p;
        return &n;
      }
      if (auto it = n.find("children"); it != n.end() && it->is_array())
        for (Json& c : *it) {
          const std::string cp = p == "." ? NameOf(c) : p + "/" + NameOf(c);
          if (Json* g = walk(c, cp)) return g;
        }
      return nullptr;
    };
    return walk(root, ".");
  }

  // Children of a group carrying a component type, with their paths.
  std::vector<std::pair<Json*, std::string>> Members(const std::string& groupPath, const char* type) {
    std::vector<std::pair<Json*, std::string>> out;
    Json* g = At(groupPath);
    if (!g) return out;
    if (auto it = g->find("children"); it != g->end() && it->is_array())
      for (Json& c : *it)
        if (c.is_object() && ComponentOf(c, type)) out.emplace_back(&c, groupPath + "/" + NameOf(c));
    return out;
  }

  Json* Pieces() {
    Json* s = ComponentOf(root, kScenery);
    if (!s) return nullptr;
    Json& f = FieldsOf(*s);
    auto it = f.find("pieces");
    return it != f.end() && it->is_array() ? &*it : nullptr;
  }
  Json& EnsurePieces() {
    Json* s = ComponentOf(root, kScenery);
    if (!s) {
      Json& comps = root["components"];
      if (!comps.is_array()) comps = Json::array();
      comps.push_back(Json{{"type", kScenery}, {"fields", Json::object()}});
      s = &comps.back();
    }
    Json& f = FieldsOf(*s);
    Json& p = f["pieces"];
    if (!p.is_array()) p = Json::array();
    return p;
  }
  static std::string PieceName(const Json& piece, size_t index) {
    return piece.is_object() && piece.contains("name") && piece["name"].is_string()
               ? piece["name"].get<std::string>()
               : "Piece" + std::to_string(index + 1);
  }
  Json* Piece(const std::string& name) {
    Json* ps = Pieces();
    if (!ps) return nullptr;
    for (size_t i = 0; i < ps->size(); ++i)
      if ((*ps)[i].is_object() && PieceName((*ps)[i], i) == name) return &(*ps)[i];
    return nullptr;
  }

  // The node of an object item and its path; null for scenery pieces and missing items.
  Json* Node(const StageItemRef& ref, std::string* path = nullptr) {
    switch (ref.kind) {
      case StageItemKind::StartPoint: {
        const std::string p = StartPath();
        Json* n = At(p);
        if (!n || NameOf(*n) != ref.name) return nullptr;
        if (path) *path = p;
        return n;
      }
      case StageItemKind::Goal: {
        std::string p;
        Json* n = GoalNode(&p);
        if (!n || NameOf(*n) != ref.name) return nullptr;
        if (path) *path = p;
        return n;
      }
      case StageItemKind::Pin:
      case StageItemKind::IronBall: {
        const bool pin = ref.kind == StageItemKind::Pin;
        for (auto& [n, p] : Members(pin ? PinsPath() : GimmicksPath(), pin ? kPin : kIronBall))
          if (NameOf(*n) == ref.name) {
            if (path) *path = p;
            return n;
          }
        return nullptr;
      }
      case StageItemKind::Scenery:
        return nullptr;
    }
    return nullptr;
  }

  std::vector<std::string> NamesOf(StageItemKind kind) {
    std::vector<std::string> out;
    if (kind == StageItemKind::Scenery) {
      if (Json* ps = Pieces())
        for (size_t i = 0; i < ps->size(); ++i) out.push_back(PieceName((*ps)[i], i));
      return out;
    }
    if (kind == StageItemKind::Pin || kind == StageItemKind::IronBall) {
      // Every child of the group counts: two siblings of one name break references.
      const std::string group = kind == StageItemKind::Pin ? PinsPath() : GimmicksPath();
      if (Json* g = At(group))
        if (auto it = g->find("children"); it != g->end() && it->is_array())
          for (Json& c : *it) out.push_back(NameOf(c));
    }
    return out;
  }

  // The group the controller's field names, made (and named in the field) when missing.
  Json& EnsureGroup(const char* field, const char* def) {
    std::string path = ControllerPath(field);
    const bool named = !path.empty();
    if (!named) path = def;
    Json* g = At(path);
    if (!g) {
      Json* parent = &root;
      std::string name = path;
      if (const size_t slash = path.rfind('/'); slash != std::string::npos) {
        parent = At(path.substr(0, slash));
        name = path.substr(slash + 1);
        if (!parent) {
          parent = &root;
          path = name;
        }
      }
      ChildrenOf(*parent).push_back(Json{{"name", name}});
      g = &ChildrenOf(*parent).back();
      if (named && path != ControllerPath(field)) FieldsOf(*Controller())[field] = path;
    }
    if (!named) FieldsOf(*Controller())[field] = path;
    return *g;
  }

  StageItem ReadObject(const StageItemRef& ref, const Json& n) const {
    StageItem item;
    item.ref = ref;
    item.position = PositionOf(n);
    if (ref.kind == StageItemKind::Pin) {
      if (const Json* c = ComponentOf(n, "CircleCollider"))
        item.radius = NumberOr(Member(*c, "fields"), "radius", 0.5f);
      if (const Json* b = ComponentOf(n, "BoxCollider"))
        item.size = Vec2Of(Member(Member(*b, "fields"), "size"), {1.0f, 1.0f});
    } else if (ref.kind == StageItemKind::IronBall) {
      if (const Json* c = ComponentOf(n, kIronBall)) item.mass = NumberOr(Member(*c, "fields"), "mass", 10.0f);
      if (const Json* c = ComponentOf(n, "CircleCollider"))
        item.radius = NumberOr(Member(*c, "fields"), "radius", 0.5f);
    } else if (ref.kind == StageItemKind::Goal) {
      if (const Json* b = ComponentOf(n, "BoxCollider")) {
        item.size = Vec2Of(Member(Member(*b, "fields"), "size"), {1.0f, 1.0f});
        item.offset = Vec2Of(Member(Member(*b, "fields"), "offset"));
      }
    } else if (ref.kind == StageItemKind::StartPoint) {
      float yaw = 0.0f;
      if (auto r = n.find("rotation"); r != n.end() && r->is_array() && r->size() >= 2 && (*r)[1].is_number())
        yaw = (*r)[1].get<float>();
      yaw = std::fmod(std::fmod(yaw, 360.0f) + 360.0f, 360.0f);
      item.facingRight = !(yaw > 90.0f && yaw < 270.0f);
    }
    return item;
  }

  static StageItem ReadPiece(const Json& piece, size_t index) {
    StageItem item;
    item.ref = {StageItemKind::Scenery, PieceName(piece, index)};
    item.shape = ShapeFromName(StringAt(piece, "kind")).value_or(SceneryShape::Ground);
    item.position = Vec2Of(Member(piece, "position"));
    if (item.shape == SceneryShape::Slope) {
      if (auto it = piece.find("points"); it != piece.end() && it->is_array())
        for (const Json& p : *it) item.points.push_back(Vec2Of(p));
    } else {
      item.size = Vec2Of(Member(piece, "size"));
    }
    return item;
  }
};

}  // namespace Vorn
