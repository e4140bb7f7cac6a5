// The program loop headless: frames, screenshot, script, exit codes, and the command line.
#include "engine/runtime/application.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>

#include "engine/core/component.h"
#include "engine/core/component_registry.h"
#include "engine/runtime/command_line.h"
#include "engine/runtime/runtime.h"
#include "tests/support/content_fixture.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

using namespace engine;

namespace {

CommandLine Headless(const std::string& scene, long frames, const std::filesystem::path& dataDir) {
  CommandLine c;
  c.headless = true;
  c.frames = frames;
  c.scene = scene;
  c.dataDir = dataDir.string();
  c.width = 320;
  c.height = 180;
  return c;
}

TEST(ApplicationTest, HeadlessRunWritesTheLastFrame) {
  testing_support::LogCapture log;
  testing_support::TempDir dir;
  CommandLine c = Headless("EngineDemo", 3, dir.path());
  c.screenshot = (dir.path() / "last.png").string();
  EXPECT_EQ(Application::Run(c, {}), 0);
  EXPECT_EQ(Application::FrameCount(), 3);
  SDL_Surface* img = IMG_Load(c.screenshot.c_str());
  ASSERT_NE(img, nullptr) << IMG_GetError();
  EXPECT_EQ(img->w, 320);
  EXPECT_EQ(img->h, 180);
  SDL_FreeSurface(img);
}

TEST(ApplicationTest, AMissingFirstSceneOrScriptEndsWithExitCodeTwo) {
  testing_support::LogCapture log;
  testing_support::TempDir dir;
  EXPECT_EQ(Application::Run(Headless("NoSuchScene", 5, dir.path()), {}), 2);
  EXPECT_TRUE(log.Contains("NoSuchScene", LogLevel::Error));
  CommandLine c = Headless("EngineDemo", 5, dir.path());
  c.script = (dir.path() / "missing.json").string();
  EXPECT_EQ(Application::Run(c, {}), 2);
  EXPECT_TRUE(log.Contains("missing.json", LogLevel::Error));
}

TEST(CommandLineTest, ParsesOptionsAndRejectsBadOnes) {
  auto c = CommandLine::Parse({"--headless", "--frames", "60", "--screenshot", "a.png", "--window", "800x600",
                               "--data-dir", "/tmp/d", "--scene", "RopeLab", "--script", "s.json"});
  ASSERT_TRUE(c) << c.ErrorText();
  EXPECT_TRUE(c->headless);
  EXPECT_EQ(c->frames, 60);
  EXPECT_EQ(c->width, 800);
  EXPECT_EQ(c->height, 600);
  EXPECT_EQ(c->scene, "RopeLab");
  EXPECT_EQ(CommandLine::Parse({"--headless"})->frames, 1) << "headless runs stop by default";
  EXPECT_EQ(CommandLine::Parse({})->frames, -1) << "a window runs until closed";
  for (std::vector<std::string> bad : std::vector<std::vector<std::string>>{{"--frames"},
                                                                            {"--frames", "0"},
                                                                            {"--frames", "ten"},
                                                                            {"--window", "800"},
                                                                            {"--window", "8x8"},
                                                                            {"--screenshot"},
                                                                            {"--nope"},
                                                                            {"--frames", "--headless"}}) {
    const auto parsed = CommandLine::Parse(bad);
    EXPECT_FALSE(parsed) << bad[0];
    EXPECT_FALSE(parsed.ErrorText().empty());
  }
}

TEST(CommandLineTest, TakesAContentFolderAndSaysWhereEverythingIsByDefault) {
  auto c = CommandLine::Parse({"--content-dir", "/srv/content"});
  ASSERT_TRUE(c) << c.ErrorText();
  EXPECT_EQ(c->contentDir, "/srv/content");
  EXPECT_FALSE(CommandLine::Parse({"--content-dir"}));
  const std::string usage = CommandLine::Usage("vorn");
  for (const char* needle :
       {"--content-dir", "VORN_CONTENT_DIR", "VORN_DATA_DIR", "~/.local/share/vorn", "content/README.md", "--headless"})
    EXPECT_NE(usage.find(needle), std::string::npos) << needle;
}

TEST(ApplicationTest, RunsTheContentFolderItIsGiven) {
  testing_support::LogCapture log;
  testing_support::TempDir dir;
  testing_support::ContentFixture content;
  content.Write("scenes/Mine.json", R"({"objects": [{"name": "o"}]})");
  CommandLine c = Headless("Mine", 2, dir.path());
  c.contentDir = content.root().string();
  EXPECT_EQ(Application::Run(c, {}), 0);
  EXPECT_EQ(log.CountErrors(), 0);
}

TEST(ApplicationTest, AFirstSceneThatIsNotThereListsTheScenesThereAre) {
  testing_support::LogCapture log;
  testing_support::TempDir dir;
  testing_support::ContentFixture content;
  content.Write("scenes/Alpha.json", R"({"objects": []})");
  content.Write("scenes/Beta.json", R"({"objects": []})");
  content.Write("resources/Config.json", R"({"objects": []})");
  CommandLine c = Headless("Gamma", 2, dir.path());
  c.contentDir = content.root().string();
  EXPECT_EQ(Application::Run(c, {}), 2);
  EXPECT_TRUE(log.Contains("the scenes there are: Alpha, Beta", LogLevel::Error));
  // Regression: a scene name could open any file outside the scenes folder.
  c.scene = "../resources/Config";
  EXPECT_EQ(Application::Run(c, {}), 2);
  EXPECT_TRUE(log.Contains("refused", LogLevel::Error));
}

// A component that gives up on the program at its start, as a game does when content it needs
// is missing.
class GivesUp final : public Component {
 public:
  std::string TypeName() const override { return "Test.GivesUp"; }

 protected:
  void Start() override { Application::Fail("cannot go on"); }
};

TEST(ApplicationTest, FailEndsTheRunWithExitCodeTwo) {
  testing_support::LogCapture log;
  testing_support::TempDir dir;
  testing_support::ContentFixture content;
  content.Write("scenes/Stop.json", R"({"objects": [{"name": "o", "components": [{"type": "Test.GivesUp"}]}]})");
  Runtime::AddComponentRegistration([] { ComponentRegistry::Register<GivesUp>("Test.GivesUp"); });
  CommandLine c = Headless("Stop", 100, dir.path());
  c.contentDir = content.root().string();
  EXPECT_EQ(Application::Run(c, {}), 2);
  EXPECT_LT(Application::FrameCount(), 10);
  EXPECT_TRUE(log.Contains("cannot go on", LogLevel::Error));
}

// Regression: a windowed run without a display ran for good with no window.
TEST(ApplicationTest, AWindowWithoutADisplayFailsAtOnceAndSaysWhatToDo) {
  struct SavedEnv {
    std::string name;
    std::optional<std::string> value;
  };
  std::vector<SavedEnv> saved;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* v = std::getenv(name);
    saved.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
    unsetenv(name);
  }
  testing_support::LogCapture log;
  testing_support::TempDir dir;
  CommandLine c = Headless("EngineDemo", 5, dir.path());
  c.headless = false;
  EXPECT_EQ(Application::Run(c, {}), 2);
  EXPECT_TRUE(log.Contains("--headless", LogLevel::Error));
  EXPECT_EQ(log.CountErrors(), 1) << "one failure, one line";
  for (auto& e : saved)
    if (e.value) setenv(e.name.c_str(), e.value->c_str(), 1);
}

}  // namespace

// A guard that says no keeps the program running when the window is closed; the guard's own
// Quit() later ends it, and without a guard a close ends it at once.
TEST(ApplicationCloseGuardTest, AGuardHoldsTheWindowsCloseBack) {
  int asked = 0;
  Application::SetCloseGuard([&] {
    ++asked;
    return false;
  });
  EXPECT_FALSE(Application::RequestClose());
  EXPECT_EQ(asked, 1);
  Application::SetCloseGuard([&] {
    ++asked;
    return true;
  });
  EXPECT_TRUE(Application::RequestClose());
  EXPECT_EQ(asked, 2);
  Application::SetCloseGuard(nullptr);
  EXPECT_TRUE(Application::RequestClose());
  EXPECT_EQ(asked, 2);
}
