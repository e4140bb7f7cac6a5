// The fallible-call shape: which side a Result holds, and that values move out whole.
#include "engine/core/result.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Parse and Write each return an Error or a success through the same Result shape, and the tests
// read both sides.
engine::Result<int> Parse(bool ok) {
  if (!ok) return engine::Error{"not a number"};
  return 7;
}

engine::Result<void> Write(bool ok) {
  if (!ok) return engine::Error{"disk full"};
  return engine::Ok();
}

TEST(ResultTest, HoldsTheSideItWasMadeWith) {
  auto good = Parse(true);
  ASSERT_TRUE(good);
  EXPECT_EQ(*good, 7);
  // Asking a successful Result for its error text is allowed and gives an empty string.
  EXPECT_EQ(good.ErrorText(), "");
  auto bad = Parse(false);
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.ErrorText(), "not a number");
  EXPECT_EQ(bad.ValueOr(3), 3);
  EXPECT_TRUE(Write(true).IsOk());
  EXPECT_EQ(Write(false).ErrorText(), "disk full");
}

TEST(ResultTest, MoveOnlyValuesMoveOut) {
  engine::Result<std::unique_ptr<int>> r(std::make_unique<int>(5));
  // A unique_ptr cannot be copied, so Value is called on an rvalue to hand ownership over to p.
  std::unique_ptr<int> p = std::move(r).Value();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(*p, 5);
}

}  // namespace
