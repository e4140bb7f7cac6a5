// The counting loader: crossing loads share one entry, the last handle gives the resource back,
// UnloadAll with handles out, names not found, and the multi-name form's cached names.
#include "framework/resources/ref_count_loader.h"

#include <gtest/gtest.h>

#include "framework/resources/resource_loader.h"
#include "tests/framework/resources/fake_loader.h"
#include "tests/support/log_capture.h"

namespace {

using KQ::AssetBundle::RefCountLoader;
using KQ::AssetBundle::ResourceLoader;
using testing_support::FakeLoader;
using testing_support::TextResource;
using testing_support::Watch;

// Each test gets a fresh counting loader over a fresh hand-finished source, so call indexes, the
// numbers after "#" and the disposed counts begin anew.
struct RefCountLoaderTest : ::testing::Test {
  std::shared_ptr<FakeLoader> source = std::make_shared<FakeLoader>();
  std::shared_ptr<RefCountLoader<std::string>> loader = ResourceLoader::ToRefCountLoader<std::string>(source);
  testing_support::LogCapture log;
};

TEST_F(RefCountLoaderTest, CrossingLoadsShareOneEntryGivenBackWithTheLastHandle) {
  for (bool firstFinishesFirst : {true, false}) {
    SCOPED_TRACE(firstFinishesFirst ? "first call finishes first" : "second call finishes first");
    // Only the calls and the counts are cleared. The loader and the source's numbering carry on
    // into the second round, which is why the values of a and b are compared with each other and
    // not with a fixed text such as "a#1".
    source->calls.clear();
    source->disposed.clear();
    auto a = Watch(loader->LoadAsync("a"));
    auto b = Watch(loader->LoadAsync("a"));
    ASSERT_EQ(source->calls.size(), 2u);  // both loads run
    source->Finish(firstFinishesFirst ? 0 : 1);
    source->Finish(firstFinishesFirst ? 1 : 0);
    ASSERT_TRUE(a->value && *a->value && b->value && *b->value);
    // In the first round the load that ends first makes a#1, which becomes the entry. The other
    // makes a#2, finds the entry there and gives a#2 back, so both handles read a#1.
    EXPECT_EQ(source->disposed["a"], 1);  // the later one gave its own back at once
    EXPECT_EQ(*(*a->value)->Value(), *(*b->value)->Value());

    (*a->value)->Dispose();
    EXPECT_EQ(source->disposed["a"], 1);
    (*b->value)->Dispose();
    (*b->value)->Dispose();
    // Two is the surplus copy plus the shared one. The repeated Dispose on the same handle adds
    // nothing.
    EXPECT_EQ(source->disposed["a"], 2);
    auto again = Watch(loader->LoadAsync("a"));
    EXPECT_EQ(source->calls.size(), 3u);  // the name was forgotten: the source is asked again
    // Calls 0 and 1 were the crossing loads, so this one is 2. Disposing its handle leaves the
    // cache empty, as the next round needs.
    source->Finish(2);
    (*again->value)->Dispose();
  }
}

TEST_F(RefCountLoaderTest, ACachedNameGetsAHandleAtOnceAndTheLogListsTheCache) {
  auto first = Watch(loader->LoadAsync("a"));
  // The entry appears only once the source delivers, so the list logged by the first load is still
  // empty.
  EXPECT_TRUE(log.Contains("{  }"));
  source->Finish(0);
  auto second = Watch(loader->LoadAsync("a"));
  // Every cached name is written with ", " before it, so a single name reads "{ , a }".
  EXPECT_TRUE(log.Contains("{ , a }"));
  EXPECT_EQ(source->calls.size(), 1u);
  ASSERT_TRUE(second->value && *second->value);
  EXPECT_TRUE(second->completed);
  (*first->value)->Dispose();
  EXPECT_EQ(source->disposed["a"], 0);
  (*second->value)->Dispose();
  EXPECT_EQ(source->disposed["a"], 1);
}

TEST_F(RefCountLoaderTest, UnloadAllGivesEveryResourceBackWhateverHandlesAreOut) {
  std::vector<TextResource> handles;
  for (const char* name : {"a", "b", "c"}) handles.push_back(loader->Load(name));
  handles.push_back(loader->Load("b"));
  // Four handles are out but only three loads ran: the second "b" came from the cache.
  EXPECT_EQ(source->syncLoads, 3);
  loader->UnloadAll();
  EXPECT_EQ(source->disposed, (std::map<std::string, int>{{"a", 1}, {"b", 1}, {"c", 1}}));
  // These late disposals, two of them for b, must not give a resource back a second time.
  for (auto& h : handles) h->Dispose();
  EXPECT_EQ(source->disposed, (std::map<std::string, int>{{"a", 1}, {"b", 1}, {"c", 1}}));
  loader->Load("a")->Dispose();  // a fresh entry after the cache was emptied
  EXPECT_EQ(source->syncLoads, 4);
  EXPECT_EQ(source->disposed["a"], 2);
}

TEST_F(RefCountLoaderTest, ANameNotFoundIsNullWithAWarning) {
  source->missing["gone"] = true;
  EXPECT_EQ(loader->Load("gone"), nullptr);
  auto got = Watch(loader->LoadAsync("gone"));
  source->Finish(0);
  // The outer check is that something was delivered at all. What was delivered is null, so a name
  // not found is a value and not an error.
  ASSERT_TRUE(got->value);
  EXPECT_EQ(*got->value, nullptr);
  int warnings = 0;
  for (const auto& line : log.lines())
    if (line.level == engine::LogLevel::Warning && line.text == "resource is not found!:gone") ++warnings;
  // One warning comes from the sync load and one from the async load.
  EXPECT_EQ(warnings, 2);
}

TEST_F(RefCountLoaderTest, ANullSourceIsAnArgumentErrorNamingIt) {
  try {
    RefCountLoader<std::string> bad(nullptr);
    FAIL() << "no error";
  } catch (const engine::ArgumentError& e) {
    EXPECT_EQ(e.ParamName(), "source");
  }
}

TEST_F(RefCountLoaderTest, ManyNamesMixCachedHandlesAndNewLoadsInOrder) {
  TextResource cached = loader->Load("b");
  auto got = Watch(loader->LoadAsync(std::vector<std::string>{"a", "b", "c"}));
  ASSERT_EQ(source->calls.size(), 2u);  // b is cached
  // The source's call order is not relied on, hence IndexOf. c ends before a, yet the array
  // follows the names.
  source->Finish(source->IndexOf("c"));
  source->Finish(source->IndexOf("a"));
  ASSERT_TRUE(got->value);
  ASSERT_EQ(got->value->size(), 3u);
  EXPECT_EQ(*(*got->value)[0]->Value(), "a#1");
  EXPECT_EQ(*(*got->value)[1]->Value(), "b#1");
  EXPECT_EQ(*(*got->value)[2]->Value(), "c#1");
  cached->Dispose();
  EXPECT_EQ(source->disposed["b"], 0);  // the array's handle still holds b
  for (auto& r : *got->value) r->Dispose();
  EXPECT_EQ(source->disposed, (std::map<std::string, int>{{"a", 1}, {"b", 1}, {"c", 1}}));
}

TEST_F(RefCountLoaderTest, AFailingManyNameLoadGivesBackTheHandlesItTookAndWhatArrives) {
  TextResource cached = loader->Load("b");
  auto got = Watch(loader->LoadAsync(std::vector<std::string>{"a", "b", "c"}));
  source->Finish(source->IndexOf("a"));
  source->Fail(source->IndexOf("c"));
  EXPECT_TRUE(got->failed);
  EXPECT_FALSE(got->value);
  // a had arrived before c failed. Its handle was the only one, so giving it back disposes the
  // resource.
  EXPECT_EQ(source->disposed["a"], 1);
  cached->Dispose();  // the failed load took its b handle back: this was the last
  EXPECT_EQ(source->disposed["b"], 1);
}

}  // namespace
