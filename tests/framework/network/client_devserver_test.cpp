// The client's wire format against vorn-devserver, a real peer started as a child process on
// 127.0.0.1: the road of the three commands, repeated requests, and every fault mode.
#include <gtest/gtest.h>
#include <httplib.h>

#include "framework/network/client_pipeline.h"
#include "framework/network/network_response.h"
#include "tests/framework/network/dev_server_process.h"
#include "tests/framework/network/wire_tools.h"
#include "tests/support/engine_harness.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_dir.h"

namespace KQ::Network {
namespace {

using wire_test::RequestBody;
using wire_test::TestCommand;

using wire_test::kInitialKey;

// What the request manager does with one command, minus the queue: encode, post, check, apply.
class TestClient {
 public:
  explicit TestClient(int port) : port_(port) {}

  // Body and headers fetched once and kept, as the request manager keeps them for a retry.
  struct Encoded {
    Bytes body;
    HttpHeaders headers;
  };
  Encoded Encode(const RequestBody& body) {
    const HttpDataPtr data = encoder_->Encode(body);
    return {data->GetBody(), *data->GetHeaders()};
  }

  /// Posts and drops the answer, as when it is lost on the way back.
  void SendLost(const std::string& apiName, const Encoded& data) { Post(apiName, data, 5); }

  std::optional<NetworkException> Send(TestCommand& command, const Encoded& data, double timeoutSeconds = 5) {
    const auto res = Post(command.ApiName(), data, timeoutSeconds);
    TransportResponse response;
    if (!res) {
      response.error = httplib::to_string(res.error());
    } else {
      response.statusCode = res->status;
      response.body.assign(res->body.begin(), res->body.end());
      response.headers.emplace();
      for (const auto& [name, value] : res->headers) response.headers->AddReceived(name, value);
      if (res->status >= 400) response.error = "HTTP status " + std::to_string(res->status);
    }
    NetworkResponse checked(response, command, *decoder_,
                            SessionReset{kInitialKey, [this] { activity_.Initialize(kInitialKey); }});
    if (checked.Exception()) return checked.Exception();
    const auto* answer = command.ResponseBase()->Data();
    if (!activity_.Update(answer->SharedKey(), answer->Sessionid(), command.ResponseBase()->Timestamp()))
      return NetworkException(ClientErrorType::Unknown);
    return std::nullopt;
  }

  std::optional<NetworkException> Send(TestCommand& command, const RequestBody& body, double timeoutSeconds = 5) {
    return Send(command, Encode(body), timeoutSeconds);
  }

  const NetworkActivity& Activity() const { return activity_; }

 private:
  httplib::Result Post(const std::string& apiName, const Encoded& data, double timeoutSeconds) {
    httplib::Client client("127.0.0.1", port_);
    const auto seconds = static_cast<time_t>(timeoutSeconds);
    const auto micros = static_cast<time_t>((timeoutSeconds - static_cast<double>(seconds)) * 1e6);
    client.set_connection_timeout(seconds, micros);
    client.set_read_timeout(seconds, micros);
    httplib::Headers headers;
    std::string contentType;
    for (const auto& [name, value] : data.headers) {
      if (name == "Content-Type")
        contentType = value;
      else
        headers.emplace(name, value);
    }
    return client.Post("/" + apiName + "/", headers, std::string(data.body.begin(), data.body.end()), contentType);
  }

  int port_;
  NetworkActivity activity_{kInitialKey};
  std::shared_ptr<RequestEncoderWithNetworkActivity<RequestBody>> encoder_ =
      ClientPipeline::BuildActivityEncoder<RequestBody>(activity_);
  ResponseDecoderPtr decoder_ = ClientPipeline::BuildDecoder(activity_);
};

RequestBody WithUuid(const std::string& uuid) {
  RequestBody body;
  body.api.uuid = uuid;
  return body;
}

class ClientDevServerTest : public ::testing::Test {
 protected:
  std::unique_ptr<wire_test::DevServerProcess> Start(const std::vector<std::string>& args) {
    auto server =
        std::make_unique<wire_test::DevServerProcess>((scratch.path() / "dev.sqlite3").string(), kInitialKey, args);
    EXPECT_GT(server->Port(), 0) << "vorn-devserver did not start";
    return server;
  }
  testing_support::EngineHarness h;
  testing_support::TempDir scratch;
};

TEST_F(ClientDevServerTest, TheRoadOfTheThreeCommandsWithRepeatedRequests) {
  auto server = Start({});
  ASSERT_GT(server->Port(), 0);
  TestClient client(server->Port());

  // Each command's first answer is lost, so the client sends the same bytes again.
  TestCommand open("gate/open");
  const auto openRequest = client.Encode(WithUuid("device-1"));
  client.SendLost("gate/open", openRequest);
  ASSERT_FALSE(client.Send(open, openRequest));
  const std::string sessionId = client.Activity().SessionId();
  const std::string sessionKey = client.Activity().SharedKey();
  EXPECT_FALSE(sessionId.empty());
  EXPECT_GT(sessionKey.size(), 32u) << "the server's keys sign with more than the 32 characters that encrypt";
  EXPECT_EQ(open.Response()->data.epApi, "http://127.0.0.1:" + std::to_string(server->Port()) + "/");

  TestCommand entry("user/entry");
  const auto entryRequest = client.Encode(WithUuid("device-1"));
  client.SendLost("user/entry", entryRequest);
  ASSERT_FALSE(client.Send(entry, entryRequest)) << "a retried entry is accepted";
  const std::string uid = entry.Response()->data.Uid();
  const std::string pwd = entry.Response()->data.Pwd();
  EXPECT_FALSE(uid.empty());
  EXPECT_FALSE(pwd.empty());
  EXPECT_EQ(client.Activity().SessionId(), sessionId) << "an answer without a session id keeps the session";

  RequestBody login;
  login.user = {uid, pwd};
  TestCommand loginCommand("user/login");
  const auto loginRequest = client.Encode(login);
  client.SendLost("user/login", loginRequest);
  ASSERT_FALSE(client.Send(loginCommand, loginRequest));
  login.user.pwd = "wrong";
  TestCommand refused("user/login");
  const auto error = client.Send(refused, login);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->GetErrorLevel(), ErrorLevel::AccountNotFound);
  EXPECT_FALSE(error->Message().empty()) << "error answers are signed and encrypted like the others";

  // One line per request, and no secret in any of them.
  const auto lines = server->WaitForLines(8);
  EXPECT_EQ(lines.size(), 8u) << "the listening line and seven requests";
  for (const std::string& line : lines)
    for (const std::string& secret : {kInitialKey, sessionKey, sessionId, pwd})
      EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

// Each fault hits user/entry after a good gate/open, so the session the fault may end exists.
TEST_F(ClientDevServerTest, EveryFaultModeEndsAsTheClientExpects) {
  struct Row {
    const char* mode;
    ClientErrorType type;  // None: a server error of `level`, or success when level is None
    ErrorLevel level;
    bool sessionReset;
  };
  const Row rows[] = {
      {"silence", ClientErrorType::Transport, ErrorLevel::Warning, false},
      {"unsigned-error", ClientErrorType::InvalidResponseHash, ErrorLevel::Critical, false},
      {"uppercase-hash", ClientErrorType::InvalidResponseHash, ErrorLevel::Critical, false},
      {"no-result", ClientErrorType::InvalidResponseHeader, ErrorLevel::Critical, false},
      {"spaced-zero", ClientErrorType::None, ErrorLevel::None, false},
      {"maintenance", ClientErrorType::None, ErrorLevel::Maintenance, false},
      {"broken-key", ClientErrorType::None, ErrorLevel::BreakSharedKey, true},
      {"forged-broken-key", ClientErrorType::InvalidResponseHash, ErrorLevel::Critical, false},
      // The transport undoes the declared encoding, so the signed bytes are not the ones received.
      {"gzip-encoding", ClientErrorType::InvalidResponseHash, ErrorLevel::Critical, false},
      {"slow", ClientErrorType::Transport, ErrorLevel::Warning, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.mode);
    auto server = Start({"--fault", std::string("user/entry=") + row.mode, "--slow-ms", "800", "--silence-s", "5"});
    ASSERT_GT(server->Port(), 0);
    TestClient client(server->Port());
    TestCommand open("gate/open");
    ASSERT_FALSE(client.Send(open, WithUuid("device-2")));
    const std::string sessionId = client.Activity().SessionId();

    TestCommand entry("user/entry");
    const auto error = client.Send(entry, WithUuid("device-2"), 0.3);
    if (row.type == ClientErrorType::None && row.level == ErrorLevel::None) {
      EXPECT_FALSE(error) << error->what();
    } else {
      ASSERT_TRUE(error);
      EXPECT_EQ(error->GetErrorLevel(), row.level);
      EXPECT_EQ(error->GetClientErrorType(), row.type);
      if (row.type == ClientErrorType::None) {
        EXPECT_FALSE(error->Message().empty()) << "the body's message";
      }
    }
    EXPECT_EQ(client.Activity().SessionId().empty(), row.sessionReset);
    EXPECT_EQ(client.Activity().SessionId(), row.sessionReset ? std::string() : sessionId);
    EXPECT_EQ(client.Activity().SharedKey() == kInitialKey, row.sessionReset);
  }
}

TEST_F(ClientDevServerTest, ASlowAnswerArrivesWhenTheClientWaitsAndAFaultCanCoverTheWholeRun) {
  auto slow = Start({"--fault", "slow", "--slow-ms", "300"});
  ASSERT_GT(slow->Port(), 0);
  TestClient patient(slow->Port());
  TestCommand open("gate/open");
  EXPECT_FALSE(patient.Send(open, WithUuid("device-3"), 5));

  auto maintenance = Start({"--fault", "maintenance"});
  ASSERT_GT(maintenance->Port(), 0);
  TestClient client(maintenance->Port());
  TestCommand closed("gate/open");
  const auto error = client.Send(closed, WithUuid("device-3"));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->ErrorId(), 50001);
  EXPECT_EQ(error->Message(), "The server is under maintenance.");
}

TEST_F(ClientDevServerTest, UnknownPathsAreLoggedAndBadOptionsRefused) {
  auto server = Start({});
  ASSERT_GT(server->Port(), 0);
  httplib::Client client("127.0.0.1", server->Port());
  client.set_read_timeout(5, 0);
  const auto res = client.Post("/user/delete/", "x", "application/octet-stream");
  ASSERT_TRUE(res);
  EXPECT_EQ(res->status, 404);
  const auto lines = server->WaitForLines(2);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1], "POST /user/delete/ -> HTTP 404");

  struct Case {
    std::vector<std::string> args;
    const char* why;
  };
  for (const Case& c : {Case{{"--initial-key", "short"}, "a key under 32 characters"},
                        Case{{"--initial-key", kInitialKey, "--fault", "sometimes"}, "an unknown fault"},
                        Case{{"--initial-key", kInitialKey, "--fault", "user/delete=slow"}, "an unknown command"},
                        Case{{"--initial-key", kInitialKey, "--port", "70000"}, "a port out of range"}}) {
    const auto run = testing_support::RunProgram(VORN_DEVSERVER_PROGRAM, c.args, true);
    EXPECT_EQ(run.exitCode, 2) << c.why;
    EXPECT_NE(run.out.find("usage: vorn-devserver"), std::string::npos) << c.why;
    EXPECT_EQ(run.out.find("short"), std::string::npos) << "the key is never echoed";
    EXPECT_EQ(run.out.find(kInitialKey), std::string::npos) << "the key is never echoed";
  }
}

}  // namespace
}  // namespace KQ::Network
