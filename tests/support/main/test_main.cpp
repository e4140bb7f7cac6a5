// The main of every test executable: GoogleTest, plus the engine reset after each test, so a test
// that boots nothing still leaves no process-wide state (singletons, settings, subscriptions,
// waiting tasks) to the tests after it, in any order.
#include <gtest/gtest.h>

#include "engine/core/engine_reset.h"

namespace {

class ResetAfterEachTest final : public ::testing::EmptyTestEventListener {
 public:
  // Runs after the test object (and its harness) is gone.
  void OnTestEnd(const ::testing::TestInfo&) override { engine::EngineReset::RunAll(); }
};

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new ResetAfterEachTest);
  return RUN_ALL_TESTS();
}
