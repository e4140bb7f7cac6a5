// BaseDisposable: each release runs once, in order, whichever disposal path comes first.
#include "framework/save/base_disposable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Records the release calls into a journal that outlives the object.
class Resource : public BaseDisposable {
 public:
  explicit Resource(std::string& journal) : journal_(journal) {}
  ~Resource() override { Finalize(); }

 protected:
  void DisposeUnmanaged() override { journal_ += "U"; }
  void DisposeManaged() override { journal_ += "M"; }

 private:
  std::string& journal_;
};

TEST(BaseDisposableTest, DisposalPathsRunTheirReleasesOnce) {
  struct Case {
    const char* what;
    void (*run)(Resource&);
    const char* journal;  // after the paths ran and the object was destroyed
  };
  const Case cases[] = {
      {"nothing: the finaliser releases the unmanaged part", [](Resource&) {}, "U"},
      {"Dispose", [](Resource& r) { r.Dispose(); }, "UM"},
      {"Dispose twice",
       [](Resource& r) {
         r.Dispose();
         r.Dispose();
       },
       "UM"},
      {"Dispose(false)", [](Resource& r) { r.Dispose(false); }, "UM"},
      {"Dispose(true) then Dispose",
       [](Resource& r) {
         r.Dispose(true);
         r.Dispose();
       },
       "U"},
      {"Dispose then Dispose(false)",
       [](Resource& r) {
         r.Dispose();
         r.Dispose(false);
       },
       "UM"},
  };
  for (const Case& c : cases) {
    std::string journal;
    {
      Resource resource(journal);
      EXPECT_FALSE(resource.IsDisposed()) << c.what;
      c.run(resource);
    }
    EXPECT_EQ(journal, c.journal) << c.what;
  }
}

TEST(BaseDisposableTest, DisposeThroughTheBaseMarksDisposed) {
  std::string journal;
  std::unique_ptr<BaseDisposable> resource = std::make_unique<Resource>(journal);
  resource->Dispose();
  EXPECT_TRUE(resource->IsDisposed());
  resource.reset();
  EXPECT_EQ(journal, "UM");
}

}  // namespace
