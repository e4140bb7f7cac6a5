// Internal: turns scene and template JSON nodes into live objects, reporting authoring errors.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Scene;
class Transform;

struct BuildOptions {
  std::string source;            ///< file name for messages
  bool templateRooted = false;   ///< paths are relative to the single root ("" is the root)
  bool rootPoseIsWorld = false;  ///< a template root's pose is a world pose, kept under its parent
};

/// Deepest object nesting built from data, counted from the scene root (a root object is level 1).
/// Deeper objects are skipped with an error line; content/README.md documents it.
inline constexpr int kMaxObjectDepth = 100;
/// Deepest nesting of lists and objects inside one component's "fields" (the object is level 1).
inline constexpr int kMaxFieldDepth = 32;

/// Builds nodes as children of parent (or roots of scene when parent is null). Errors are logged
/// with the source name; a bad node is skipped with its subtree. Returns the built top objects.
std::vector<GameObject*> BuildObjects(const std::vector<const nlohmann::json*>& nodes, Scene& scene, Transform* parent,
                                      const BuildOptions& options);

}  // namespace engine
