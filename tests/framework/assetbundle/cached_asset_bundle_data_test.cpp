// Bundle entries: shared counts, forced releases that take one reference from each dependency,
// a release on nothing, an immediate completion for a loaded entry, and total progress.
#include "framework/assetbundle/cached_asset_bundle_data.h"

#include <gtest/gtest.h>

#include "engine/bundle/bundle_writer.h"
#include "tests/support/engine_harness.h"

namespace {

using KQ::AssetBundle::CachedAssetBundleData;

std::shared_ptr<CachedAssetBundleData> Entry(const std::string& name,
                                             std::vector<std::shared_ptr<CachedAssetBundleData>> deps = {}) {
  return std::make_shared<CachedAssetBundleData>(name, std::move(deps), nullptr, nullptr, nullptr);
}

engine::AssetBundleHandle Open(const std::string& name) {
  engine::BundleWriter w(name);
  w.AddAsset("x.txt", engine::Bytes{'x'});
  return engine::AssetBundle::LoadFromMemory(w.Finish().Value(), name).Value();
}

TEST(CachedAssetBundleDataTest, SharedCountsAndForcedReleases) {
  testing_support::EngineHarness h;
  auto dep = Entry("dep");
  auto top = Entry("top", {dep});
  dep->Register(nullptr, nullptr);  // held by top and by an outside request
  top->LoadCompleted(Open("top"));
  top->Register(nullptr, nullptr);
  top->Register(nullptr, nullptr);
  ASSERT_EQ(top->ReferenceCount(), 3);
  auto released = top->Release(false, true);  // forced: top at once, dep loses one
  EXPECT_EQ(released, (std::vector<std::shared_ptr<CachedAssetBundleData>>{top}));
  EXPECT_EQ(dep->ReferenceCount(), 1);
  EXPECT_FALSE(top->IsLoadCompleted());
  EXPECT_TRUE(engine::AssetBundle::GetAllLoadedAssetBundles().empty());
  EXPECT_TRUE(top->Release(false, false).empty());  // already released: nothing changes
  EXPECT_EQ(dep->ReferenceCount(), 1);
  EXPECT_EQ(dep->Release(false, false), (std::vector<std::shared_ptr<CachedAssetBundleData>>{dep}));
}

TEST(CachedAssetBundleDataTest, RegisterOnALoadedEntryCompletesAtOnce) {
  testing_support::EngineHarness h;
  auto e = Entry("e");
  e->LoadCompleted(Open("e"));
  bool called = false;
  e->Register([&](engine::AssetBundleHandle b) { called = static_cast<bool>(b); }, [](const auto&) {});
  EXPECT_TRUE(called);
  EXPECT_EQ(e->CompletedEventCount(), 0u);
  EXPECT_EQ(e->ErrorEventCount(), 0u);
  e->Release(true, true);
}

TEST(CachedAssetBundleDataTest, TotalProgressOverDependencies) {
  testing_support::EngineHarness h;
  auto a = Entry("a"), b = Entry("b");
  auto top = Entry("top", {a, b});
  EXPECT_EQ(top->TotalProgress(), 0.0f);  // not started
  a->LoadCompleted(Open("a"));
  b->LoadCompleted(Open("b"));
  top->SetIsStartLoading(true);
  top->SetProgress(0.4f);
  EXPECT_NEAR(top->TotalProgress(), 0.8f, 1e-6);
  EXPECT_EQ(a->TotalProgress(), 1.0f);
  // A long chain of shared dependencies: each entry counted once per call, same value.
  std::vector<std::shared_ptr<CachedAssetBundleData>> chain{Entry("c0")};
  chain[0]->SetIsStartLoading(true);
  for (int i = 1; i < 200; ++i) {
    chain.push_back(Entry("c" + std::to_string(i), {chain.back(), chain.back()}));
    chain.back()->SetIsStartLoading(true);
  }
  EXPECT_EQ(chain.back()->TotalProgress(), 0.0f);
  a->Release(true, true);
  b->Release(true, true);
}

}  // namespace
