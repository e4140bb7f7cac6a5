// The tracker client against a fake of its three endpoints over HTTPS with a test CA.
#include "framework/debug/redmine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <nlohmann/json.hpp>

#include "tests/support/fault_server.h"
#include "tests/support/log_capture.h"
#include "tests/support/test_ca.h"

namespace {

using namespace std::chrono_literals;
using KQ::Redmine::Redmine;
using KQ::Redmine::RedmineConfig;
using testing_support::TestReply;
using testing_support::TestRequest;

constexpr const char* kIssues = R"({"issues":[
  {"id":7,"project":{"id":3,"name":"Vorn"},"tracker":{"id":1,"name":"Bug"},"status":{"id":2,"name":"Open"},
   "priority":{"id":4,"name":"Normal"},"author":{"id":5,"name":"Ann"},"assigned_to":null,
   "subject":"Rope sags","description":null,"start_date":"2027-01-01","due_date":null,"done_ratio":30,
   "estimated_hours":null,"custom_fields":[{"id":1,"name":"Build","value":"1.0"},
   {"id":2,"name":"Platforms","value":["ios","android"]},{"id":3,"name":"Score","value":4},
   {"id":4,"name":"Note","value":null}],"created_on":"2027-01-01T00:00:00Z","updated_on":null}],
  "total_count":1,"offset":0,"limit":100})";

// The fake tracker: answers by path, records what it was sent.
class RedmineTest : public ::testing::Test {
 protected:
  RedmineTest() : server_(&ca_) {
    auto record = [this](const TestRequest& r) {
      std::lock_guard lock(mutex_);
      requests_.push_back(r);
    };
    server_.Route("GET", "/issues.json", [=, this](const TestRequest& r) {
      record(r);
      return Answer(kIssues);
    });
    server_.Route("GET", "/projects/3/memberships.json", [=, this](const TestRequest& r) {
      record(r);
      return Answer(R"({"memberships":[{"id":9,"project":{"id":3,"name":"Vorn"},"user":{"id":5,"name":"Ann"},
        "roles":[{"id":1,"name":"Developer"}]}],"total_count":1,"offset":0,"limit":25})");
    });
    server_.Route("PUT", "/issues/7.json", [=, this](const TestRequest& r) {
      record(r);
      return Answer("");
    });
    Redmine& client = Redmine::Instance();
    client.SetConfig(std::make_shared<RedmineConfig>("https", server_.HostPort(), 3));
    client.SetCaFile(ca_.CaFile().string());
    client.SetTimeouts(2000ms, 2000ms);
    ::unsetenv(Redmine::AccessKeyEnvironmentVariable);
  }
  ~RedmineTest() override { ::unsetenv(Redmine::AccessKeyEnvironmentVariable); }

  TestReply Answer(std::string body) {
    std::lock_guard lock(mutex_);
    TestReply r = next_ ? *next_ : TestReply{200, std::move(body)};
    return r;
  }
  void AnswerEverythingWith(TestReply reply) {
    std::lock_guard lock(mutex_);
    next_ = std::move(reply);
  }
  std::vector<TestRequest> Requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }

  // Calls of one operation's two callbacks.
  struct Calls {
    int succeeded = 0;
    std::vector<std::string> errors;
  };
  Calls List() {
    Calls c;
    Redmine::Instance().GetTicketList([&](KQ::Redmine::TicketList l) { c.succeeded += !l.issues.empty(); },
                                      [&](const std::string& e) { c.errors.push_back(e); });
    return c;
  }
  KQ::Redmine::Ticket FirstTicket() {
    KQ::Redmine::Ticket t;
    Redmine::Instance().GetTicketList([&](KQ::Redmine::TicketList l) { t = l.issues.at(0); }, nullptr);
    return t;
  }

  testing_support::TestCa ca_;
  testing_support::FaultServer server_;
  std::mutex mutex_;
  std::vector<TestRequest> requests_;
  std::optional<TestReply> next_;
};

TEST_F(RedmineTest, OnlyATrustedCertificateIsAccepted) {
  testing_support::TestCa stranger;
  Redmine::Instance().SetCaFile(stranger.CaFile().string());
  Calls refused = List();
  EXPECT_EQ(refused.succeeded, 0);
  EXPECT_EQ(refused.errors.size(), 1u);
  Redmine::Instance().SetCaFile(ca_.CaFile().string());
  Calls accepted = List();
  EXPECT_EQ(accepted.succeeded, 1);
  EXPECT_TRUE(accepted.errors.empty()) << accepted.errors[0];
}

TEST_F(RedmineTest, ListsAreReadLenientlyFromTheProjectsUrls) {
  const KQ::Redmine::Ticket t = FirstTicket();
  EXPECT_EQ(t.id, 7);
  ASSERT_TRUE(t.project.has_value());
  EXPECT_EQ(t.project->name, "Vorn");
  EXPECT_FALSE(t.assigned_to.has_value());
  EXPECT_EQ(t.author.name, "Ann");
  EXPECT_EQ(t.fixed_version.id, 0) << "absent takes the default";
  EXPECT_EQ(t.updated_on, "") << "null takes the default";
  ASSERT_EQ(t.custom_fields.size(), 4u);
  EXPECT_EQ(t.custom_fields[0].value, "1.0");
  EXPECT_EQ(t.custom_fields[1].value, R"(["ios","android"])");
  EXPECT_EQ(t.custom_fields[2].value, "4");
  EXPECT_EQ(t.custom_fields[3].value, "");

  KQ::Redmine::MemberList members;
  Redmine::Instance().GetMemberList([&](KQ::Redmine::MemberList m) { members = std::move(m); }, nullptr);
  ASSERT_EQ(members.memberships.size(), 1u);
  EXPECT_EQ(members.memberships[0].roles.at(0).name, "Developer");

  const auto sent = Requests();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].Param("project_id"), "3");
  EXPECT_EQ(sent[0].Param("limit"), "100");
  EXPECT_EQ(sent[1].path, "/projects/3/memberships.json");
}

TEST_F(RedmineTest, AnUpdateSendsNullsBackAsNullsAndAnEmptyAnswerSucceedsOnce) {
  const KQ::Redmine::Ticket t = FirstTicket();
  ::setenv(Redmine::AccessKeyEnvironmentVariable, "s3cret-key", 1);
  testing_support::LogCapture logs;
  int succeeded = 0;
  std::vector<std::string> errors;
  Redmine::Instance().UpdateTicket(
      t, [&] { ++succeeded; }, [&](const std::string& e) { errors.push_back(e); });
  EXPECT_EQ(succeeded, 1);
  EXPECT_TRUE(errors.empty());

  const TestRequest put = Requests().back();
  EXPECT_EQ(put.method, "PUT");
  EXPECT_EQ(put.Header("Content-Type"), "application/json");
  EXPECT_EQ(put.body,
            R"({"issue":{"project_id":3,"tracker_id":1,"status_id":2,"priority_id":4,"assigned_to_id":null,)"
            R"("subject":"Rope sags","description":null,"start_date":"2027-01-01","due_date":null,"done_ratio":30,)"
            R"("estimated_hours":null}})");
  // The key rides in its header only; the URL keeps its empty key.
  EXPECT_EQ(put.Header("X-Redmine-API-Key"), "s3cret-key");
  EXPECT_EQ(put.Param("key"), "");
  EXPECT_EQ(put.Param("limit"), "100");
  for (const auto& line : logs.lines()) EXPECT_EQ(line.text.find("s3cret"), std::string::npos) << line.text;
}

TEST_F(RedmineTest, EveryFailureReachesErrorEventAloneAndOnce) {
  struct Case {
    const char* name;
    TestReply reply;
    const char* errorPart;
  };
  const std::vector<Case> cases = {
      {"401", {401, R"({"errors":["no"]})"}, "HTTP 401"},
      {"404", {404, "<html>missing</html>", "text/html"}, "HTTP 404"},
      {"422", {422, R"({"errors":["Subject cannot be blank"]})"}, "HTTP 422"},
      {"500", {500, "<html>oops</html>", "text/html"}, "HTTP 500"},
      {"invalid JSON", {200, "{\"issues\": ["}, "not JSON"},
      {"slow", {200, kIssues, "application/json", 3000ms}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnswerEverythingWith(c.reply);
    Redmine::Instance().SetTimeouts(1000ms, 400ms);
    Calls list = List();
    EXPECT_EQ(list.succeeded, 0);
    ASSERT_EQ(list.errors.size(), 1u);
    EXPECT_NE(list.errors[0].find(c.errorPart), std::string::npos) << list.errors[0];
    int updated = 0, failed = 0;
    Redmine::Instance().UpdateTicket(
        {}, [&] { ++updated; }, [&](const std::string&) { ++failed; });
    if (c.reply.status != 200) {
      EXPECT_EQ(updated, 0);
      EXPECT_EQ(failed, 1);
    }
  }
}

TEST_F(RedmineTest, AThrowingSucceededEventIsReportedOnceThroughErrorEvent) {
  int calls = 0;
  std::vector<std::string> errors;
  Redmine::Instance().GetTicketList(
      [&](KQ::Redmine::TicketList) {
        ++calls;
        throw std::runtime_error("caller broke");
      },
      [&](const std::string& e) { errors.push_back(e); });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(errors, (std::vector<std::string>{"caller broke"}));
}

TEST_F(RedmineTest, AConfigurationThatWouldBendTheUrlIsRefusedBeforeAnyRequest) {
  for (const std::pair<const char*, std::string>& bad :
       std::vector<std::pair<const char*, std::string>>{{"ftp", server_.HostPort()},
                                                        {"https", "evil.example/x?"},
                                                        {"https", "user@" + server_.HostPort()},
                                                        {"https", "a b"},
                                                        {"https", "host#frag"},
                                                        {"https", std::string("ho\nst")}}) {
    SCOPED_TRACE(bad.second);
    Redmine::Instance().SetConfig(std::make_shared<RedmineConfig>(bad.first, bad.second, 3));
    Calls c = List();
    EXPECT_EQ(c.succeeded, 0);
    EXPECT_EQ(c.errors.size(), 1u);
  }
  EXPECT_TRUE(Requests().empty());
}

}  // namespace
