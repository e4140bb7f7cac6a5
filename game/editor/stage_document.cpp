// StageDocument: loading and typed reads over the stage template's ordered JSON.
#include "game/editor/stage_document.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include "engine/core/template.h"
#include "game/editor/detail/stage_document_impl.h"
#include "game/editor/detail/stage_prototypes.h"

namespace Vorn {

// The texts are literals, so each view ends in a NUL.
const char* StageItemKindName(StageItemKind kind) { return kKindNames.Text(kind).data(); }
const char* SceneryShapeName(SceneryShape shape) { return kShapeNames.Text(shape).data(); }


// ---------------------------------------------------------------------------------------------
StageDocument::StageDocument() : impl_(std::make_unique<Impl>()) {}
// The JSON sits behind a unique_ptr, so a copy has to clone it; sharing it would let an edit reach
// the undo copies.
StageDocument::StageDocument(const StageDocument& o)
    : impl_(std::make_unique<Impl>(*o.impl_)), master_(o.master_), loadedName_(o.loadedName_), revision_(o.revision_) {}
StageDocument& StageDocument::operator=(const StageDocument& o) {
  if (this != &o) {
    impl_ = std::make_unique<Impl>(*o.impl_);
    master_ = o.master_;
    loadedName_ = o.loadedName_;
    // The revision comes along with the content, so assigning an older copy also brings back its
    // lower number until SetRevision raises it.
    revision_ = o.revision_;
  }
  return *this;
}
// Defaulted here, where Impl is a complete type. A moved-from document has no Impl left and may
// only be assigned to or destroyed.
StageDocument::StageDocument(StageDocument&&) noexcept = default;
StageDocument& StageDocument::operator=(StageDocument&&) noexcept = default;
StageDocument::~StageDocument() = default;

// The loaded name and the revision are left out, so two documents that reached the same content by
// different edits compare equal.
bool StageDocument::operator==(const StageDocument& o) const {
  return impl_->root == o.impl_->root && master_.StageNo() == o.master_.StageNo() &&
         master_.ResourceName() == o.master_.ResourceName() && master_.Comment() == o.master_.Comment() &&
         master_.IsRandom() == o.master_.IsRandom();
}

// The constant true lets an edit raise the revision and report success in one return statement.
bool StageDocument::Changed() {
  ++revision_;
  return true;
}

StageDocument StageDocument::New(const std::string& resourceName, int32_t stageNo) {
  StageDocument d;
  d.master_ = StageMaster::Param(stageNo, resourceName, "", false);
  // The three Tr fields refer to objects by name, so their texts must match the children given to
  // the root below.
  Json controller = {{"type", kController},
                     {"fields",
                      {{"playerStartPointTr", "PlayerStartPoint"},
                       {"pinsTr", "Pins"},
                       {"gimmicksTr", "Gimmicks"},
                       {"maxRopeLength", 20},
                       {"maxRopeLengthAtOnce", 9},
                       {"charaMass", 0.5},
                       {"ropeStrengthAsset", Json::array({Json{{"lengthThreshold", 0}, {"strength", 100}}})}}}};
  // Centred at y -8 and 10 high, the ground has its top at -3, the height the goal is placed at,
  // and it spans x from -22 to 22, which covers both the start at -11 and the goal at 12.5.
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

// Leaves the loaded name empty, since text alone has no file behind it; Load fills it in after a
// successful read.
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

// Read and parse errors are dropped on purpose of the return type: the caller gets an empty list,
// and a stage can still be opened without a master. Rows that are not objects are skipped, and a
// row without a stage number reads as 0.
std::vector<StageMaster::Param> StageDocument::ReadMaster(const std::filesystem::path& contentDir) {
  std::vector<StageMaster::Param> out;
  std::string ignored;
  std::optional<std::string> m = editor_detail::ReadText(contentDir / "resources" / "MasterDataManager.json", &ignored);
  if (!m) return out;
  std::optional<Json> mj = editor_detail::ParseJson(*m, &ignored);
  if (!mj) return out;
  const Json* mdm = ComponentOf(*mj, "Vorn.MasterDataManager");
  if (!mdm || !mdm->contains("fields")) return out;
  const Json& params = Member(Member(Member(*mdm, "fields"), "stageMaster"), "param");
  if (!params.is_array()) return out;
  for (const Json& p : params)
    if (p.is_object())
      out.emplace_back(static_cast<int32_t>(IntAt(p, "stageNo", 0)), StringAt(p, "resourceName"),
                       StringAt(p, "comment"), BoolAt(p, "isRandom", false));
  return out;
}

std::optional<StageDocument> StageDocument::Load(const std::filesystem::path& contentDir,
                                                 const std::string& resourceName, std::string* error) {
  // This entry stands when the master does not list the stage, and also for a name that is not
  // plain; the overload called at the end refuses the latter and sets the error.
  StageMaster::Param entry(0, resourceName, "", false);
  if (IsPlainStageName(resourceName))
    for (const StageMaster::Param& p : ReadMaster(contentDir))
      if (p.ResourceName() == resourceName) {
        entry = p;
        break;
      }
  return Load(contentDir, entry, error);
}

std::optional<StageDocument> StageDocument::Load(const std::filesystem::path& contentDir,
                                                 const StageMaster::Param& entry, std::string* error) {
  const std::string& resourceName = entry.ResourceName();
  // The name becomes part of a path below, so it is checked first; a separator or a dot in it
  // could otherwise lead out of the stage folder.
  if (!IsPlainStageName(resourceName)) {
    if (error) *error = "a stage name is 1 to 64 letters, digits, '_' or '-'";
    return std::nullopt;
  }
  const std::filesystem::path file = contentDir / "addressables" / "Stage" / (resourceName + ".json");
  std::optional<std::string> text = editor_detail::ReadText(file, error);
  if (!text) return std::nullopt;
  // FromText knows nothing of files, so its message gets the path put in front of it here.
  std::optional<StageDocument> d = FromText(*text, entry, error);
  if (d)
    d->loadedName_ = resourceName;
  else if (error)
    *error = file.string() + ": " + *error;
  return d;
}

// ---- reading ----------------------------------------------------------------------------------
StageNumbers StageDocument::Numbers() const {
  // Starts from the struct's defaults and passes each one as the fallback for its own field, so a
  // template without a controller, or without one of the numbers, still gives usable values.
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

// Walks the JSON on each call and returns copies, so the result does not follow later edits, and
// changing it does not change the document.
std::vector<StageItem> StageDocument::ItemsOf(StageItemKind kind) const {
  // The constness of this method does not reach through the unique_ptr, which is what allows the
  // lookups returning Json* here.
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
    // Pins and iron balls differ only in the group they sit in and the component type that marks
    // them, so one loop reads both.
    case StageItemKind::IronBall: {
      const bool pin = kind == StageItemKind::Pin;
      for (auto& [n, p] : im.Members(pin ? im.PinsPath() : im.GimmicksPath(), pin ? kPin : kIronBall))
        out.push_back(im.ReadObject({kind, NameOf(*n)}, *n));
      break;
    }
    case StageItemKind::Scenery:
      // ReadPiece gets the index in the raw array, counting skipped elements: for an object, a
      // number and another object the indices passed are 0 and 2.
      if (Json* ps = im.Pieces())
        for (size_t i = 0; i < ps->size(); ++i)
          if ((*ps)[i].is_object()) out.push_back(Impl::ReadPiece((*ps)[i], i));
      break;
  }
  return out;
}

// Searches by name within the ref's kind only, so a pin and a scenery piece may share a name. If a
// name occurs twice within a kind, the first item is returned.
std::optional<StageItem> StageDocument::Item(const StageItemRef& ref) const {
  for (StageItem& i : ItemsOf(ref.kind))
    if (i.ref.name == ref.name) return std::move(i);
  return std::nullopt;
}

// Entries that are not a pair of strings are dropped, so positions in the result, which
// BrokenSolutionRopes reports, can differ from positions in the JSON array.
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

std::optional<std::vector<SolutionRope>> StageDocument::SolutionFromPinIds(
    const std::vector<std::pair<int32_t, int32_t>>& ids) const {
  const std::vector<StageItem> pins = ItemsOf(StageItemKind::Pin);
  const auto name = [&](int32_t id) -> const std::string* {
    // Ids count from 1: with three pins, id 1 is pins[0] and id 3 is pins[2], while 0 and 4 give
    // null. The lower bound is tested before the cast, so a negative id cannot wrap to a large
    // index.
    return id >= 1 && static_cast<size_t>(id) <= pins.size() ? &pins[static_cast<size_t>(id) - 1].ref.name : nullptr;
  };
  std::vector<SolutionRope> out;
  for (const auto& [a, b] : ids) {
    const std::string* from = name(a);
    const std::string* to = name(b);
    // One unknown id rejects the whole list, so a solution with a rope silently left out is never
    // returned.
    if (!from || !to) return std::nullopt;
    out.push_back({*from, *to});
  }
  return out;
}

// A rope from a pin to itself counts as broken too. With pins Pin1 and Pin2, the ropes Pin1-Pin2,
// Pin2-Pin2 and Pin1-Pin9 give the indices 1 and 2.
std::vector<size_t> StageDocument::BrokenSolutionRopes() const {
  std::set<std::string> pins;
  for (const StageItem& p : ItemsOf(StageItemKind::Pin)) pins.insert(p.ref.name);
  std::vector<size_t> out;
  const std::vector<SolutionRope> ropes = Solution();
  for (size_t i = 0; i < ropes.size(); ++i)
    if (!pins.count(ropes[i].from) || !pins.count(ropes[i].to) || ropes[i].from == ropes[i].to) out.push_back(i);
  return out;
}

// Values are returned as JSON text, so a string keeps its quotes, the form SetFieldJson takes
// back. Two components of the same type both list their fields under that type, with nothing to
// tell them apart.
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

// Going through text converts the ordered JSON to the engine's type and makes a separate snapshot:
// unsaved edits are in it, and later ones do not reach it. The replace handler puts a substitute
// character where a string holds invalid UTF-8, where dump would otherwise throw.
std::shared_ptr<const engine::Template> StageDocument::MakeTemplate() const {
  // The engine's object model sorts keys; children are lists, so the tree reads the same.
  return engine::Template::FromJson(
      nlohmann::json::parse(impl_->root.dump(-1, ' ', false, Json::error_handler_t::replace)),
      "Stage/" + master_.ResourceName() + " (editor)");
}

}  // namespace Vorn
