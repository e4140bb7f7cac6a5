// The `vorn` program and the files a player or a tool points it at: pictures it draws, scripts it
// reads, screenshots it writes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/content_fixture.h"
#include "tests/app/vorn_program.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ProgramRun;

// Every run here keeps the program's error lines.
ProgramRun RunVornLoud(const std::vector<std::string>& args) { return testing_support::RunVorn(args, true); }

// A 2 x 2 opaque red PNG.
const std::string kRedPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x02\x08\x06\x00"
    "\x00\x00\x72\xb6\x0d\x24\x00\x00\x00\x11\x49\x44\x41\x54\x78\x9c\x63\xb8\x23\x27\xf7\x1f\x84\x19\x60\x0c\x00"
    "\x4a\x7c\x08\x5d\x62\x6f\x01\x51\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    74);

// Regression: the UI picture component and the decoded picture shared one class name, the linker
// kept one set of their implicit members and a scene with one PNG sprite crashed.
TEST(VornFilesTest, ASceneWithOnePngSpriteRunsAndIsShot) {
  testing_support::ContentFixture content;
  content.Write("resources/Red.png", kRedPng);
  content.Write("scenes/Sprite.json", R"({"objects": [
    {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
    {"name": "Red", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Red", "size": [4, 4]}}]}]})");
  testing_support::TempDir out;
  const fs::path shot = out.path() / "shot.png";
  const ProgramRun run = RunVornLoud({"--headless", "--content-dir", content.root().string(), "--data-dir",
                               out.path().string(), "--scene", "Sprite", "--frames", "3", "--screenshot",
                               shot.string()});
  EXPECT_EQ(run.exitCode, 0) << run.out;
  // The picture was decoded and drawn (the content folder lacks the game's configurations, which
  // other modules say; that is not this test's business).
  EXPECT_EQ(run.out.find("Texture 'Red'"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("runtime error"), std::string::npos) << run.out;
  EXPECT_TRUE(fs::is_regular_file(shot));
}

// Regression: a script on /dev/zero read until memory ran out, on /dev/urandom for ever, and on a
// FIFO it blocked.
TEST(VornFilesTest, AScriptThatIsNoPlainFileEndsTheRunWithExitCodeTwo) {
  testing_support::TempDir dir;
  const fs::path fifo = dir.path() / "script.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  for (const std::string& script : {std::string("/dev/zero"), std::string("/dev/urandom"), fifo.string()}) {
    SCOPED_TRACE(script);
    const ProgramRun run =
        RunVornLoud({"--headless", "--data-dir", dir.path().string(), "--frames", "2", "--script", script});
    EXPECT_EQ(run.exitCode, 2) << run.out;
    EXPECT_NE(run.out.find(script + ": is a"), std::string::npos) << run.out;
  }
}

// Regression: a screenshot into a folder that is not there exited 0 and made the folder.
TEST(VornFilesTest, AScreenshotIntoAMissingFolderFailsWithExitCodeTwoAndMakesNothing) {
  testing_support::TempDir dir;
  const fs::path shot = dir.path() / "missing" / "x.png";
  const ProgramRun run = RunVornLoud({"--headless", "--data-dir", (dir.path() / "data").string(), "--scene", "RopeLab",
                               "--frames", "2", "--screenshot", shot.string()});
  EXPECT_EQ(run.exitCode, 2) << run.out;
  EXPECT_NE(run.out.find("does not exist"), std::string::npos) << run.out;
  EXPECT_FALSE(fs::exists(dir.path() / "missing"));
}

// Content in the place of a file that is no file (here a FIFO where a picture should be) is an error
// line; the run goes on, and nothing blocks on it.
TEST(VornFilesTest, AContentFileThatIsAFifoIsReportedAndTheRunGoesOn) {
  testing_support::ContentFixture content;
  content.Write("scenes/Sprite.json", R"({"objects": [
    {"name": "Camera", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
    {"name": "Red", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "Red", "size": [4, 4]}}]}]})");
  std::filesystem::create_directories(content.root() / "resources");
  ASSERT_EQ(::mkfifo((content.root() / "resources" / "Red.png").c_str(), 0600), 0);
  testing_support::TempDir out;
  const ProgramRun run = RunVornLoud({"--headless", "--content-dir", content.root().string(), "--data-dir",
                               out.path().string(), "--scene", "Sprite", "--frames", "3"});
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_NE(run.out.find("Red.png: is a FIFO"), std::string::npos) << run.out;
}

}  // namespace
