// The program loop headless: frames, screenshot, script, exit codes, and the command line.
#include "engine/runtime/application.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>

#include "engine/runtime/command_line.h"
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
  c.screenshot = (dir.path() / "shots" / "last.png").string();
  EXPECT_EQ(Application::Run(c, {}), 0);
  EXPECT_EQ(Application::frameCount(), 3);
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
  std::string error;
  auto c = CommandLine::Parse({"--headless", "--frames", "60", "--screenshot", "a.png", "--window", "800x600",
                               "--data-dir", "/tmp/d", "--scene", "RopeLab", "--script", "s.json"},
                              &error);
  ASSERT_TRUE(c) << error;
  EXPECT_TRUE(c->headless);
  EXPECT_EQ(c->frames, 60);
  EXPECT_EQ(c->width, 800);
  EXPECT_EQ(c->height, 600);
  EXPECT_EQ(c->scene, "RopeLab");
  EXPECT_EQ(CommandLine::Parse({"--headless"}, &error)->frames, 1) << "headless runs stop by default";
  EXPECT_EQ(CommandLine::Parse({}, &error)->frames, -1) << "a window runs until closed";
  for (std::vector<std::string> bad : std::vector<std::vector<std::string>>{{"--frames"},
                                                                            {"--frames", "0"},
                                                                            {"--frames", "ten"},
                                                                            {"--window", "800"},
                                                                            {"--window", "8x8"},
                                                                            {"--screenshot"},
                                                                            {"--nope"},
                                                                            {"--frames", "--headless"}}) {
    EXPECT_FALSE(CommandLine::Parse(bad, &error)) << bad[0];
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
