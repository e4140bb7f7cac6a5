// StageDocument: typed reads and edits over the stage template's ordered JSON.
#include "game/editor/stage_document.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <set>

#include "engine/core/template.h"
#include "game/editor/detail/stage_json.h"
#include "game/editor/detail/stage_prototypes.h"

namespace Vorn {

using editor_detail::BoolAt;
using editor_detail::IntAt;
using editor_detail::Json;
using editor_detail::Member;
using editor_detail::NumberJson;
using editor_detail::StringAt;

namespace {

constexpr const char* kController = "Vorn.StageController";
constexpr const char* kScenery = "Vorn.StageScenery";
constexpr const char* kSolution = "Vorn.StageSolution";
constexpr const char* kPin = "Vorn.PinController";
constexpr const char* kIronBall = "Vorn.IronBallGimmickController";
constexpr const char* kGoal = "Vorn.GoalController";
constexpr size_t kMaxSlopePoints = 8;

constexpr std::array<const char*, 5> kKindNames = {"pin", "startPoint", "goal", "ironBall", "scenery"};
constexpr std::array<const char*, 4> kShapeNames = {"ground", "ledge", "wall", "slope"};

std::optional<SceneryShape> ShapeFromName(const std::string& s) {
  for (size_t i = 0; i < kShapeNames.size(); ++i)
    if (s == kShapeNames[i]) return static_cast<SceneryShape>(i);
  return std::nullopt;
}

float NumberOr(const Json& j, const char* key, float def) {
  if (!j.is_object()) return def;
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<float>() : def;
}

glm::vec2 Vec2Of(const Json& j, glm::vec2 def = {0.0f, 0.0f}) {
  if (!j.is_array() || j.size() < 2 || !j[0].is_number() || !j[1].is_number()) return def;
  return {j[0].get<float>(), j[1].get<float>()};
}

Json Vec2Json(glm::vec2 v) { return Json::array({NumberJson(v.x), NumberJson(v.y)}); }

// Writes a number only when it differs from the stored one, so untouched values keep their text
// ("-19.0" stays "-19.0").
bool SetNumber(Json& obj, const char* key, float value) {
  auto it = obj.find(key);
  if (it != obj.end() && it->is_number() && it->get<float>() == value) return false;
  obj[key] = NumberJson(value);
  return true;
}

bool SetVec2(Json& obj, const char* key, glm::vec2 v) {
  auto it = obj.find(key);
  if (it != obj.end() && it->is_array() && it->size() >= 2 && Vec2Of(*it) == v) return false;
  if (it != obj.end() && it->is_array() && it->size() >= 2) {
    (*it)[0] = NumberJson(v.x);
    (*it)[1] = NumberJson(v.y);
  } else {
    obj[key] = Vec2Json(v);
  }
  return true;
}

Json* ComponentOf(Json& node, const std::string& type) {
  auto it = node.find("components");
  if (it == node.end() || !it->is_array()) return nullptr;
  for (Json& c : *it)
    if (c.is_object() && StringAt(c, "type") == type) return &c;
  return nullptr;
}
const Json* ComponentOf(const Json& node, const std::string& type) {
  return ComponentOf(const_cast<Json&>(node), type);
}

Json& FieldsOf(Json& component) {
  Json& f = component["fields"];
  if (!f.is_object()) f = Json::object();
  return f;
}

Json* ChildNamed(Json& node, const std::string& name) {
  auto it = node.find("children");
  if (it == node.end() || !it->is_array()) return nullptr;
  for (Json& c : *it)
    if (c.is_object() && StringAt(c, "name") == name) return &c;
  return nullptr;
}

// Object path from the template root ("Pins/Pin1"; "." is the root).
Json* AtPath(Json& root, const std::string& path) {
  if (path.empty()) return nullptr;
  if (path == ".") return &root;
  Json* at = &root;
  size_t start = 0;
  while (start <= path.size()) {
    const size_t slash = path.find('/', start);
    const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    at = ChildNamed(*at, part);
    if (!at) return nullptr;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return at;
}

Json& ChildrenOf(Json& node) {
  Json& c = node["children"];
  if (!c.is_array()) c = Json::array();
  return c;
}

std::string NameOf(const Json& node) { return node.is_object() ? StringAt(node, "name") : std::string(); }

bool IsPositive(float v) { return std::isfinite(v) && v > 0.0f; }

// Rewrites every reference (a string field value) naming `from` or an object below it.
void RewritePaths(Json& value, const std::string& from, const std::string& to) {
  if (value.is_string()) {
    const std::string& s = value.get_ref<const std::string&>();
    if (s == from)
      value = to;
    else if (s.size() > from.size() && s.compare(0, from.size(), from) == 0 && s[from.size()] == '/')
      value = to + s.substr(from.size());
  } else if (value.is_array() || value.is_object()) {
    for (Json& v : value) RewritePaths(v, from, to);
  }
}

void RewriteFieldPaths(Json& node, const std::string& from, const std::string& to) {
  if (auto it = node.find("components"); it != node.end() && it->is_array())
    for (Json& c : *it)
      if (c.is_object())
        if (auto f = c.find("fields"); f != c.end()) RewritePaths(*f, from, to);
  if (auto it = node.find("children"); it != node.end() && it->is_array())
    for (Json& c : *it)
      if (c.is_object()) RewriteFieldPaths(c, from, to);
}

// Base + the next number after the highest used (Pin7 after Pin6): a deleted pin's name is not
// handed out again while higher ones exist, so a solution naming it does not silently come back.
std::string FreshName(const std::string& base, const std::vector<std::string>& taken) {
  int highest = 0;
  for (const std::string& n : taken) {
    if (n == base) highest = std::max(highest, 1);
    if (n.size() <= base.size() || n.compare(0, base.size(), base) != 0) continue;
    const std::string digits = n.substr(base.size());
    if (digits.size() > 6 || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
      continue;
    highest = std::max(highest, std::stoi(digits));
  }
  std::string name = base + std::to_string(highest + 1);
  while (std::find(taken.begin(), taken.end(), name) != taken.end()) name += "_";
  return name;
}

void SetPosition(Json& node, glm::vec2 p, float z) {
  auto it = node.find("position");
  if (it != node.end() && it->is_array() && it->size() >= 2) {
    (*it)[0] = NumberJson(p.x);
    (*it)[1] = NumberJson(p.y);
  } else {
    node["position"] = Json::array({NumberJson(p.x), NumberJson(p.y), NumberJson(z)});
  }
}

glm::vec2 PositionOf(const Json& node) {
  auto it = node.find("position");
  return it == node.end() ? glm::vec2(0.0f) : Vec2Of(*it);
}

// Keys of an object node in the order the stage files write them; new keys go to their place.
void PlaceKey(Json& node, const std::string& key, Json value) {
  static const std::array<const char*, 9> kOrder = {"name",     "tag",   "layer",      "active",  "position",
                                                    "rotation", "scale", "components", "children"};
  if (node.contains(key)) {
    node[key] = std::move(value);
    return;
  }
  const auto rank = [&](const std::string& k) {
    for (size_t i = 0; i < kOrder.size(); ++i)
      if (k == kOrder[i]) return static_cast<int>(i);
    return static_cast<int>(kOrder.size());
  };
  Json out = Json::object();
  bool placed = false;
  for (auto it = node.begin(); it != node.end(); ++it) {
    if (!placed && rank(it.key()) > rank(key)) {
      out[key] = value;
      placed = true;
    }
    out[it.key()] = std::move(it.value());
  }
  if (!placed) out[key] = std::move(value);
  node = std::move(out);
}

}  // namespace

const char* StageItemKindName(StageItemKind kind) { return kKindNames[static_cast<size_t>(kind)]; }
const char* SceneryShapeName(SceneryShape shape) { return kShapeNames[static_cast<size_t>(shape)]; }

bool IsPlainStageName(const std::string& name) {
  if (name.empty() || name.size() > 64) return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
  });
}

// ---------------------------------------------------------------------------------------------
struct StageDocument::Impl {
  Json root;

  Json* Controller() { return ComponentOf(root, kController); }
  const Json* Controller() const { return ComponentOf(root, kController); }

  std::string ControllerPath(const char* field, const char* def) const {
    const Json* c = Controller();
    if (!c) return def;
    auto f = c->find("fields");
    if (f == c->end() || !f->is_object()) return def;
    auto it = f->find(field);
    if (it == f->end()) return def;
    return it->is_string() ? it->get<std::string>() : std::string();
  }
  std::string StartPath() const { return ControllerPath("playerStartPointTr", "PlayerStartPoint"); }
  std::string PinsPath() const { return ControllerPath("pinsTr", "Pins"); }
  std::string GimmicksPath() const { return ControllerPath("gimmicksTr", "Gimmicks"); }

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

  Json& EnsureGroup(const char* field, const char* def) {
    std::string path = ControllerPath(field, def);
    if (path.empty()) path = def;
    if (Json* g = At(path)) return *g;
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
    if (Json* c = Controller()) FieldsOf(*c)[field] = path;
    return ChildrenOf(*parent).back();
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

// ---------------------------------------------------------------------------------------------
StageDocument::StageDocument() : impl_(std::make_unique<Impl>()) {}
StageDocument::StageDocument(const StageDocument& o)
    : impl_(std::make_unique<Impl>(*o.impl_)), master_(o.master_), loadedName_(o.loadedName_), revision_(o.revision_) {}
StageDocument& StageDocument::operator=(const StageDocument& o) {
  if (this != &o) {
    impl_ = std::make_unique<Impl>(*o.impl_);
    master_ = o.master_;
    loadedName_ = o.loadedName_;
    revision_ = o.revision_;
  }
  return *this;
}
StageDocument::StageDocument(StageDocument&&) noexcept = default;
StageDocument& StageDocument::operator=(StageDocument&&) noexcept = default;
StageDocument::~StageDocument() = default;

bool StageDocument::operator==(const StageDocument& o) const {
  return impl_->root == o.impl_->root && master_.StageNo() == o.master_.StageNo() &&
         master_.ResourceName() == o.master_.ResourceName() && master_.Comment() == o.master_.Comment() &&
         master_.IsRandom() == o.master_.IsRandom();
}

bool StageDocument::Changed() {
  ++revision_;
  return true;
}

StageDocument StageDocument::New(const std::string& resourceName, int32_t stageNo) {
  StageDocument d;
  d.master_ = StageMaster::Param(stageNo, resourceName, "", false);
  Json controller = {{"type", kController},
                     {"fields",
                      {{"playerStartPointTr", "PlayerStartPoint"},
                       {"pinsTr", "Pins"},
                       {"gimmicksTr", "Gimmicks"},
                       {"maxRopeLength", 20},
                       {"maxRopeLengthAtOnce", 9},
                       {"charaMass", 0.5},
                       {"ropeStrengthAsset", Json::array({Json{{"lengthThreshold", 0}, {"strength", 100}}})}}}};
  Json scenery = {{"type", kScenery},
                  {"fields",
                   {{"pieces", Json::array({Json{{"name", "Ground1"},
                                                 {"kind", "ground"},
                                                 {"position", Json::array({0, -8})},
                                                 {"size", Json::array({44, 10})}}})}}}};
  Json goal = editor_detail::GoalPrototype();
  SetPosition(goal, {12.5f, -3.0f}, 0.0f);
  d.impl_->root =
      Json{{"name", resourceName},
           {"position", Json::array({0, 0, 0})},
           {"components", Json::array({controller, scenery})},
           {"children", Json::array({Json{{"name", "PlayerStartPoint"}, {"position", Json::array({-11, -2.08, 0})}},
                                     Json{{"name", "Pins"}}, Json{{"name", "Gimmicks"}}, goal})}};
  return d;
}

std::optional<StageDocument> StageDocument::FromText(const std::string& templateText, const StageMaster::Param& entry,
                                                     std::string* error) {
  std::optional<Json> j = editor_detail::ParseJson(templateText, error);
  if (!j) return std::nullopt;
  if (!j->is_object()) {
    if (error) *error = "the stage template is not a JSON object";
    return std::nullopt;
  }
  StageDocument d;
  d.impl_->root = std::move(*j);
  d.master_ = entry;
  return d;
}

std::optional<StageDocument> StageDocument::Load(const std::filesystem::path& contentDir,
                                                 const std::string& resourceName, std::string* error) {
  if (!IsPlainStageName(resourceName)) {
    if (error) *error = "a stage name is 1 to 64 letters, digits, '_' or '-'";
    return std::nullopt;
  }
  const std::filesystem::path file = contentDir / "addressables" / "Stage" / (resourceName + ".json");
  std::optional<std::string> text = editor_detail::ReadText(file, error);
  if (!text) return std::nullopt;
  StageMaster::Param entry(0, resourceName, "", false);
  std::string ignored;
  if (std::optional<std::string> m =
          editor_detail::ReadText(contentDir / "resources" / "MasterDataManager.json", &ignored))
    if (std::optional<Json> mj = editor_detail::ParseJson(*m, &ignored)) {
      const Json* mdm = ComponentOf(*mj, "Vorn.MasterDataManager");
      if (mdm && mdm->contains("fields")) {
        const Json& params = Member(Member(Member(*mdm, "fields"), "stageMaster"), "param");
        if (params.is_array())
          for (const Json& p : params)
            if (p.is_object() && StringAt(p, "resourceName") == resourceName) {
              entry = StageMaster::Param(static_cast<int32_t>(IntAt(p, "stageNo", 0)), resourceName,
                                         StringAt(p, "comment"), BoolAt(p, "isRandom", false));
              break;
            }
      }
    }
  std::optional<StageDocument> d = FromText(*text, entry, error);
  if (d)
    d->loadedName_ = resourceName;
  else if (error)
    *error = file.string() + ": " + *error;
  return d;
}

// ---- reading ----------------------------------------------------------------------------------
StageNumbers StageDocument::Numbers() const {
  StageNumbers n;
  const Json* c = impl_->Controller();
  if (!c) return n;
  const Json& f = Member(*c, "fields");
  n.maxRopeLength = NumberOr(f, "maxRopeLength", n.maxRopeLength);
  n.maxRopeLengthAtOnce = NumberOr(f, "maxRopeLengthAtOnce", n.maxRopeLengthAtOnce);
  n.charaMass = NumberOr(f, "charaMass", n.charaMass);
  if (auto it = f.find("ropeStrengthAsset"); it != f.end() && it->is_array())
    for (const Json& row : *it)
      n.ropeStrength.push_back({NumberOr(row, "lengthThreshold", 0.0f), NumberOr(row, "strength", 0.0f)});
  return n;
}

std::vector<StageItem> StageDocument::Items() const {
  std::vector<StageItem> out;
  for (StageItemKind k : {StageItemKind::StartPoint, StageItemKind::Goal, StageItemKind::Pin, StageItemKind::IronBall,
                          StageItemKind::Scenery})
    for (StageItem& i : ItemsOf(k)) out.push_back(std::move(i));
  return out;
}

std::vector<StageItem> StageDocument::ItemsOf(StageItemKind kind) const {
  Impl& im = *impl_;
  std::vector<StageItem> out;
  switch (kind) {
    case StageItemKind::StartPoint:
      if (Json* n = im.At(im.StartPath())) out.push_back(im.ReadObject({kind, NameOf(*n)}, *n));
      break;
    case StageItemKind::Goal:
      if (Json* n = im.GoalNode()) out.push_back(im.ReadObject({kind, NameOf(*n)}, *n));
      break;
    case StageItemKind::Pin:
    case StageItemKind::IronBall: {
      const bool pin = kind == StageItemKind::Pin;
      for (auto& [n, p] : im.Members(pin ? im.PinsPath() : im.GimmicksPath(), pin ? kPin : kIronBall))
        out.push_back(im.ReadObject({kind, NameOf(*n)}, *n));
      break;
    }
    case StageItemKind::Scenery:
      if (Json* ps = im.Pieces())
        for (size_t i = 0; i < ps->size(); ++i)
          if ((*ps)[i].is_object()) out.push_back(Impl::ReadPiece((*ps)[i], i));
      break;
  }
  return out;
}

std::optional<StageItem> StageDocument::Item(const StageItemRef& ref) const {
  for (StageItem& i : ItemsOf(ref.kind))
    if (i.ref.name == ref.name) return std::move(i);
  return std::nullopt;
}

std::vector<SolutionRope> StageDocument::Solution() const {
  std::vector<SolutionRope> out;
  const Json* s = ComponentOf(impl_->root, kSolution);
  if (!s) return out;
  const Json& ropes = Member(Member(*s, "fields"), "ropes");
  if (!ropes.is_array()) return out;
  for (const Json& r : ropes)
    if (r.is_array() && r.size() == 2 && r[0].is_string() && r[1].is_string())
      out.push_back({r[0].get<std::string>(), r[1].get<std::string>()});
  return out;
}

std::vector<size_t> StageDocument::BrokenSolutionRopes() const {
  std::set<std::string> pins;
  for (const StageItem& p : ItemsOf(StageItemKind::Pin)) pins.insert(p.ref.name);
  std::vector<size_t> out;
  const std::vector<SolutionRope> ropes = Solution();
  for (size_t i = 0; i < ropes.size(); ++i)
    if (!pins.count(ropes[i].from) || !pins.count(ropes[i].to) || ropes[i].from == ropes[i].to) out.push_back(i);
  return out;
}

std::vector<StageItemField> StageDocument::Fields(const StageItemRef& ref) const {
  std::vector<StageItemField> out;
  Json* n = impl_->Node(ref);
  if (!n) return out;
  if (auto it = n->find("components"); it != n->end() && it->is_array())
    for (const Json& c : *it) {
      if (!c.is_object()) continue;
      const std::string type = StringAt(c, "type");
      if (auto f = c.find("fields"); f != c.end() && f->is_object())
        for (auto fi = f->begin(); fi != f->end(); ++fi) out.push_back({type, fi.key(), fi.value().dump()});
    }
  return out;
}

std::string StageDocument::TemplateText() const { return editor_detail::FormatJson(impl_->root); }

std::shared_ptr<const engine::Template> StageDocument::MakeTemplate() const {
  // The engine's object model sorts keys; children are lists, so the tree reads the same.
  return engine::Template::FromJson(nlohmann::json::parse(impl_->root.dump()),
                                    "Stage/" + master_.ResourceName() + " (editor)");
}

// ---- edits ------------------------------------------------------------------------------------
std::optional<StageItemRef> StageDocument::AddPin(glm::vec2 position) {
  Impl& im = *impl_;
  Json& group = im.EnsureGroup("pinsTr", "Pins");
  const std::string name = FreshName("Pin", im.NamesOf(StageItemKind::Pin));
  Json pin = editor_detail::PinPrototype();
  pin["name"] = name;
  SetPosition(pin, position, -0.5f);
  ChildrenOf(group).push_back(std::move(pin));
  Changed();
  return StageItemRef{StageItemKind::Pin, name};
}

std::optional<StageItemRef> StageDocument::AddIronBall(glm::vec2 position) {
  Impl& im = *impl_;
  im.EnsureGroup("gimmicksTr", "Gimmicks");
  const std::string groupPath = im.GimmicksPath();
  Json* group = im.At(groupPath);
  if (!group) return std::nullopt;
  const std::string name = FreshName("IronBall", im.NamesOf(StageItemKind::IronBall));
  Json ball = editor_detail::IronBallPrototype();
  ball["name"] = name;
  RewriteFieldPaths(ball, "Gimmicks/IronBall", groupPath + "/" + name);
  SetPosition(ball, position, 0.0f);
  ChildrenOf(*group).push_back(std::move(ball));
  Changed();
  return StageItemRef{StageItemKind::IronBall, name};
}

std::optional<StageItemRef> StageDocument::AddScenery(SceneryShape shape, glm::vec2 position) {
  Impl& im = *impl_;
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
  if (path.empty() || path.find('/') != std::string::npos || im.At(path)) path = "PlayerStartPoint";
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
    f["playerStartPointTr"] = path;
  }
  Changed();
  return StageItemRef{StageItemKind::StartPoint, path};
}

std::optional<StageItemRef> StageDocument::AddGoal(glm::vec2 position) {
  Impl& im = *impl_;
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
    Json copy = *piece;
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
  Json* n = im.Node(ref, &path);
  if (!n) return std::nullopt;
  const std::string groupPath = ref.kind == StageItemKind::Pin ? im.PinsPath() : im.GimmicksPath();
  std::string base = ref.name;
  while (!base.empty() && base.back() >= '0' && base.back() <= '9') base.pop_back();
  if (base.empty()) base = ref.kind == StageItemKind::Pin ? "Pin" : "IronBall";
  const std::string name = FreshName(base, im.NamesOf(ref.kind));
  Json copy = *n;
  copy["name"] = name;
  RewriteFieldPaths(copy, path, groupPath + "/" + name);
  SetPosition(copy, PositionOf(copy) + offset, 0.0f);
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
        return Changed();
      }
    return false;
  }
  std::string path;
  Json* n = im.Node(ref, &path);
  if (!n) return false;
  const size_t slash = path.rfind('/');
  Json* parent = slash == std::string::npos ? &im.root : im.At(path.substr(0, slash));
  if (!parent) return false;
  Json& kids = ChildrenOf(*parent);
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
  if (!std::isfinite(position.x) || !std::isfinite(position.y)) return false;
  Impl& im = *impl_;
  if (ref.kind == StageItemKind::Scenery) {
    Json* piece = im.Piece(ref.name);
    if (!piece) return false;
    return SetVec2(*piece, "position", position) && Changed();
  }
  Json* n = im.Node(ref);
  if (!n) return false;
  if (PositionOf(*n) == position && n->contains("position")) return false;
  SetPosition(*n, position, ref.kind == StageItemKind::Pin ? -0.5f : 0.0f);
  return Changed();
}

bool StageDocument::Rename(const StageItemRef& ref, const std::string& newName) {
  Impl& im = *impl_;
  if (!IsPlainStageName(newName) || newName == ref.name) return false;
  const std::vector<std::string> taken = im.NamesOf(ref.kind);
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
  const std::string newPath = slash == std::string::npos ? newName : path.substr(0, slash + 1) + newName;
  if (slash == std::string::npos && ChildNamed(im.root, newName)) return false;
  (*n)["name"] = newName;
  RewriteFieldPaths(im.root, path, newPath);
  return Changed();
}

bool StageDocument::SetPinRadius(const StageItemRef& ref, float radius) {
  if (ref.kind != StageItemKind::Pin || !IsPositive(radius)) return false;
  Json* n = impl_->Node(ref);
  Json* c = n ? ComponentOf(*n, "CircleCollider") : nullptr;
  if (!c) return false;
  return SetNumber(FieldsOf(*c), "radius", radius) && Changed();
}

bool StageDocument::SetSize(const StageItemRef& ref, glm::vec2 size) {
  if (!IsPositive(size.x) || !IsPositive(size.y)) return false;
  if (ref.kind == StageItemKind::Scenery) {
    Json* piece = impl_->Piece(ref.name);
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
  bool changed = SetNumber(FieldsOf(*c), "mass", mass);
  // The body is given the controller's mass when the stage is prepared; keep both the same.
  if (Json* b = ComponentOf(*n, "Body")) changed = SetNumber(FieldsOf(*b), "mass", mass) || changed;
  return changed && Changed();
}

bool StageDocument::SetFacingRight(const StageItemRef& ref, bool right) {
  if (ref.kind != StageItemKind::StartPoint) return false;
  Json* n = impl_->Node(ref);
  if (!n) return false;
  if (impl_->ReadObject(ref, *n).facingRight == right) return false;
  if (right)
    n->erase("rotation");
  else
    PlaceKey(*n, "rotation", Json::array({0, 180, 0}));
  return Changed();
}

bool StageDocument::SetSceneryShape(const StageItemRef& ref, SceneryShape shape) {
  if (ref.kind != StageItemKind::Scenery || shape == SceneryShape::Slope) return false;
  Json* piece = impl_->Piece(ref.name);
  if (!piece || StringAt(*piece, "kind") == "slope") return false;
  if (StringAt(*piece, "kind") == SceneryShapeName(shape)) return false;
  (*piece)["kind"] = SceneryShapeName(shape);
  return Changed();
}

namespace {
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
  if ((*pts)[index].is_array() && (*pts)[index].size() == 2 && Vec2Of((*pts)[index]) == point) return false;
  (*pts)[index] = Vec2Json(point);
  return Changed();
}

bool StageDocument::AddPoint(const StageItemRef& ref, size_t index, glm::vec2 point) {
  if (ref.kind != StageItemKind::Scenery || !std::isfinite(point.x) || !std::isfinite(point.y)) return false;
  Json* pts = SlopePoints(impl_->Piece(ref.name));
  if (!pts || index > pts->size() || pts->size() >= kMaxSlopePoints) return false;
  pts->insert(pts->begin() + static_cast<std::ptrdiff_t>(index), Vec2Json(point));
  return Changed();
}

bool StageDocument::RemovePoint(const StageItemRef& ref, size_t index) {
  if (ref.kind != StageItemKind::Scenery) return false;
  Json* pts = SlopePoints(impl_->Piece(ref.name));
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
  std::optional<Json> v = editor_detail::ParseJson(json, &error);
  if (!v) return false;
  Json& f = FieldsOf(*c);
  if (f.contains(field) && f[field] == *v) return false;
  f[field] = std::move(*v);
  return Changed();
}

bool StageDocument::SetNumbers(const StageNumbers& numbers) {
  if (!IsPositive(numbers.maxRopeLength) || !IsPositive(numbers.maxRopeLengthAtOnce) || !IsPositive(numbers.charaMass))
    return false;
  for (const RopeStrengthRow& r : numbers.ropeStrength)
    if (!std::isfinite(r.lengthThreshold) || !std::isfinite(r.strength)) return false;
  Json* c = impl_->Controller();
  if (!c) return false;
  Json& f = FieldsOf(*c);
  bool changed = SetNumber(f, "maxRopeLength", numbers.maxRopeLength);
  changed = SetNumber(f, "maxRopeLengthAtOnce", numbers.maxRopeLengthAtOnce) || changed;
  changed = SetNumber(f, "charaMass", numbers.charaMass) || changed;
  Json& rows = f["ropeStrengthAsset"];
  if (!rows.is_array()) {
    rows = Json::array();
    changed = true;
  }
  if (rows.size() > numbers.ropeStrength.size()) {
    rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(numbers.ropeStrength.size()), rows.end());
    changed = true;
  }
  for (size_t i = 0; i < numbers.ropeStrength.size(); ++i) {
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
  master_ = StageMaster::Param(entry.StageNo(), entry.ResourceName(), entry.Comment(), entry.IsRandom());
  return Changed();
}

bool StageDocument::SetSolution(const std::vector<SolutionRope>& ropes) {
  if (ropes == Solution() && (ropes.empty() == !ComponentOf(impl_->root, kSolution))) return false;
  Json& comps = impl_->root["components"];
  if (!comps.is_array()) comps = Json::array();
  if (ropes.empty()) {
    for (auto it = comps.begin(); it != comps.end(); ++it)
      if (it->is_object() && StringAt(*it, "type") == kSolution) {
        comps.erase(it);
        break;
      }
    return Changed();
  }
  Json list = Json::array();
  for (const SolutionRope& r : ropes) list.push_back(Json::array({r.from, r.to}));
  if (Json* s = ComponentOf(impl_->root, kSolution))
    FieldsOf(*s)["ropes"] = std::move(list);
  else
    comps.push_back(Json{{"type", kSolution}, {"fields", {{"ropes", std::move(list)}}}});
  return Changed();
}

}  // namespace Vorn
