// NetworkActivity's session rules and NetworkLog's per-command logs.
#include <gtest/gtest.h>

#include "framework/network/network_activity.h"
#include "framework/network/network_exception.h"
#include "framework/network/network_log.h"
#include "tests/framework/debug/debug_mode_scope.h"
#include "tests/framework/network/wire_tools.h"

namespace KQ::Network {
namespace {

// Drives a NetworkActivity through updates, refusals and a reset while a subscriber counts the
// notifications, then checks when NetworkLog records. Each activity test has its own object, so
// its state passes only between the calls inside that test. The log functions are static and share
// one list, so the last test empties it again before it ends.
TEST(NetworkActivityTest, UpdateKeepsWhatTheAnswerLeavesEmpty) {
  NetworkActivity activity("initial");
  int published = 0;
  auto subscription = activity.Subscribe([&](const NetworkActivity* a) {
    EXPECT_EQ(a, &activity);
    ++published;
  });
  EXPECT_EQ(activity.SessionId(), "");
  EXPECT_EQ(published, 0) << "nothing is replayed on subscription";

  // Three accepted updates publish three times, even the second, which moves only the timestamp
  // from 3 to 5.
  ASSERT_TRUE(activity.Update("key-1", "sid-1", 3));
  ASSERT_TRUE(activity.Update("", "", 5));
  EXPECT_EQ(activity.SharedKey(), "key-1");
  EXPECT_EQ(activity.SessionId(), "sid-1");
  EXPECT_EQ(activity.TimeStamp(), 5);
  ASSERT_TRUE(activity.Update("", "sid-2", 6));
  EXPECT_EQ(activity.SharedKey(), "key-1");
  EXPECT_EQ(activity.SessionId(), "sid-2");
  EXPECT_EQ(published, 3);

  // Update reads an empty id as "keep", so it takes Initialize to clear the session. It publishes
  // too, hence the count of 4.
  activity.Initialize("initial");
  EXPECT_EQ(activity.SharedKey(), "initial");
  EXPECT_EQ(activity.SessionId(), "");
  EXPECT_EQ(activity.TimeStamp(), 0);
  EXPECT_EQ(published, 4);
  subscription.Dispose();
}

// A session id goes into a header: one that could split it never gets there.
TEST(NetworkActivityTest, ASessionIdThatCouldSplitAHeaderIsRefused) {
  NetworkActivity activity("initial");
  ASSERT_TRUE(activity.Update("key-1", "sid-1", 1));
  int published = 0;
  auto subscription = activity.Subscribe([&](const NetworkActivity*) { ++published; });
  // The third string is given its length of 3, because a plain literal would end at the NUL and
  // arrive as "a".
  for (const std::string& bad : {std::string("a\r\nX-Evil: 1"), std::string("a\n"), std::string("a\0b", 3)}) {
    // A refusal is all or nothing: key-2 and time 9 are dropped with the bad id.
    EXPECT_FALSE(activity.Update("key-2", bad, 9));
    EXPECT_EQ(activity.SessionId(), "sid-1");
    EXPECT_EQ(activity.SharedKey(), "key-1");
    EXPECT_EQ(activity.TimeStamp(), 1);
  }
  EXPECT_EQ(published, 0);
  subscription.Dispose();
}

TEST(NetworkLogTest, OneLogPerCommandInDebugModeOnly) {
  {
    testing_support::DebugModeScope off(false);
    NetworkLog::Start(wire_test::TestCommand("gate/open"));
    NetworkLog::Add("ignored");
    EXPECT_TRUE(NetworkLog::LogIndexes().empty()) << "outside debug mode the list never grows";
    EXPECT_EQ(NetworkLog::Current(), nullptr);
  }
  testing_support::DebugModeScope on(true);
  NetworkLog::Add("before any command");
  NetworkLog::Start(wire_test::TestCommand("gate/open"));
  NetworkLog::Add("first");
  NetworkLog::Format("UUID: {0}", "u-1");
  // Constructing the exception is enough to write its error line into the current log, so this
  // must stand before the second Start.
  NetworkException timeout(ClientErrorType::Timeout);
  NetworkLog::Start(wire_test::TestCommand("gate/open"));
  NetworkLog::Add("second");
  EXPECT_EQ(NetworkLog::LogIndexes(), (std::vector<std::string>{"gate/open", "gate/open"}));
  EXPECT_EQ(NetworkLog::GetLog("gate/open"), "first\nUUID: u-1\n" + KQDebug::ErrorLine("Timeout"))
      << "the first of two logs of one name";
  EXPECT_EQ(NetworkLog::GetLog("user/login"), "");
  EXPECT_NE(NetworkLog::Output().find("second"), std::string::npos);
  NetworkLog::Clear();
  EXPECT_TRUE(NetworkLog::LogIndexes().empty());
  EXPECT_EQ(NetworkLog::Current(), nullptr);
}

}  // namespace
}  // namespace KQ::Network
