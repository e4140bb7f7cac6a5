// Disposable resources: disposal runs once, values after disposal, the order of an added action,
// counted handles, and objects destroyed on disposal read null afterwards.
#include "framework/resources/disposable_resource.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "tests/support/engine_harness.h"

namespace {

using KQ::AssetBundle::DisposableResource;
using KQ::AssetBundle::ResourcePtr;
using Text = std::string;

// Checks the resources that DisposableResource makes by letting each disposal append a letter to a
// journal string, so that the number and order of disposals can be read from the text. Journaled
// supplies the usual source, marked "s", which counted resources and added actions wrap. The
// journal is captured by reference and must outlive the resources that write to it. The last test
// works on an engine object instead and looks at its handle after destruction.
std::shared_ptr<Text> Value(const char* s) { return std::make_shared<Text>(s); }

// A resource whose disposal writes `mark` into the journal.
ResourcePtr<Text> Journaled(std::string& journal, const char* mark, std::shared_ptr<Text> value) {
  // Only the pointer mark is captured, not its text, so callers must pass a string that outlives
  // the resource, such as a literal.
  return DisposableResource::Create<Text>(engine::rx::Disposable::Create([&journal, mark] { journal += mark; }),
                                          std::move(value));
}

TEST(DisposableResourceTest, EachKindDisposesOnceAndReadsItsValueAfterwards) {
  struct Case {
    const char* what;
    // A function rather than a finished resource, so that each case is built on the journal of its
    // own round.
    std::function<ResourcePtr<Text>(std::string& journal)> make;
    const char* journal;     // after two disposals
    bool valueAfterDispose;  // Value() still the value once disposed
  };
  const Case cases[] = {
      {"from functions: the value is gone once disposed",
       [](std::string& j) {
         // The second lambda could return v at any time, so a null after disposal comes from the
         // resource itself.
         auto v = Value("a");
         return DisposableResource::Create<Text>([&j] { j += "d"; }, [v] { return v; });
       },
       "d", false},
      {"from a value: the value stays", [](std::string& j) { return Journaled(j, "d", Value("a")); }, "d", true},
      {"plus an action: the source first, then the action",
       [](std::string& j) {
         // The wrapper disposes its source before it runs the added action, hence "sa" and not
         // "as".
         return DisposableResource::DoOnDispose<Text>(Journaled(j, "s", Value("a")), [&j] { j += "a"; });
       },
       "sa", true},
      {"counted, primary only: disposing it gives the source back",
       [](std::string& j) {
         // No handle is taken, so disposing the primary drops the last claim on the source.
         ResourcePtr<Text> r = DisposableResource::RefCount<Text>(Journaled(j, "s", Value("a")));
         return r;
       },
       "s", true},
  };
  for (const Case& c : cases) {
    std::string journal;
    ResourcePtr<Text> r = c.make(journal);
    ASSERT_TRUE(r->Value()) << c.what;
    EXPECT_EQ(*r->Value(), "a") << c.what;
    r->Dispose();
    // Must add nothing: a second run of the disposal would leave "dd" where "d" is expected.
    r->Dispose();
    EXPECT_EQ(journal, c.journal) << c.what;
    EXPECT_EQ(static_cast<bool>(r->Value()), c.valueAfterDispose) << c.what;
  }
}

TEST(DisposableResourceTest, AResourceFromFunctionsDroppedUndisposedRunsItsAction) {
  std::string journal;
  DisposableResource::Create<Text>([&journal] { journal += "d"; }, [] { return Value("a"); }).reset();
  EXPECT_EQ(journal, "d");
  // Disposed first: the drop runs nothing more.
  auto r = DisposableResource::Create<Text>([&journal] { journal += "d"; }, [] { return Value("a"); });
  // The first resource already left "d", so this makes "dd". A drop that ran the action again
  // would make "ddd".
  r->Dispose();
  r.reset();
  EXPECT_EQ(journal, "dd");
}

TEST(DisposableResourceTest, HandlesGiveTheSourceBackWithTheLastOneOrAtAForce) {
  struct Case {
    const char* what;
    bool force;                         // DisposeForce once both handles are out
    std::vector<std::string> journals;  // after: primary, handle 1 (twice), handle 2, a late handle
  };
  // Counted: the primary and two handles share the source, so it is given back at the third
  // disposal, when handle 2 goes. Forced: "s" is there before the first snapshot, and nothing
  // later adds to it.
  const Case cases[] = {
      {"counted", false, {"", "", "s", "s"}},
      {"forced", true, {"s", "s", "s", "s"}},
  };
  for (const Case& c : cases) {
    std::string journal;
    std::vector<std::string> seen;
    auto counted = DisposableResource::RefCount<Text>(Journaled(journal, "s", Value("a")));
    ResourcePtr<Text> first = counted->GetDisposableResource();
    ResourcePtr<Text> second = counted->GetDisposableResource();
    // Comes before the primary's own disposal, so the force acts while all three claims are still
    // open.
    if (c.force) counted->DisposeForce();
    counted->Dispose();
    seen.push_back(journal);
    first->Dispose();
    first->Dispose();  // one count, once
    seen.push_back(journal);
    // Holds in the forced case too, because a source made from a value keeps that value after its
    // disposal.
    EXPECT_EQ(*second->Value(), "a") << c.what;
    second->Dispose();
    seen.push_back(journal);
    EXPECT_TRUE(counted->IsDisposed()) << c.what;
    // A handle taken after the end is still an object that can be disposed, and it does not give
    // the source back again.
    counted->GetDisposableResource()->Dispose();
    seen.push_back(journal);
    EXPECT_EQ(seen, c.journals) << c.what;
  }
}

TEST(DisposableResourceTest, DisposeAndGetLeavesTheCallerTheOnlyReference) {
  std::string journal;
  auto counted = DisposableResource::RefCount<Text>(Journaled(journal, "s", Value("a")));
  // Takes a handle and gives up the primary in one call. The journal stays empty because that
  // handle now keeps the source.
  ResourcePtr<Text> only = counted->DisposeAndGetDisposableResouce();
  EXPECT_EQ(journal, "");
  only->Dispose();
  EXPECT_EQ(journal, "s");
  auto made = KQ::AssetBundle::RefCountDisposableResource<Text>::Create([&journal] { journal += "c"; }, Value("b"));
  // With no handles out, this is the last claim, so the action runs at once and "s" becomes "sc".
  made->Dispose();
  EXPECT_EQ(journal, "sc");
}

TEST(DisposableResourceTest, DestructionUponDisposalDestroysAndTheValueReadsNull) {
  testing_support::EngineHarness h;
  engine::GameObject* object = engine::GameObject::Create("Pooled");
  // The type must be written out, since nullptr alone gives the template nothing to deduce it
  // from. No object means no resource.
  EXPECT_EQ(DisposableResource::CreateDestructionUponDisposal<engine::GameObject>(nullptr), nullptr);
  ResourcePtr<engine::GameObject> r = DisposableResource::CreateDestructionUponDisposal(object->GetRef());
  ASSERT_TRUE(r);
  EXPECT_EQ(r->Value().Get(), object);
  r->Dispose();
  // The engine is stepped between the disposal and the check, so the destruction has taken effect
  // when the handle is read. From here on the raw pointer object must not be used.
  h.Step();
  EXPECT_FALSE(r->Value());  // the handle, not a dangling pointer
  // A handle to a destroyed object counts as null here, just like the nullptr above.
  EXPECT_EQ(DisposableResource::CreateDestructionUponDisposal(r->Value()), nullptr);
}

}  // namespace
