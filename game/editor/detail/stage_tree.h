// The tree walks over a stage template's ordered JSON that the document's reads and edits share.
#pragma once

#include <array>
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/enum_text.h"
#include "game/editor/detail/stage_json.h"
#include "game/editor/stage_item.h"

namespace Vorn::editor_detail {

inline constexpr const char* kController = "Vorn.StageController";
inline constexpr const char* kScenery = "Vorn.StageScenery";
inline constexpr const char* kSolution = "Vorn.StageSolution";
inline constexpr const char* kPin = "Vorn.PinController";
inline constexpr const char* kIronBall = "Vorn.IronBallGimmickController";
inline constexpr const char* kGoal = "Vorn.GoalController";
inline constexpr size_t kMaxSlopePoints = 8;
inline constexpr auto kKindNames = engine::MakeEnumText<StageItemKind>({
    {StageItemKind::Pin, "pin"},
    {StageItemKind::StartPoint, "startPoint"},
    {StageItemKind::Goal, "goal"},
    {StageItemKind::IronBall, "ironBall"},
    {StageItemKind::Scenery, "scenery"},
});
inline constexpr auto kShapeNames = engine::MakeEnumText<SceneryShape>({
    {SceneryShape::Ground, "ground"},
    {SceneryShape::Ledge, "ledge"},
    {SceneryShape::Wall, "wall"},
    {SceneryShape::Slope, "slope"},
});

std::optional<SceneryShape> ShapeFromName(const std::string& s);
float NumberOr(const Json& j, const char* key, float def);
glm::vec2 Vec2Of(const Json& j, glm::vec2 def = {0.0f, 0.0f});
Json Vec2Json(glm::vec2 v);
// Writes a number only when it differs from the stored one, so untouched values keep their text
// ("-19.0" stays "-19.0").
bool SetNumber(Json& obj, const char* key, float value);
bool SetVec2(Json& obj, const char* key, glm::vec2 v);
Json* ComponentOf(Json& node, const std::string& type);
const Json* ComponentOf(const Json& node, const std::string& type);
Json& FieldsOf(Json& component);
Json* ChildNamed(Json& node, const std::string& name);
// Object path from the template root ("Pins/Pin1"; "." is the root).
Json* AtPath(Json& root, const std::string& path);
Json& ChildrenOf(Json& node);
std::string NameOf(const Json& node);
bool IsPositive(float v);
// Rewrites every reference (a string field value) naming `from` or an object below it.
void RewritePaths(Json& value, const std::string& from, const std::string& to);
void RewriteFieldPaths(Json& node, const std::string& from, const std::string& to);
// Base + the next number after the highest used (Pin7 after Pin6): a deleted pin's name is not
// handed out again while higher ones exist, so a solution naming it does not silently come back.
std::string FreshName(const std::string& base, const std::vector<std::string>& taken);
void SetPosition(Json& node, glm::vec2 p, float z);
glm::vec2 PositionOf(const Json& node);
// Keys of an object node in the order the stage files write them; new keys go to their place.
void PlaceKey(Json& node, const std::string& key, Json value);

}  // namespace Vorn::editor_detail
