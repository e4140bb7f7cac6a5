// A small asset-server tree for the programs' tests: the content's stage parts and a master that
// lists stages only the server has, built by `vorn-bundle build` as a publisher would.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/temp_dir.h"

namespace testing_support {

class ServedContent {
 public:
  /// A stage as the server has it: the built-in template `from` under `name` (changed by
  /// `edit`), listed by the served master as stage `stageNo` in place of the built-in one.
  struct Stage {
    std::string name;
    int stageNo = 1;
    std::function<void(nlohmann::ordered_json&)> edit;
    std::string from = "Stage001";
  };

  /// Builds the tree: bundles "shared/stage-parts", "master" and "stages/served" (the new
  /// stages). Check Built() (the tool's output is in BuildOutput()).
  explicit ServedContent(const std::vector<Stage>& stages) {
    namespace fs = std::filesystem;
    using nlohmann::ordered_json;
    const fs::path source = fs::path(VORN_SOURCE_DIR) / "content";
    const fs::path content = dir_.path() / "content";
    fs::copy(source, content, fs::copy_options::recursive);
    ordered_json master = Read(content / "resources/MasterDataManager.json");
    ordered_json assets = ordered_json::array();
    for (const Stage& s : stages) {
      ordered_json stage = Read(source / "addressables/Stage" / (s.from + ".json"));
      stage["name"] = s.name;
      if (s.edit) s.edit(stage);
      Write(content / "addressables/Stage" / (s.name + ".json"), stage);
      for (auto& p : master["components"][0]["fields"]["stageMaster"]["param"])
        if (p["stageNo"] == s.stageNo) p["resourceName"] = s.name;
      assets.push_back("addressables/Stage/" + s.name + ".json");
    }
    Write(content / "resources/MasterDataManager.json", master);
    // Only what the stages need: the sounds and scenes stay built in.
    ordered_json plan = {{"bundles", ordered_json::array()}};
    const ordered_json full = Read(content / "bundles.json");
    for (const auto& b : full["bundles"])
      if (b["name"] == "shared/stage-parts" || b["name"] == "master") plan["bundles"].push_back(b);
    plan["bundles"].push_back(
        {{"name", "stages/served"}, {"assets", assets}, {"dependencies", {"shared/stage-parts"}}});
    Write(content / "bundles.json", plan);
    build_ = RunProgram(VORN_BUNDLE_TOOL,
                        {"build", content.string(), Root().string(), "--version", "1.0", "--platform", "Linux"}, true);
  }

  bool Built() const { return build_.exitCode == 0; }
  const std::string& BuildOutput() const { return build_.out; }
  /// The tree nginx serves.
  std::filesystem::path Root() const { return dir_.path() / "served"; }
  /// A scratch folder beside it (data folders of the runs).
  std::filesystem::path Scratch(const std::string& name) const { return dir_.path() / name; }

  /// Removes the child of the stage's root called `name` (a goal, the pins).
  static void RemoveChild(nlohmann::ordered_json& stage, const std::string& name) {
    auto& children = stage["children"];
    for (auto it = children.begin(); it != children.end(); ++it)
      if ((*it)["name"] == name) {
        children.erase(it);
        return;
      }
    ADD_FAILURE() << "the stage has no child " << name;
  }

 private:
  static nlohmann::ordered_json Read(const std::filesystem::path& p) {
    return nlohmann::ordered_json::parse(std::ifstream(p));
  }
  static void Write(const std::filesystem::path& p, const nlohmann::ordered_json& j) { std::ofstream(p) << j.dump(1); }

  TempDir dir_;
  ProgramRun build_;
};

}  // namespace testing_support
