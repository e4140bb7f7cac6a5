// Many names through one loader, routing by a predicate, the caching loader and the anonymous
// loaders: order by position, failures giving back every resource, owners and views.
#include "framework/resources/resource_loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "tests/framework/resources/fake_loader.h"
#include "tests/support/log_capture.h"

namespace {

using KQ::AssetBundle::ResourceLoader;
using testing_support::FakeLoader;
using testing_support::TextResource;
using testing_support::Watch;
using Names = std::vector<std::string>;

std::vector<std::string> Values(const std::vector<TextResource>& all) {
  std::vector<std::string> out;
  // A null resource becomes the text "null", so a comparison shows it in its place without
  // dereferencing it.
  for (const auto& r : all) out.push_back(r ? *r->Value() : "null");
  return out;
}

TEST(ResourceLoaderTest, ManyNamesArriveInTheOrderOfTheNamesWhateverOrderTheyFinish) {
  const Names names{"a", "b", "c"};
  std::vector<std::size_t> order{0, 1, 2};
  // The vector starts sorted, so next_permutation walks through all 3! = 6 finishing orders. The
  // source is new in each round, which keeps every value at "#1".
  do {
    auto source = std::make_shared<FakeLoader>();
    auto got = Watch(ResourceLoader::LoadAsync<std::string>(source, names));
    for (std::size_t i : order) {
      // Checked before each finish: with one or two of the three names delivered there is still no
      // value.
      EXPECT_FALSE(got->value);
      source->Finish(i);
    }
    ASSERT_TRUE(got->value);
    EXPECT_EQ(Values(*got->value), (Names{"a#1", "b#1", "c#1"}));
    EXPECT_TRUE(got->completed);
  } while (std::next_permutation(order.begin(), order.end()));

  // With no names there is no call to finish, so the empty array has to arrive on subscription.
  auto none = Watch(ResourceLoader::LoadAsync<std::string>(std::make_shared<FakeLoader>(), {}));
  ASSERT_TRUE(none->value);
  EXPECT_TRUE(none->value->empty());
}

TEST(ResourceLoaderTest, AFailingNameGivesBackWhatTheOthersDeliverBeforeAndAfter) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::size_t, bool>> steps;  // call, finishes (else fails)
  };
  const Case cases[] = {
      {"fails first", {{0, false}, {1, true}, {2, true}}},
      {"fails between", {{1, true}, {0, false}, {2, true}}},
      {"fails last", {{1, true}, {2, true}, {0, false}}},
      {"two fail", {{0, false}, {1, true}, {2, false}}},
  };
  for (const Case& c : cases) {
    auto source = std::make_shared<FakeLoader>();
    auto got = Watch(ResourceLoader::LoadAsync<std::string>(source, Names{"a", "b", "c"}));
    for (auto [call, finishes] : c.steps) finishes ? source->Finish(call) : source->Fail(call);
    EXPECT_TRUE(got->failed) << c.what;
    EXPECT_FALSE(got->value) << c.what;
    // made counts the steps that finished and given sums the disposals. For "two fail" only call 1
    // finishes, so both must be 1; for the other cases both must be 2.
    int given = 0, made = 0;
    for (auto [call, finishes] : c.steps) made += finishes;
    for (auto& [name, n] : source->disposed) given += n;
    EXPECT_EQ(given, made) << c.what;
  }
}

TEST(ResourceLoaderTest, UnsubscribingBeforeTheEndGivesBackWhatArrived) {
  auto source = std::make_shared<FakeLoader>();
  auto sub = ResourceLoader::LoadAsync<std::string>(source, Names{"a", "b"}).Subscribe([](const auto&) {});
  source->Finish(0);
  sub.Dispose();
  // Nobody listens to this call any more, so b's resource reaches no one who could dispose it. The
  // expected map therefore has a alone.
  source->Finish(1);
  EXPECT_EQ(source->disposed, (std::map<std::string, int>{{"a", 1}}));
}

TEST(ResourceLoaderTest, RoutingSendsEachNameToItsSideAndJoinsThemInOrder) {
  auto yes = std::make_shared<FakeLoader>(), no = std::make_shared<FakeLoader>();
  std::map<std::string, int> asked;
  // The comma operator counts the question and then answers it, so asked shows how often the
  // predicate ran for each name.
  auto router = ResourceLoader::If<std::string>([&](const std::string& n) { return ++asked[n], n == "b"; }, yes, no);
  auto got = Watch(router->LoadAsync(Names{"a", "b", "c"}));
  // A many-name load asks the predicate twice for each name. A predicate with side effects would
  // notice.
  EXPECT_EQ(asked, (std::map<std::string, int>{{"a", 2}, {"b", 2}, {"c", 2}}));
  ASSERT_EQ(yes->calls.size(), 1u);
  ASSERT_EQ(no->calls.size(), 2u);
  yes->Finish(0);
  // On this side call 0 is a and call 1 is c, so c arrives before a and the joined order still
  // follows the names.
  no->Finish(1);
  no->Finish(0);
  ASSERT_TRUE(got->value);
  EXPECT_EQ(Values(*got->value), (Names{"a#1", "b#1", "c#1"}));
  // The router's sync form goes through the same predicate. The yes side already made b#1 for the
  // array, so this is b#2.
  EXPECT_EQ(*router->Load("b")->Value(), "b#2");
  // The result is not subscribed to, but the source records the call as soon as LoadAsync runs.
  router->LoadAsync("c");
  ASSERT_EQ(no->calls.size(), 3u);
  EXPECT_EQ(no->calls.back().name, "c");
  EXPECT_EQ(yes->syncLoads, 1);
  EXPECT_EQ(no->syncLoads, 0);
}

TEST(ResourceLoaderTest, ARoutedSideThatFailsGivesBackTheOtherSide) {
  for (bool failFirst : {true, false}) {
    auto yes = std::make_shared<FakeLoader>(), no = std::make_shared<FakeLoader>();
    auto router = ResourceLoader::If<std::string>([](const std::string& n) { return n == "b"; }, yes, no);
    auto got = Watch(router->LoadAsync(Names{"a", "b", "c"}));
    if (failFirst) yes->Fail(0);
    no->Finish(0);
    no->Finish(1);
    if (!failFirst) yes->Fail(0);
    EXPECT_TRUE(got->failed);
    // a and c are given back once each, whether they were delivered before or after the other side
    // failed.
    EXPECT_EQ(no->disposed, (std::map<std::string, int>{{"a", 1}, {"c", 1}})) << failFirst;
  }
}

TEST(ResourceLoaderTest, TheCachingLoaderGivesTheFirstUserTheOwnerAndOthersAView) {
  auto source = std::make_shared<FakeLoader>();
  auto cache = ResourceLoader::ToCacheLoader<std::string>(source);
  TextResource owner = cache->Load("a");
  TextResource view = cache->Load("a");
  EXPECT_EQ(source->syncLoads, 1);
  EXPECT_EQ(*view->Value(), "a#1");
  // A view's Dispose leaves the resource and its cache entry alone; only the owner's gives them
  // up.
  view->Dispose();
  EXPECT_EQ(source->disposed["a"], 0);
  owner->Dispose();
  EXPECT_EQ(source->disposed["a"], 1);
  cache->Load("a");  // forgotten: loads again
  EXPECT_EQ(source->syncLoads, 2);

  // After UnloadAll an owner finds its name gone and gives nothing back, even when the name was
  // cached anew meanwhile (whose owner keeps its own entry).
  TextResource b = cache->Load("b");
  // Unlike the counting loader's, this UnloadAll forgets the names without disposing anything: b's
  // count is still 0 afterwards.
  cache->UnloadAll();
  TextResource newer = cache->Load("b");
  b->Dispose();
  EXPECT_EQ(source->disposed["b"], 0);
  // newer is the owner of the new entry, so both of these loads get a view, and it is the same
  // object each time.
  EXPECT_EQ(cache->Load("b"), cache->Load("b"));
  newer->Dispose();
  // The one disposal is that of the second copy, through its own owner.
  EXPECT_EQ(source->disposed["b"], 1);

  for (const std::string& empty : {std::string()}) {
    try {
      cache->Load(empty);
      FAIL() << "no error";
    } catch (const engine::ArgumentError& e) {
      EXPECT_EQ(e.ParamName(), "name");
    }
  }
}

TEST(ResourceLoaderTest, TheCachingLoadersAsyncLoadIsSharedAndLaterLoadsGetTheView) {
  auto source = std::make_shared<FakeLoader>();
  auto cache = ResourceLoader::ToCacheLoader<std::string>(source);
  auto load = cache->LoadAsync("a");
  // Both subscribe to the one observable, and the source is asked once for the two of them.
  auto first = Watch(load), second = Watch(load);
  ASSERT_EQ(source->calls.size(), 1u);
  source->Finish(0);
  // This subscription comes after the load has completed and still receives the resource.
  auto late = Watch(load);
  ASSERT_TRUE(first->value && second->value && late->value);
  // These compare pointers: all three subscribers hold the same resource object, not just equal
  // texts.
  EXPECT_EQ(*first->value, *second->value);
  EXPECT_EQ(*first->value, *late->value);
  // A new LoadAsync is answered from the cache with a view, whose disposal gives nothing back. The
  // first load's resource is the owner.
  auto view = Watch(cache->LoadAsync("a"));
  EXPECT_EQ(source->calls.size(), 1u);
  (*view->value)->Dispose();
  EXPECT_EQ(source->disposed["a"], 0);
  (*first->value)->Dispose();
  EXPECT_EQ(source->disposed["a"], 1);
}

TEST(ResourceLoaderTest, AnonymousLoadersCallTheirFunctions) {
  auto source = std::make_shared<FakeLoader>();
  int syncCalls = 0;
  auto fromSync =
      ResourceLoader::Create<std::string>([&](const std::string& n) { return ++syncCalls, source->Make(n); });
  auto load = fromSync->LoadAsync("x");  // called at once, before any subscription
  EXPECT_EQ(syncCalls, 1);
  auto got = Watch(load);
  ASSERT_TRUE(got->value && *got->value);
  EXPECT_EQ(*(*got->value)->Value(), "x#1");
  // With two functions given, each form calls its own: the sync load raises syncLoads and the
  // async one adds a call. The lambdas hold source by reference, so it has to outlive their use.
  auto both = ResourceLoader::Create<std::string>([&](const std::string& n) { return source->LoadAsync(n); },
                                                  [&](const std::string& n) { return source->Load(n); });
  both->Load("y");
  both->LoadAsync("z");
  EXPECT_EQ(source->syncLoads, 1);
  EXPECT_EQ(source->calls.back().name, "z");
}

}  // namespace
