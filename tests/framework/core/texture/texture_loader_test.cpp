// The texture cache against nginx and the fault server: hits, misses, tags, and every refusal.
#include "framework/core/texture/texture_loader.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "engine/core/content_paths.h"
#include "engine/prefs/preference_store.h"
#include "framework/debug/kq_debug.h"
#include "tests/framework/debug/debug_mode_scope.h"
#include "tests/support/engine_harness.h"
#include "tests/support/fault_server.h"
#include "tests/support/nginx_server.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using KQ::TextureLoader;

void WritePng(const fs::path& file, int w, int h) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 40, 10, 255));
  ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0);
  SDL_FreeSurface(s);
}

// What one call delivered.
struct Outcome {
  std::shared_ptr<engine::Texture2D> texture;
  std::vector<std::string> errors;
  int completes = 0;
  bool Ended() const { return completes + static_cast<int>(errors.size()) > 0; }
};

class TextureLoaderTest : public ::testing::Test {
 protected:
  TextureLoaderTest() : nginx_(tree_.path()) {
    WritePng(tree_.path() / "a.png", 8, 4);
    WritePng(tree_.path() / "b.png", 3, 5);
    WritePng(tree_.path() / "wide.png", TextureLoader::kMaxDimension + 1, 1);
    std::ofstream(tree_.path() / "junk.png") << "\x89PNG but not really";
  }

  void Load(const std::string& url, const std::string& name, const std::string& tag, Outcome& out) {
    TextureLoader::LoadTextureOnCache(
        url, name, tag,
        [&out](std::shared_ptr<engine::Texture2D> t) {
          out.texture = std::move(t);
          ++out.completes;
        },
        [&out](const std::string& e) { out.errors.push_back(e); });
  }
  bool StepUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 3000 && !done(); ++i) {
      h_.Step();
      std::this_thread::sleep_for(1ms);
    }
    return done();
  }
  int Gets(const std::string& path) const {
    int n = 0;
    for (const std::string& line : nginx_.AccessLog()) n += line.starts_with("GET " + path + " ");
    return n;
  }
  static fs::path Local(const std::string& name) { return engine::ContentPaths::PersistentData() / name; }
  static std::string Tag(const std::string& name) { return engine::PreferenceStore::Instance().GetString(name); }

  testing_support::EngineHarness h_;
  testing_support::TempDir tree_;
  testing_support::NginxServer nginx_;
  testing_support::DebugModeScope debug_{true};
};

TEST_F(TextureLoaderTest, ADownloadIsKeptAndTheSameTagIsReadFromTheFileWithinTheCall) {
  Outcome first;
  Load(nginx_.Url("/a.png"), "img/a.png", "v1", first);
  EXPECT_FALSE(first.Ended()) << "a download ends on a later frame";
  EXPECT_TRUE(TextureLoader::IsLoading());
  ASSERT_TRUE(StepUntil([&] { return first.Ended(); }));
  ASSERT_EQ(first.completes, 1) << (first.errors.empty() ? "" : first.errors[0]);
  EXPECT_EQ(first.texture->Width(), 8);
  EXPECT_EQ(first.texture->Height(), 4);
  EXPECT_EQ(first.texture->GetPixel(0, 0).r, 200);
  EXPECT_FALSE(TextureLoader::IsLoading());
  EXPECT_EQ(Tag("img/a.png"), "v1");
  EXPECT_TRUE(fs::is_regular_file(Local("img/a.png")));

  Outcome second;
  Load(nginx_.Url("/a.png"), "img/a.png", "v1", second);
  EXPECT_EQ(second.completes, 1) << "served from the file inside the call";
  EXPECT_EQ(second.texture->Width(), 8);
  EXPECT_EQ(Gets("/a.png"), 1);
  const auto logs = KQ::KQDebug::basicLogObject().Logs();
  ASSERT_FALSE(logs.empty());
  EXPECT_NE(logs.back().find("Read: " + Local("img/a.png").string()), std::string::npos) << logs.back();
}

TEST_F(TextureLoaderTest, ANewTagAMissingFileOrAFileThatNoLongerDecodesDownloadsAgain) {
  Outcome o;
  Load(nginx_.Url("/a.png"), "c.png", "v1", o);
  ASSERT_TRUE(StepUntil([&] { return o.Ended(); }));
  struct Case {
    const char* name;
    std::function<void()> spoil;
    std::string url;
    std::string tag;
    int width;
  };
  const std::vector<Case> cases = {
      {"new tag", [] {}, nginx_.Url("/b.png"), "v2", 3},
      {"file deleted", [] { fs::remove(Local("c.png")); }, nginx_.Url("/a.png"), "v2", 8},
      {"file garbled", [] { std::ofstream(Local("c.png"), std::ios::trunc) << "garbage"; }, nginx_.Url("/b.png"), "v2",
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.spoil();
    Outcome again;
    Load(c.url, "c.png", c.tag, again);
    EXPECT_FALSE(again.Ended());
    ASSERT_TRUE(StepUntil([&] { return again.Ended(); }));
    ASSERT_EQ(again.completes, 1) << (again.errors.empty() ? "" : again.errors[0]);
    EXPECT_EQ(again.texture->Width(), c.width);
    EXPECT_EQ(Tag("c.png"), c.tag);
  }
}

TEST_F(TextureLoaderTest, RefusedAnswersAndNamesStoreNothing) {
  testing_support::FaultServer faults;
  faults.Route("GET", "/slow.png", [](const testing_support::TestRequest&) {
    return testing_support::TestReply{200, "x", "image/png", 5000ms};
  });
  TextureLoader::SetTransferTimeout(300ms);
  struct Case {
    const char* name;
    std::string url;
    std::string fileName;
    std::string errorPart;
  };
  const std::vector<Case> cases = {
      {"404", faults.Url("/status/404"), "e1.png", "HTTP 404"},
      {"500", faults.Url("/status/500"), "e2.png", "HTTP 500"},
      {"not an image", nginx_.Url("/junk.png"), "e3.png", ""},
      {"too wide", nginx_.Url("/wide.png"), "e4.png", ""},
      {"too slow", faults.Url("/slow.png"), "e5.png", ""},
      {"name climbs out", nginx_.Url("/a.png"), "../e6.png", "bad cache file name"},
      {"absolute name", nginx_.Url("/a.png"), "/tmp/e7.png", "bad cache file name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome o;
    Load(c.url, c.fileName, "v1", o);
    ASSERT_TRUE(StepUntil([&] { return o.Ended(); }));
    EXPECT_EQ(o.completes, 0);
    ASSERT_EQ(o.errors.size(), 1u);
    if (!c.errorPart.empty()) {
      EXPECT_NE(o.errors[0].find(c.errorPart), std::string::npos) << o.errors[0];
    }
    EXPECT_EQ(Tag(c.fileName), "");
    EXPECT_FALSE(fs::exists(Local(c.fileName)));
    EXPECT_FALSE(TextureLoader::IsLoading());
  }
  EXPECT_EQ(Gets("/a.png"), 0) << "a refused name sends no request";
}

TEST_F(TextureLoaderTest, AReplacementThatCannotBeWrittenLeavesTheEntryInvalid) {
  Outcome o;
  Load(nginx_.Url("/a.png"), "d.png", "v1", o);
  ASSERT_TRUE(StepUntil([&] { return o.Ended(); }));
  // A folder now stands where the file goes: the rename fails after the tag was cleared.
  fs::remove(Local("d.png"));
  fs::create_directories(Local("d.png") / "x");
  Outcome again;
  Load(nginx_.Url("/b.png"), "d.png", "v2", again);
  ASSERT_TRUE(StepUntil([&] { return again.Ended(); }));
  EXPECT_EQ(again.completes, 0);
  EXPECT_EQ(again.errors.size(), 1u);
  EXPECT_EQ(Tag("d.png"), "") << "no tag is left over a file that is not the tagged one";
}

TEST_F(TextureLoaderTest, PreloadSkipsAValidEntryAndTwoDownloadsOfOneUrlAreBothListed) {
  int completes = 0, errors = 0;
  TextureLoader::PreLoadTexture(
      nginx_.Url("/a.png"), "p.png", "v1", [&] { ++completes; }, [&](const std::string&) { ++errors; });
  TextureLoader::LoadTexture(nginx_.Url("/a.png"), nullptr, nullptr);
  EXPECT_EQ(TextureLoader::loadingList(), (std::vector<std::string>{nginx_.Url("/a.png"), nginx_.Url("/a.png")}));
  ASSERT_TRUE(StepUntil([&] { return !TextureLoader::IsLoading(); }));
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(Tag("p.png"), "v1");

  TextureLoader::PreLoadTexture(
      nginx_.Url("/a.png"), "p.png", "v1", [&] { ++completes; }, [&](const std::string&) { ++errors; });
  EXPECT_FALSE(TextureLoader::IsLoading());
  h_.Step(5);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(Gets("/a.png"), 2);

  std::shared_ptr<engine::Sprite> sprite;
  TextureLoader::LoadSpriteOnCache(
      nginx_.Url("/a.png"), "p.png", "v1", [&](auto s) { sprite = s; }, nullptr);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->rect.w, 8);
  EXPECT_EQ(sprite->rect.h, 4);
  EXPECT_EQ(sprite->pivot, glm::vec2(0.5f, 0.5f));
}

}  // namespace
