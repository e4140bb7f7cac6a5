// The vorn-tracker tool against a fake tracker over HTTPS: listing, updating, and failing loudly.
#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>

#include "tests/support/fault_server.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_ca.h"

namespace {

using testing_support::TestReply;
using testing_support::TestRequest;

// Runs the real tool against a fake tracker inside the test process. The constructor sets up the
// routes and writes a config file naming the server, then each test calls Run and checks the
// output or the update bodies collected in puts_.
class VornTrackerTest : public ::testing::Test {
 protected:
  VornTrackerTest() : server_(&ca_) {
    // UpdateChangesOnlyWhatItIsToldTo depends on these values: assignee 5, 30 percent done and no
    // due date must come back in the update.
    server_.Route("GET", "/issues.json", [](const TestRequest&) {
      return TestReply{200, R"({"issues":[{"id":7,"project":{"id":3,"name":"Vorn"},"tracker":{"id":1,"name":"Bug"},
        "status":{"id":2,"name":"Open"},"priority":{"id":4,"name":"Normal"},"assigned_to":{"id":5,"name":"Ann"},
        "subject":"Rope sags","description":"d","start_date":null,"due_date":null,"done_ratio":30,
        "estimated_hours":1.5}],"total_count":1,"offset":0,"limit":100})"};
    });
    server_.Route("GET", "/projects/3/memberships.json", [](const TestRequest&) {
      return TestReply{200,
                       R"({"memberships":[{"id":9,"user":{"id":5,"name":"Ann"},"roles":[{"id":1,"name":"Dev"}]}]})"};
    });
    server_.Route("PUT", "/issues/7.json", [this](const TestRequest& r) {
      // The handler writes puts_ and the test reads it, so both take the mutex.
      std::lock_guard lock(mutex_);
      puts_.push_back(r.body);
      return TestReply{204, ""};
    });
    config_ = dir_.path() / "tracker.json";
    std::ofstream(config_) << R"({"protocol": "https", "hostName": ")" << server_.HostPort() << R"(", "projectId": 3})";
  }
  testing_support::ProgramRun Run(std::vector<std::string> args) {
    // The test's own arguments come last, so they can give --ca-file a second time. The
    // certificate case needs that later value to be the one used.
    std::vector<std::string> all = {"--config", config_.string(), "--ca-file", ca_.CaFile().string()};
    all.insert(all.end(), args.begin(), args.end());
    return testing_support::RunProgram(VORN_TRACKER_TOOL, all, true);
  }

  // Must be declared before the server, which is built from its address and has to be destroyed
  // before it.
  testing_support::TestCa ca_;
  testing_support::FaultServer server_;
  testing_support::TempDir dir_;
  std::filesystem::path config_;
  std::mutex mutex_;
  std::vector<std::string> puts_;
};

TEST_F(VornTrackerTest, ListsIssuesAndMembers) {
  auto issues = Run({"issues"});
  EXPECT_EQ(issues.exitCode, 0) << issues.out;
  EXPECT_NE(issues.out.find("#7\tOpen\t30%\tAnn\tRope sags"), std::string::npos) << issues.out;
  auto members = Run({"--json", "members"});
  ASSERT_EQ(members.exitCode, 0) << members.out;
  const auto json = nlohmann::json::parse(members.out);
  EXPECT_EQ(json["memberships"][0]["roles"][0]["name"], "Dev");
}

TEST_F(VornTrackerTest, UpdateChangesOnlyWhatItIsToldTo) {
  auto run = Run({"update", "7", "--status", "3", "--subject", "Rope sags less"});
  EXPECT_EQ(run.exitCode, 0) << run.out;
  std::lock_guard lock(mutex_);
  ASSERT_EQ(puts_.size(), 1u);
  const auto sent = nlohmann::json::parse(puts_[0])["issue"];
  EXPECT_EQ(sent["status_id"], 3);
  EXPECT_EQ(sent["subject"], "Rope sags less");
  // Neither the assignee nor the progress was on the command line. The tool has to send the values
  // the tracker listed, so that the update leaves them as they were.
  EXPECT_EQ(sent["assigned_to_id"], 5);
  EXPECT_EQ(sent["done_ratio"], 30);
  EXPECT_TRUE(sent["due_date"].is_null());
}

TEST_F(VornTrackerTest, AnyErrorExitsNonZeroWithItsText) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    const char* text;
  };
  // The fake tracker lists only issue 7, so 8 can't be found. /dev/null reads as an empty file,
  // which leaves the tool with no authority to check the server's certificate against.
  for (const Case& c : {Case{"unknown issue", {"update", "8", "--status", "1"}, "issue 8"},
                        Case{"untrusted certificate", {"--ca-file", "/dev/null", "issues"}, "vorn-tracker: "},
                        Case{"server error", {"update", "7"}, ""}}) {
    SCOPED_TRACE(c.name);
    // Replaces the fixture's 204 reply for the rest of this test, so this case has to come last.
    if (std::string(c.name) == "server error")
      server_.Route("PUT", "/issues/7.json", [](const TestRequest&) { return TestReply{422, R"({"errors":["x"]})"}; });
    auto run = Run(c.args);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.out.find(c.text), std::string::npos) << run.out;
    // Here the HTTP status in the output is what shows that the tracker's refusal was passed on.
    if (std::string(c.name) == "server error") {
      EXPECT_NE(run.out.find("HTTP 422"), std::string::npos) << run.out;
    }
  }
}

}  // namespace
