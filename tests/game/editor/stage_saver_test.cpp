// Saving: a sound stage is written with its master entry; a broken one is refused with reasons.
#include "game/editor/stage_saver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "tests/game/editor/editor_env.h"

namespace Vorn {
namespace {

using editor_test::EditorEnv;

StageDocument Load(const EditorEnv& env, const std::string& name) {
  std::string error;
  auto doc = StageDocument::Load(env.root(), name, &error);
  EXPECT_TRUE(doc) << error;
  return *doc;
}

bool HasReason(const std::vector<std::string>& reasons, const std::string& part) {
  for (const std::string& r : reasons)
    if (r.find(part) != std::string::npos) return true;
  return false;
}

std::string Joined(const std::vector<std::string>& reasons) {
  std::string s;
  for (const std::string& r : reasons) s += r + "\n";
  return s;
}

// A new stage, numbered after the last one, is written and appended to the master.
TEST(StageSaver, NewStageIsWrittenAndListed) {
  EditorEnv env;
  env.Boot();
  const int next = editor_test::RepoStageCount() + 1;
  StageDocument d = StageDocument::New("StageNew", next);
  ASSERT_TRUE(d.AddPin({-3, 0}));
  ASSERT_TRUE(d.AddPin({3, 0}));
  const std::string original = env.Read("resources/MasterDataManager.json");
  const StageSaveResult r = SaveStage(d, env.root());
  ASSERT_TRUE(r.saved) << Joined(r.reasons);
  auto back = StageDocument::Load(env.root(), "StageNew", nullptr);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Master().StageNo(), next);
  EXPECT_EQ(back->ItemsOf(StageItemKind::Pin).size(), 2u);
  const std::string master = env.Read("resources/MasterDataManager.json");
  const size_t entry = master.find("\"resourceName\": \"StageNew\"");
  ASSERT_NE(entry, std::string::npos);
  // The other entries keep their bytes: only the new entry was added, after the last one.
  const size_t lastEntry = original.rfind("\"stageNo\"");
  EXPECT_EQ(master.substr(0, lastEntry), original.substr(0, lastEntry));
  EXPECT_GT(entry, lastEntry);
  // Saved again it replaces its own file and entry; a fresh stage of the same name may not.
  EXPECT_EQ(d.LoadedName(), "StageNew");
  ASSERT_TRUE(d.AddPin({0, 1}));
  ASSERT_TRUE(SaveStage(d, env.root()).saved);
  EXPECT_EQ(env.Read("resources/MasterDataManager.json"), master);
  StageDocument other = StageDocument::New("StageNew", next + 1);
  other.AddPin({0, 0});
  EXPECT_TRUE(HasReason(SaveStage(other, env.root()).reasons, "already exists"));
}

// Editing an entry's words keeps its place in the master.
TEST(StageSaver, EditedEntryStaysInPlace) {
  EditorEnv env;
  env.Boot();
  StageDocument d = Load(env, "Stage002");
  ASSERT_TRUE(d.SetMaster(StageMaster::Param(2, "Stage002", "reworded", false)));
  ASSERT_TRUE(SaveStage(d, env.root()).saved);
  const std::string master = env.Read("resources/MasterDataManager.json");
  EXPECT_LT(master.find("Stage001"), master.find("reworded"));
  EXPECT_LT(master.find("reworded"), master.find("Stage003"));
  EXPECT_EQ(Load(env, "Stage002").Master().Comment(), "reworded");
}

struct Fault {
  const char* name;
  std::function<void(StageDocument&)> make;
  const char* reason;
};

TEST(StageSaver, RefusesBrokenStagesSayingWhy) {
  const std::vector<Fault> faults = {
      {"no start point",
       [](StageDocument& d) {
         d.Delete({StageItemKind::StartPoint, "PlayerStartPoint"});
       },
       "no start point"},
      {"no goal",
       [](StageDocument& d) {
         d.Delete({StageItemKind::Goal, "Goal"});
       },
       "no goal"},
      {"no pins",
       [](StageDocument& d) {
         for (const auto& p : d.ItemsOf(StageItemKind::Pin)) d.Delete(p.ref);
       },
       "no pins"},
      {"number taken", [](StageDocument& d) { d.SetMaster(StageMaster::Param(1, "Stage002", "", true)); },
       "stage number 1 is already taken by Stage001"},
      {"gap in numbers", [](StageDocument& d) { d.SetMaster(StageMaster::Param(900, "Stage002", "", true)); },
       "missing: 2"},
      {"new stage out of order",
       [](StageDocument& d) {
         // Far past the content's last number, whatever the number of stages.
         d.SetMaster(StageMaster::Param(900, "Stage900", "", true));
         d.SetLoadedName("");
       },
       "missing: "},
      {"name taken", [](StageDocument& d) { d.SetMaster(StageMaster::Param(2, "Stage003", "", true)); },
       "already uses the resource name Stage003"},
      {"file exists", [](StageDocument& d) { d.SetMaster(StageMaster::Param(2, "Orphan", "", true)); },
       "a stage file named Orphan already exists"},
      {"bad name", [](StageDocument& d) { d.SetMaster(StageMaster::Param(2, "../Stage002", "", true)); },
       "resource name must be"},
      {"bad field",
       [](StageDocument& d) {
         StageNumbers n = d.Numbers();
         d.SetFieldJson({StageItemKind::Pin, "Pin1"}, "CircleCollider", "radius", "\"wide\"");
         (void)n;
       },
       "radius"},
      {"bad slope",
       [](StageDocument& d) {
         auto s = d.AddScenery(SceneryShape::Slope, {0, 0});
         d.MovePoint(*s, 2, {0, -1});  // three points on a line: no area
       },
       "points"},
      {"two pins of one name",  // dragging the second moved the first, and the checker refused it
       [](StageDocument& d) { d = editor_test::WithPinRenamed(d, "Pin2", "Pin1"); }, "more than one pin is named Pin1"},
  };
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.name);
    EditorEnv env;
    env.Write("addressables/Stage/Orphan.json", "{}");
    env.Boot();
    const std::string before = env.Read("addressables/Stage/Stage002.json");
    const std::string master = env.Read("resources/MasterDataManager.json");
    StageDocument d = Load(env, "Stage002");
    f.make(d);
    const StageSaveResult r = SaveStage(d, env.root());
    EXPECT_FALSE(r.saved);
    EXPECT_TRUE(HasReason(r.reasons, f.reason)) << Joined(r.reasons);
    EXPECT_EQ(env.Read("addressables/Stage/Stage002.json"), before);
    EXPECT_EQ(env.Read("resources/MasterDataManager.json"), master);
  }
}

TEST(StageSaver, RefusesWhenAnotherEntrysTemplateIsMissing) {
  EditorEnv env;
  env.Boot();
  std::filesystem::remove(env.root() / "addressables/Stage/Stage004.json");
  const StageSaveResult r = SaveStage(Load(env, "Stage002"), env.root());
  EXPECT_FALSE(r.saved);
  EXPECT_TRUE(HasReason(r.reasons, "template of stage entry Stage004 is missing")) << Joined(r.reasons);
}

// Format rewrites a hand-written stage once; after that it changes nothing.
TEST(StageFormat, RewritesOnceThenNothing) {
  EditorEnv env;
  std::string text = env.Read("addressables/Stage/Stage001.json");
  std::string compact;
  for (char c : text)
    if (c != '\n' && c != ' ') compact += c;  // no spaces inside the stage's strings matter here
  env.Write("addressables/Stage/Stage001.json", compact);
  const StageFormatResult a = FormatStage(env.root(), "Stage001");
  ASSERT_TRUE(a.ok);
  EXPECT_TRUE(a.changed);
  const StageFormatResult b = FormatStage(env.root(), "Stage001");
  ASSERT_TRUE(b.ok);
  EXPECT_FALSE(b.changed);
  EXPECT_FALSE(FormatStage(env.root(), "Missing").ok);
}

// Regression: a symlink planted at "Stage001.json.tmp" was followed by Save and by format, a file
// outside the content was overwritten and the stage file became a link to it.
TEST(StageSaver, SaveAndFormatFollowNoPlantedSymlink) {
  const struct {
    const char* file;  // relative to the content folder
    bool atTemporary;  // the link stands at "<file>.tmp", else at the file itself
  } rows[] = {{"addressables/Stage/Stage001.json", true},
              {"resources/MasterDataManager.json", true},
              {"addressables/Stage/Stage001.json", false},
              {"resources/MasterDataManager.json", false}};
  for (const auto& row : rows) {
    for (const bool format : {false, true}) {
      SCOPED_TRACE(std::string(row.file) + (row.atTemporary ? " .tmp" : "") + (format ? " format" : " save"));
      EditorEnv env;
      env.Boot();
      const std::filesystem::path file = env.root() / row.file;
      // Format rewrites only what is not formatted yet.
      if (format) {
        std::string compact;
        for (char c : env.Read(row.file))
          if (c != '\n') compact += c;
        env.Write(row.file, compact);
      }
      const std::filesystem::path outside = env.root().parent_path() / (env.root().filename().string() + ".outside");
      std::filesystem::copy_file(file, outside, std::filesystem::copy_options::overwrite_existing);
      const std::string before = env.Read(row.file);
      if (row.atTemporary) {
        std::filesystem::create_symlink(outside, file.string() + ".tmp");
      } else {
        std::filesystem::remove(file);
        std::filesystem::create_symlink(outside, file);
      }
      StageDocument d = Load(env, "Stage001");
      ASSERT_TRUE(d.SetMaster(StageMaster::Param(1, "Stage001", "reworded", false)));
      const std::vector<std::string> reasons =
          format ? FormatStage(env.root(), "Stage001").reasons : SaveStage(d, env.root()).reasons;
      if (row.atTemporary)
        EXPECT_TRUE(reasons.empty()) << Joined(reasons);
      else
        EXPECT_TRUE(HasReason(reasons, "symbolic link")) << Joined(reasons);
      std::ifstream in(outside, std::ios::binary);
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before) << "the file outside was written";
      if (row.atTemporary) EXPECT_FALSE(std::filesystem::is_symlink(file));
      std::filesystem::remove(outside);
    }
  }
}

}  // namespace
}  // namespace Vorn
