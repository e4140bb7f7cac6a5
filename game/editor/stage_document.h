// A stage being edited: its template (every object, component and field, kept as authored) and
// its stage master entry, with typed reads and edits of what the editor changes.
#pragma once

#include <filesystem>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/editor/stage_item.h"
#include "game/stage/stage_master.h"
#include "game/stage/stage_name.h"

namespace engine {
class Template;
}

namespace Vorn {

/// The document: a stage template held as JSON in its authored key order, plus the stage's master
/// entry. Components, fields and objects it does not know are kept untouched. Every edit returns
/// false (and changes nothing) when its item is missing or its value is unusable, and raises
/// Revision() when it changed something. A value type: copies are independent (undo keeps copies).
/// Pure data: no engine state is touched. Main thread only by convention.
class StageDocument {
 public:
  /// A new stage named resourceName: the stage root with its numbers, a ground, the start
  /// point, an empty pin group, an empty gimmick group and the goal with its partner. Its
  /// master entry is {stageNo, resourceName, "", false} and it has no loaded name.
  static StageDocument New(const std::string& resourceName, int32_t stageNo);
  /// Reads <contentDir>/addressables/Stage/<resourceName>.json and its entry of
  /// <contentDir>/resources/MasterDataManager.json. Nullopt with *error set when the name is not a
  /// plain name (letters, digits, '_', '-'), the file cannot be read or parsed, or its root is not
  /// an object. A stage without a master entry gets {0, resourceName, "", false}.
  static std::optional<StageDocument> Load(const std::filesystem::path& contentDir, const std::string& resourceName,
                                           std::string* error);
  /// Like Load, with the master entry already read (entry.ResourceName() names the stage): the
  /// master is not read again, so loading the stages of an N-entry master costs N reads, not N².
  static std::optional<StageDocument> Load(const std::filesystem::path& contentDir, const StageMaster::Param& entry,
                                           std::string* error);
  /// The entries of <contentDir>/resources/MasterDataManager.json in their order; none when it
  /// cannot be read or has no stage master.
  static std::vector<StageMaster::Param> ReadMaster(const std::filesystem::path& contentDir);
  /// A document from template text and a master entry (no loaded name); nullopt with *error when
  /// the text is not a JSON object.
  static std::optional<StageDocument> FromText(const std::string& templateText, const StageMaster::Param& entry,
                                               std::string* error);

  StageDocument(const StageDocument& other);
  StageDocument& operator=(const StageDocument& other);
  StageDocument(StageDocument&&) noexcept;
  StageDocument& operator=(StageDocument&&) noexcept;
  ~StageDocument();

  /// Same template (structure and values) and same master entry.
  bool operator==(const StageDocument& other) const;

  // ---- reading ----
  /// Counts edits that changed the document; rises on undo and redo too (a view may cache by it).
  uint64_t Revision() const { return revision_; }
  /// Used by the history so that the revision keeps rising across undo and redo.
  void SetRevision(uint64_t revision) { revision_ = revision; }
  /// The resource name the document was loaded from ("" for a new document); saving replaces
  /// the master entry of that name.
  const std::string& LoadedName() const { return loadedName_; }
  void SetLoadedName(std::string name) { loadedName_ = std::move(name); }
  /// The master entry (the resource name in it names the file saving writes).
  const StageMaster::Param& Master() const { return master_; }
  /// The stage's numbers; absent fields read as Vorn.StageController's defaults.
  StageNumbers Numbers() const;
  /// Every item: start point, goal, pins (child order), iron balls, scenery pieces. Pins come in
  /// the order the game numbers them: the pin with id i (PinController::Id) is ItemsOf(Pin)[i - 1].
  std::vector<StageItem> Items() const;
  std::vector<StageItem> ItemsOf(StageItemKind kind) const;
  std::optional<StageItem> Item(const StageItemRef& ref) const;
  bool Has(const StageItemRef& ref) const { return Item(ref).has_value(); }
  /// The recorded solution, in laying order (empty when there is none).
  std::vector<SolutionRope> Solution() const;
  /// Ropes laid in play, as (start pin id, end pin id) pairs (StageManager's tightened ropes),
  /// turned into pin names by the game's numbering; nullopt when an id names no pin.
  std::optional<std::vector<SolutionRope>> SolutionFromPinIds(
      const std::vector<std::pair<int32_t, int32_t>>& ids) const;
  /// Indices of solution ropes naming a pin the stage does not have (after a rename or delete).
  std::vector<size_t> BrokenSolutionRopes() const;
  bool IsSolutionBroken() const { return !BrokenSolutionRopes().empty(); }
  /// Every field of every component of an item's object (empty for scenery pieces and missing items).
  std::vector<StageItemField> Fields(const StageItemRef& ref) const;
  /// The template as the saved file's text (see stage_json_format.h); deterministic.
  std::string TemplateText() const;
  /// The template as the engine reads it, to play it (StageManager::SetStageTemplate) or check it.
  std::shared_ptr<const engine::Template> MakeTemplate() const;

  // ---- edits ----
  /// Adds an item at position with a fresh name (Pin7 after the highest PinN; IronBall2; Ledge3;
  /// Slope1 ...), its components cloned from the game's standard ones. Start point and goal only
  /// when missing. Returns the new item's ref; nullopt when not added.
  std::optional<StageItemRef> AddPin(glm::vec2 position);
  std::optional<StageItemRef> AddIronBall(glm::vec2 position);
  /// A box piece of size 4 x 1 (ground 10 x 4, wall 1 x 4), or a slope: a right triangle 4 wide
  /// and 2 high rising to the right.
  std::optional<StageItemRef> AddScenery(SceneryShape shape, glm::vec2 position);
  std::optional<StageItemRef> AddStartPoint(glm::vec2 position);
  std::optional<StageItemRef> AddGoal(glm::vec2 position);
  /// A copy of a pin, iron ball or scenery piece (with all its components and children), offset
  /// by `offset`, freshly named (Pin3 -> the next free PinN). The start point and goal are single:
  /// nullopt.
  std::optional<StageItemRef> Duplicate(const StageItemRef& ref, glm::vec2 offset = {1.0f, 0.0f});
  /// Removes the item. A recorded solution naming a deleted pin is left as it is (and reads broken).
  bool Delete(const StageItemRef& ref);
  /// Sets the item's local x, y (z kept).
  bool Move(const StageItemRef& ref, glm::vec2 position);
  /// Renames the item (unique within its kind, a plain name); object paths that named it follow.
  /// A recorded solution keeps the old pin name (and reads broken).
  bool Rename(const StageItemRef& ref, const std::string& newName);
  /// Pin: its circle collider's radius (> 0).
  bool SetPinRadius(const StageItemRef& ref, float radius);
  /// Pin with a box collider or box scenery piece: its size (both sides > 0).
  bool SetSize(const StageItemRef& ref, glm::vec2 size);
  /// Iron ball: its mass (> 0), on the controller and its body.
  bool SetMass(const StageItemRef& ref, float mass);
  /// Start point: which way the character walks.
  bool SetFacingRight(const StageItemRef& ref, bool right);
  /// Scenery: its shape among the boxes (ground, ledge, wall); a slope stays a slope.
  bool SetSceneryShape(const StageItemRef& ref, SceneryShape shape);
  /// Slope points, relative to the piece's position. Index out of range fails; removing keeps
  /// at least 3 points, adding at most 8 (inserted before index; index == count appends).
  bool MovePoint(const StageItemRef& ref, size_t index, glm::vec2 point);
  bool AddPoint(const StageItemRef& ref, size_t index, glm::vec2 point);
  bool RemovePoint(const StageItemRef& ref, size_t index);
  /// Sets one field of the first component of that type on the item's object to a JSON value
  /// (text); false when the text is not JSON or the object or component is missing.
  bool SetFieldJson(const StageItemRef& ref, const std::string& componentType, const std::string& field,
                    const std::string& json);
  /// The stage's numbers (each written only when it differs, so untouched values keep their text).
  bool SetNumbers(const StageNumbers& numbers);
  /// The master entry (stage number, resource name, comment, random flag). A new resource name
  /// also renames the template's root when it carried the old one.
  bool SetMaster(const StageMaster::Param& entry);
  /// Replaces the recorded solution (an empty list removes it).
  bool SetSolution(const std::vector<SolutionRope>& ropes);

 private:
  struct Impl;
  StageDocument();
  bool Changed();

  std::unique_ptr<Impl> impl_;
  StageMaster::Param master_;
  std::string loadedName_;
  uint64_t revision_ = 0;
};


}  // namespace Vorn
