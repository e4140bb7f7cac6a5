// A throwaway content folder holding copies of the game's stages and master, for editor tests
// that load, save and format stages without touching the repository's content.
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/editor/editor_components.h"
#include "game/editor/stage_document.h"
#include "game/game_components.h"
#include "tests/support/content_fixture.h"
#include "tests/support/engine_harness.h"

namespace Vorn::editor_test {

inline std::filesystem::path RepoContent() { return std::filesystem::path(VORN_SOURCE_DIR) / "content"; }

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

/// The resource names of the repository's stages, from its stage folder.
/// How many stages the repository's master lists: a new stage takes the number after them.
inline int RepoStageCount() {
  const std::string master = ReadFile(RepoContent() / "resources" / "MasterDataManager.json");
  int n = 0;
  for (size_t at = master.find("\"stageNo\""); at != std::string::npos; at = master.find("\"stageNo\"", at + 1)) ++n;
  return n;
}

inline std::vector<std::string> RepoStageNames() {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(RepoContent() / "addressables" / "Stage"))
    if (e.path().extension() == ".json") out.push_back(e.path().stem().string());
  std::sort(out.begin(), out.end());
  return out;
}

/// The document with pin `from` renamed `to` in its text, past the editor's rule that names are
/// unique (as a stage file edited by hand may be).
inline StageDocument WithPinRenamed(const StageDocument& d, const std::string& from, const std::string& to) {
  std::string text = d.TemplateText();
  const std::string key = "\"name\": \"" + from + "\"";
  text.replace(text.find(key), key.size(), "\"name\": \"" + to + "\"");
  std::string error;
  auto out = StageDocument::FromText(text, d.Master(), &error);
  out->SetLoadedName(d.LoadedName());
  return *out;
}

class EditorEnv {
 public:
  /// Copies the stages and the master (and the resources the stages use) into the folder.
  EditorEnv() {
    for (const std::string& n : RepoStageNames())
      Write("addressables/Stage/" + n + ".json", ReadFile(RepoContent() / "addressables" / "Stage" / (n + ".json")));
    Write("resources/MasterDataManager.json", ReadFile(RepoContent() / "resources" / "MasterDataManager.json"));
  }
  void Write(const std::string& relative, const std::string& text) const { content_.Write(relative, text); }
  std::string Read(const std::string& relative) const { return ReadFile(root() / relative); }
  const std::filesystem::path& root() const { return content_.root(); }
  /// Boots the engine headless with the game's components (saving instantiates the stage).
  testing_support::EngineHarness& Boot() {
    harness_ = std::make_unique<testing_support::EngineHarness>(testing_support::HarnessOptions{content_.root()});
    RegisterGameComponents();
    RegisterEditorComponents();
    return *harness_;
  }

 private:
  testing_support::ContentFixture content_;
  std::unique_ptr<testing_support::EngineHarness> harness_;
};

/// The stage copies plus everything else the editor's scene loads (its scene, the character).
inline void CopyWholeContent(const EditorEnv& env) {
  std::filesystem::copy(RepoContent(), env.root(),
                        std::filesystem::copy_options::recursive | std::filesystem::copy_options::skip_existing);
}

}  // namespace Vorn::editor_test
