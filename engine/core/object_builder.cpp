// Two-pass construction of object trees from data: create everything, then read fields (so path
// references can point anywhere in the file), then wake the tree up.
#include "engine/core/detail/object_builder.h"

#include <exception>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/component_registry.h"
#include "engine/core/detail/object_lifecycle.h"
#include "engine/core/field_reader.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world_limits.h"

namespace engine {
namespace {

using json = nlohmann::json;

struct PendingFields {
  GameObject* object;
  Component* component;
  const json* fields;
  std::string context;
  std::vector<GameObject*> resolved;
};

class Builder {
 public:
  Builder(Scene& scene, const BuildOptions& options) : scene_(scene), options_(options) {}

  std::vector<GameObject*> Build(const std::vector<const json*>& nodes, Transform* parent) {
    std::vector<GameObject*> tops;
    int parentDepth = 0;
    for (Transform* t = parent; t; t = t->Parent()) ++parentDepth;
    for (const json* node : nodes) {
      if (GameObject* go = CreateNode(*node, parent, "", options_.templateRooted, parentDepth + 1)) tops.push_back(go);
    }
    ReadAllFields();
    DropFailed(tops);
    for (GameObject* go : tops) ObjectLifecycle::FinishConstruction(*go);
    return tops;
  }

 private:
  void Error(const std::string& msg) { Log::Error(Clipped(options_.source) + ": " + msg); }

  static bool IsNumberArray(const json& v, size_t n) {
    if (!v.is_array() || v.size() != n) return false;
    for (auto& e : v)
      if (!e.is_number()) return false;
    return true;
  }

  // Whether a number, or every number of a list, passes `ok` (read as a double, so values beyond
  // float range are seen as they are written).
  static bool AllOf(const json& v, bool (*ok)(double)) {
    if (v.is_number()) return ok(v.get<double>());
    for (auto& e : v)
      if (!ok(e.get<double>())) return false;
    return true;
  }

  // Whether v nests more than limit levels of lists and objects, found without recursion: JSON's
  // own copies, comparisons and printing recurse, so over-deep values are refused here, once.
  static bool NestsDeeperThan(const json& v, int limit) {
    std::vector<std::pair<const json*, int>> stack{{&v, 1}};
    while (!stack.empty()) {
      auto [at, depth] = stack.back();
      stack.pop_back();
      if (!at->is_structured()) continue;
      if (depth > limit) return true;
      for (const json& child : *at) stack.emplace_back(&child, depth + 1);
    }
    return false;
  }

  // Checks a node's own keys; returns an error text or "".
  std::string CheckNode(const json& node) {
    static const std::set<std::string> known = {"name",     "tag",   "layer",      "active",  "position",
                                                "rotation", "scale", "components", "children"};
    if (!node.is_object()) return "an object entry is not a JSON object";
    if (!node.contains("name") || !node["name"].is_string()) return "an object has no \"name\" string";
    for (auto& [k, v] : node.items())
      if (!known.count(k)) return "unknown key '" + Clipped(k) + "'";
    if (node.contains("tag") && !node["tag"].is_string()) return "\"tag\" must be a string";
    if (node.contains("layer") &&
        (!node["layer"].is_number_integer() || node["layer"].get<int>() < 0 || node["layer"].get<int>() > 31))
      return "\"layer\" must be an integer 0..31";
    if (node.contains("active") && !node["active"].is_boolean()) return "\"active\" must be true or false";
    if (node.contains("position") && !IsNumberArray(node["position"], 3) && !IsNumberArray(node["position"], 2))
      return "\"position\" must be [x, y, z]";
    if (node.contains("position") && !AllOf(node["position"], IsCoordinate))
      return "\"position\" must be within ±" + std::to_string(static_cast<int>(kMaxCoordinate)) + " on each axis";
    if (node.contains("rotation") && !node["rotation"].is_number() && !IsNumberArray(node["rotation"], 3))
      return "\"rotation\" must be a z angle or [x, y, z] in degrees";
    if (node.contains("rotation") && !AllOf(node["rotation"], IsAngle))
      return "\"rotation\" must be within ±" + std::to_string(static_cast<int>(kMaxAngle)) + " degrees";
    if (node.contains("scale") && !node["scale"].is_number() && !IsNumberArray(node["scale"], 3))
      return "\"scale\" must be a number or [x, y, z]";
    if (node.contains("scale") && !AllOf(node["scale"], IsScale))
      return "\"scale\" must be between 0.001 and 1000 in size on each axis (negative mirrors)";
    if (node.contains("components")) {
      if (!node["components"].is_array()) return "\"components\" must be a list";
      for (auto& c : node["components"]) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
          return "a component has no \"type\" string";
        for (auto& [k, v] : c.items())
          if (k != "type" && k != "fields" && k != "enabled") return "component key '" + Clipped(k) + "' is unknown";
        if (c.contains("enabled") && !c["enabled"].is_boolean()) return "component \"enabled\" must be true or false";
        std::string type = c["type"].get<std::string>();
        if (type != "Transform" && !ComponentRegistry::IsRegistered(type))
          return "unknown component type '" + Clipped(type) + "'";
        if (c.contains("fields") && !c["fields"].is_object()) return "component \"fields\" must be an object";
        if (c.contains("fields") && NestsDeeperThan(c["fields"], kMaxFieldDepth))
          return "component " + Clipped(type) + " has fields nested deeper than " + std::to_string(kMaxFieldDepth) +
                 " levels";
      }
    }
    if (node.contains("children") && !node["children"].is_array()) return "\"children\" must be a list";
    return {};
  }

  // Recursion is bounded by kMaxObjectDepth: content is outside input, and a deeper tree is refused
  // before it can exhaust the stack here or in any later walk over the hierarchy.
  GameObject* CreateNode(const json& node, Transform* parent, const std::string& parentPath, bool isTemplateRoot,
                         int depth) {
    std::string problem = depth > kMaxObjectDepth ? "nested deeper than " + std::to_string(kMaxObjectDepth) +
                                                        " levels (the deepest an object tree may be)"
                                                  : CheckNode(node);
    std::string name = node.is_object() && node.contains("name") && node["name"].is_string()
                           ? node["name"].get<std::string>()
                           : std::string("?");
    std::string path = isTemplateRoot ? std::string() : (parentPath.empty() ? name : parentPath + "/" + name);
    if (!problem.empty()) {
      Error("object '" + Clipped(path.empty() ? name : path) + "' skipped: " + problem);
      return nullptr;
    }
    GameObject* go = GameObject::Create(name, parent);
    ObjectLifecycle::SetConstructing(*go, true);
    if (!parent && go->GetScene() != &scene_) ObjectLifecycle::MoveToScene(*go, &scene_, true);
    if (node.contains("tag")) go->SetTag(node["tag"].get<std::string>());
    if (node.contains("layer")) go->SetLayer(node["layer"].get<int>());
    Transform& t = go->GetTransform();
    if (node.contains("position")) {
      auto& p = node["position"];
      t.SetLocalPosition({p[0].get<float>(), p[1].get<float>(), p.size() > 2 ? p[2].get<float>() : 0.0f});
    }
    if (node.contains("rotation")) {
      auto& r = node["rotation"];
      glm::vec3 e = r.is_number() ? glm::vec3(0, 0, r.get<float>())
                                  : glm::vec3(r[0].get<float>(), r[1].get<float>(), r[2].get<float>());
      t.SetLocalEulerAngles(e);
    }
    if (node.contains("scale")) {
      auto& s = node["scale"];
      t.SetLocalScale(s.is_number() ? glm::vec3(s.get<float>())
                                    : glm::vec3(s[0].get<float>(), s[1].get<float>(), s[2].get<float>()));
    }
    if (isTemplateRoot && options_.rootPoseIsWorld && parent) {
      const glm::vec3 wp = t.LocalPosition(), ws = t.LocalScale();
      const glm::quat wr = t.LocalRotation();
      const glm::vec3 ps = parent->LossyScale();
      t.SetPosition(wp);
      t.SetRotation(wr);
      t.SetLocalScale({ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0});
    }
    paths_.emplace(path, go);
    if (node.contains("components")) {
      for (auto& c : node["components"]) {
        std::string type = c["type"].get<std::string>();
        if (type == "Transform") continue;
        auto comp = ComponentRegistry::Create(type);
        if (c.contains("enabled")) ObjectLifecycle::SetEnabledRaw(*comp, c["enabled"].get<bool>());
        Component* raw = go->AddComponent(std::move(comp));
        static const json empty = json::object();
        const json* fields = c.contains("fields") ? &c["fields"] : &empty;
        pending_.push_back(
            {go, raw, fields, "object '" + Clipped(path.empty() ? name : path) + "' component " + Clipped(type), {}});
      }
    }
    if (node.contains("active") && !node["active"].get<bool>()) ObjectLifecycle::SetActiveSelfRaw(*go, false);
    if (node.contains("children"))
      for (auto& child : node["children"]) CreateNode(child, &go->GetTransform(), path, false, depth + 1);
    return go;
  }

  GameObject* Resolve(const std::string& path) {
    std::string p = path;
    if (p == ".") p.clear();
    if (!p.empty() && p.front() == '/') p.erase(0, 1);
    auto it = paths_.find(p);
    return it == paths_.end() ? nullptr : it->second;
  }

  void ReadAllFields() {
    for (auto& pf : pending_) {
      std::vector<GameObject*>* resolved = &pf.resolved;
      FieldReader reader(
          *pf.fields,
          [this, resolved](const std::string& path) {
            GameObject* go = Resolve(path);
            if (go) resolved->push_back(go);
            return go;
          },
          pf.context);
      try {
        pf.component->ReadFields(reader);
      } catch (const std::exception& e) {
        reader.Fail("?", std::string("reading failed: ") + e.what());
      }
      reader.ReportUnread();
      if (!reader.Errors().empty()) {
        for (auto& e : reader.Errors()) Error(e + " (object skipped)");
        failed_.insert(pf.object);
      }
    }
  }

  static bool UnderAny(GameObject* go, const std::unordered_set<GameObject*>& set) {
    for (Transform* t = &go->GetTransform(); t; t = t->Parent())
      if (set.count(&t->GetGameObject())) return true;
    return false;
  }

  void DropFailed(std::vector<GameObject*>& tops) {
    if (failed_.empty()) return;
    // An object that points at a skipped object (or into its subtree) would keep a dangling
    // pointer: skip it too, until nothing changes.
    bool changed = true;
    while (changed) {
      changed = false;
      for (auto& pf : pending_) {
        if (UnderAny(pf.object, failed_)) continue;
        for (GameObject* r : pf.resolved)
          if (UnderAny(r, failed_)) {
            Error(pf.context + ": refers to a skipped object (object skipped)");
            failed_.insert(pf.object);
            changed = true;
            break;
          }
      }
    }
    std::vector<GameObject*> doomed;
    for (GameObject* go : failed_)
      if (!go->GetTransform().Parent() ||
          !UnderAny(go->GetTransform().Parent() ? &go->GetTransform().Parent()->GetGameObject() : nullptr, failed_))
        doomed.push_back(go);
    for (GameObject* go : doomed) {
      std::erase(tops, go);
      ObjectLifecycle::DestroyNow(*go);
    }
  }

  Scene& scene_;
  const BuildOptions& options_;
  std::unordered_map<std::string, GameObject*> paths_;
  std::vector<PendingFields> pending_;
  std::unordered_set<GameObject*> failed_;
};

}  // namespace

std::vector<GameObject*> BuildObjects(const std::vector<const json*>& nodes, Scene& scene, Transform* parent,
                                      const BuildOptions& options) {
  Builder b(scene, options);
  return b.Build(nodes, parent);
}

}  // namespace engine
