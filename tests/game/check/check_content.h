// A copy of the game's content in a throwaway folder, with stages a test derives from Stage001.
#pragma once

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/support/temp_dir.h"

namespace Vorn::check_test {

class CheckContent {
 public:
  CheckContent() {
    std::filesystem::copy(std::filesystem::path(VORN_SOURCE_DIR) / "content", dir_.path(),
                          std::filesystem::copy_options::recursive);
  }
  const std::filesystem::path& root() const { return dir_.path(); }
  std::filesystem::path StageFile(const std::string& name) const {
    return root() / "addressables" / "Stage" / (name + ".json");
  }
  /// The content's first stage: one rope over the gap between two grounds.
  nlohmann::json Stage001() const { return nlohmann::json::parse(std::ifstream(StageFile("Stage001"))); }
  /// Writes a stage template; its root is renamed to the template's name.
  void AddStage(const std::string& name, nlohmann::json stage) const {
    stage["name"] = name;
    std::ofstream(StageFile(name)) << stage.dump(1);
  }
  /// Writes the master: entries of {"stageNo", "resourceName"}.
  void SetMaster(const nlohmann::json& entries) const {
    nlohmann::json master = {
        {"name", "MasterDataManager"},
        {"components", {{{"type", "Vorn.MasterDataManager"}, {"fields", {{"stageMaster", {{"param", entries}}}}}}}}};
    std::ofstream(root() / "resources" / "MasterDataManager.json") << master.dump(1);
  }

  // Edits of a stage tree.
  static nlohmann::json& Child(nlohmann::json& stage, const std::string& name) {
    for (auto& c : stage["children"])
      if (c["name"] == name) return c;
    throw std::runtime_error("no child " + name);
  }
  static void RemoveChild(nlohmann::json& stage, const std::string& name) {
    auto& children = stage["children"];
    for (auto it = children.begin(); it != children.end(); ++it)
      if ((*it)["name"] == name) {
        children.erase(it);
        return;
      }
  }
  static nlohmann::json& Component(nlohmann::json& stage, const std::string& type) {
    for (auto& c : stage["components"])
      if (c["type"] == type) return c;
    throw std::runtime_error("no component " + type);
  }
  static nlohmann::json& Solution(nlohmann::json& stage) {
    return Component(stage, "Vorn.StageSolution")["fields"]["ropes"];
  }
  /// A copy of the stage's first pin under a new name at (x, y).
  static void AddPin(nlohmann::json& stage, const std::string& name, float x, float y) {
    nlohmann::json pin = Child(stage, "Pins")["children"][0];
    pin["name"] = name;
    pin["position"] = {x, y, -0.5};
    Child(stage, "Pins")["children"].push_back(pin);
  }

 private:
  testing_support::TempDir dir_;
};

}  // namespace Vorn::check_test
