// The request manager against vorn-devserver on 127.0.0.1 (and an in-process recorder where the
// bytes on the wire matter): queue order, retries, time-outs, faults, session, account and logs.
#include "framework/network/network_manager.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "engine/net/http_client.h"
#include "framework/core/basic_config.h"
#include "framework/debug/kq_debug.h"
#include "framework/network/api_commands.h"
#include "framework/network/network_error_handler.h"
#include "framework/network/network_log.h"
#include "tests/framework/network/dev_server_process.h"
#include "tests/framework/network/wire_tools.h"
#include "tests/support/engine_harness.h"
#include "tests/support/fault_server.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_dir.h"

namespace KQ::Network {
namespace {

using wire_test::kInitialKey;

// What one played command ended with.
struct Outcome {
  // Counters rather than flags, so that a callback that runs twice shows up as 2.
  int succeeded = 0;
  int failed = 0;
  int critical = 0;
  // Empty unless the error callback ran, so the messages below test it before calling what().
  std::optional<NetworkException> error;
  // Each of the three callbacks ends a command, so any one of them ends the wait.
  bool Done() const { return succeeded + failed + critical > 0; }
};

class NetworkManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { BasicConfig::ForceDebugMode(true); }
  // The switch is static and would otherwise carry over into the next test.
  void TearDown() override { BasicConfig::ForceDebugMode(false); }

  // The servers outlive the harness, whose shut-down drops the client's kept connections (a
  // server stops at once then, instead of waiting for an idle keep-alive to end).
  wire_test::DevServerProcess* StartServer(const std::vector<std::string>& args = {}) {
    // The count of servers so far names the file, dev0.sqlite3, then dev1.sqlite3, so servers of
    // one test never share a database.
    const auto db = scratch.path() / ("dev" + std::to_string(servers.size()) + ".sqlite3");
    servers.push_back(std::make_unique<wire_test::DevServerProcess>(db.string(), kInitialKey, args));
    // A fatal assertion cannot stand in a function that returns a value, so callers repeat this
    // check with ASSERT_GT.
    EXPECT_GT(servers.back()->Port(), 0) << "vorn-devserver did not start";
    return servers.back().get();
  }

  // Configures and starts the manager for a host ("127.0.0.1:port").
  NetworkManager* StartManager(const std::string& host, float timeoutSeconds = 5, int retryCount = 0,
                               bool connect = true, const std::string& key = kInitialKey) {
    // The configuration has to be set before the start below, which takes it up. It holds a single
    // VM entry, matching the chosen network type. With connect false the manager works offline,
    // and the key serves until an answer brings another.
    NetworkManager::SetConfig(std::make_shared<NetworkConfig>(
        connect, NetworkType::VM,
        std::vector<NetworkConfig::NetworkTypeSettings>{{NetworkType::VM, ProtocolType::Http, host, key}},
        timeoutSeconds, retryCount));
    // A started manager takes a new configuration when it starts afresh.
    if (NetworkManager::Instance() != nullptr)
      NetworkManager::Reset();
    else
      NetworkManager::OnInitializeLoad();
    return NetworkManager::Instance();
  }
  NetworkManager* StartManager(int port, float timeoutSeconds = 5, int retryCount = 0) {
    return StartManager("127.0.0.1:" + std::to_string(port), timeoutSeconds, retryCount);
  }

  template <class C>
  std::shared_ptr<Outcome> Play(const std::shared_ptr<C>& command) {
    // Shared with the callbacks, which the command keeps. The counters therefore stay valid even
    // if a callback runs after the caller has dropped its outcome.
    auto outcome = std::make_shared<Outcome>();
    command->Play([outcome] { ++outcome->succeeded; },
                  [outcome](const NetworkException& e) {
                    ++outcome->failed;
                    outcome->error = e;
                  });
    // Setting this after Play is early enough, because outcomes are delivered while frames are
    // stepped, and none has been stepped in between.
    command->SetCriticalEvent([outcome] { ++outcome->critical; });
    return outcome;
  }

  // Steps frames until done() holds, bounded by a frame count and by real time.
  bool RunUntil(const std::function<bool()>& done, double seconds = 10) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // Each pass sleeps at least 1 ms, so 100000 frames take at least 100 s; for the shorter spans
    // used here the deadline ends the loop first.
    for (int frame = 0; frame < 100000 && std::chrono::steady_clock::now() < deadline; ++frame) {
      // Asked before the step, so a condition that already holds costs no frame. The predicate
      // runs once per frame, and one test uses that to count frames.
      if (done()) return true;
      h.Step();
      // Gives the server and the sockets real time to work between two frames.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asked once more, so that a condition met by the last step still counts.
    return done();
  }
  bool Finish(const std::shared_ptr<Outcome>& outcome, double seconds = 10) {
    return RunUntil([&] { return outcome->Done(); }, seconds);
  }
  // Steps for a while of real time.
  void RunFor(double seconds) {
    // The condition never holds, so the whole span is used up; the result carries no meaning here.
    RunUntil([] { return false; }, seconds);
  }

  // Members are destroyed in reverse order: the harness first, then the servers, and last this
  // folder, which holds the servers' databases.
  testing_support::TempDir scratch;
  std::vector<std::unique_ptr<wire_test::DevServerProcess>> servers;
  testing_support::EngineHarness h;
};

TEST_F(NetworkManagerTest, OfflineSucceedsInTheNextFrameWithTimeZeroAndNoTraffic) {
  StartManager("127.0.0.1:9", 5, 0, /*connect=*/false);
  std::vector<int64_t> times;
  NetworkManager::TimeEvent().Add(
      std::make_shared<const NetworkManager::TimeDelegate>([&](int64_t t) { times.push_back(t); }));
  auto outcome = Play(std::make_shared<GateOpen>());
  EXPECT_EQ(outcome->succeeded, 0) << "played, not yet queued";
  // One step both takes up the played command and reports its success, since there is no answer to
  // wait for.
  h.Step();
  EXPECT_EQ(outcome->succeeded, 1);
  // Exactly one time is reported, and it is 0 because nothing was sent that could be measured.
  EXPECT_EQ(times, std::vector<int64_t>{0});
  EXPECT_EQ(engine::HttpClient::InFlight(), 0u);
  EXPECT_TRUE(NetworkManager::CommandList().empty());
}

TEST_F(NetworkManagerTest, AnEncodingFailureFailsTheCommandWithoutTrafficOrRetry) {
  testing_support::FaultServer peer;
  // Two retries are allowed, yet the peer must see no request at all and the failure must be
  // reported once: encoding the same data again could not help.
  StartManager(peer.HostPort(), 5, 2, true, "a key far too short");
  auto outcome = Play(std::make_shared<GateOpen>());
  ASSERT_TRUE(Finish(outcome));
  ASSERT_EQ(outcome->failed, 1);
  // The signature step makes the body, so the encryption's failure surfaces as CreateHash.
  EXPECT_EQ(outcome->error->GetClientErrorType(), ClientErrorType::CreateHash);
  EXPECT_EQ(outcome->error->GetErrorLevel(), ErrorLevel::Critical);
  EXPECT_EQ(peer.Requests(), 0);
  EXPECT_FALSE(NetworkManager::IsLoading());
}

TEST_F(NetworkManagerTest, ATimeOutOfZeroIsOneErrorLineAndTheDefault) {
  NetworkManager* manager = StartManager("127.0.0.1:9", 0);
  int lines = 0;
  // Counts lines of level Error or above that name the setting. The bad value is to be reported
  // once and then replaced by the default.
  for (const auto& line : h.log().lines())
    if (line.level >= engine::LogLevel::Error && line.text.find("timeoutSeconds") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(manager->TimeoutSeconds(), NetworkManager::kDefaultTimeoutSeconds);
}

// Entry, login and gate-open against a fresh database; then the session and the account as kept,
// and no secret in any log of the run.
TEST_F(NetworkManagerTest, TheFullFlowKeepsSessionAndAccountAndNoLogHoldsASecret) {
  auto* server = StartServer();
  ASSERT_GT(server->Port(), 0);
  NetworkManager* manager = StartManager(server->Port());
  const std::string uuid = NetworkManager::SaveData().UUID();
  EXPECT_EQ(uuid.size(), 36u);

  auto login = std::make_shared<UserLogin>();
  // The body is built on each call from the account held at that moment. This same object is
  // played again below, after the entry, and then logs in with the new account.
  const std::string before = login->RequestJson();
  EXPECT_NE(before.find(R"("user":{"uid":"","pwd":""})"), std::string::npos) << "no account yet: empty uid and pwd";

  auto entry = std::make_shared<UserEntry>();
  auto entered = Play(entry);
  ASSERT_TRUE(Finish(entered));
  ASSERT_EQ(entered->succeeded, 1) << (entered->error ? entered->error->what() : "");
  EXPECT_TRUE(NetworkManager::IsEntry());
  const std::string uid = NetworkManager::SaveData().UserId();
  const std::string pwd = NetworkManager::SaveData().Password();
  // Load reads the record back from the store, so this compares the stored copy with the one in
  // memory.
  EXPECT_EQ(NetworkSaveData::Load().UserId(), uid) << "the account is stored";

  auto loggedIn = Play(login);
  ASSERT_TRUE(Finish(loggedIn));
  ASSERT_EQ(loggedIn->succeeded, 1) << (loggedIn->error ? loggedIn->error->what() : "");

  auto open = std::make_shared<GateOpen>();
  auto opened = Play(open);
  ASSERT_TRUE(Finish(opened));
  ASSERT_EQ(opened->succeeded, 1) << (opened->error ? opened->error->what() : "");
  ASSERT_NE(open->ResponseData(), nullptr);
  EXPECT_FALSE(open->ResponseData()->EpApi().empty());
  // These values are kept for two uses: to see that the next entry leaves them alone, and to
  // search the logs for them at the end.
  const std::string sessionId = manager->Activity()->SessionId();
  const std::string sessionKey = manager->Activity()->SharedKey();
  EXPECT_FALSE(sessionId.empty());
  EXPECT_NE(sessionKey, kInitialKey);
  EXPECT_GT(manager->Activity()->TimeStamp(), 0);
  EXPECT_FALSE(NetworkManager::IsLoading());

  // An answer without key and session id (entry) keeps both.
  auto again = Play(std::make_shared<UserEntry>());
  ASSERT_TRUE(Finish(again));
  EXPECT_EQ(again->succeeded, 1);
  EXPECT_EQ(manager->Activity()->SessionId(), sessionId);
  EXPECT_EQ(manager->Activity()->SharedKey(), sessionKey);
  // Read again, because the second entry may have stored another password; the old and the new one
  // are both searched for below.
  const std::string newPwd = NetworkManager::SaveData().Password();

  // After log-out: the initial key, no session, no "sid" on the wire.
  NetworkManager::LogOut();
  EXPECT_TRUE(manager->Activity()->SessionId().empty());
  EXPECT_EQ(manager->Activity()->SharedKey(), kInitialKey);
  // The scheme is written with a capital H and the address ends in a slash; the comparison is
  // exact in both.
  EXPECT_EQ(NetworkManager::BaseApiUrl(), "Http://127.0.0.1:" + std::to_string(server->Port()) + "/");
  // Copied before Clear empties the network log, because the search for secrets still needs these
  // lines.
  const std::string logsBeforeLogout = NetworkLog::Output();
  EXPECT_NE(NetworkLog::GetLog("user/login").find(R"("user":{"uid":"***","pwd":"***"})"), std::string::npos)
      << "the request line is there, its secrets masked";
  EXPECT_NE(NetworkLog::GetLog("gate/open").find("sid: ***"), std::string::npos);
  // Without this the earlier gate/open entry with its masked sid would still be found, and the
  // check for a missing sid after log-out would fail.
  NetworkLog::Clear();
  auto afterLogout = Play(std::make_shared<GateOpen>());
  ASSERT_TRUE(Finish(afterLogout));
  EXPECT_EQ(afterLogout->succeeded, 1) << "the server takes a request under the initial key";
  const std::string log = NetworkLog::GetLog("gate/open");
  EXPECT_NE(log.find("hash: ***"), std::string::npos) << log;
  EXPECT_EQ(log.find("sid:"), std::string::npos) << log;

  // Every line of every log of the run: the manager's, the basic log, the engine's, the server's.
  std::vector<std::string> lines;
  for (const auto& line : h.log().lines()) lines.push_back(line.text);
  lines.push_back(logsBeforeLogout);
  lines.push_back(NetworkLog::Output());
  lines.push_back(KQDebug::basicLogObject().LogString());
  for (const auto& line : server->Lines()) lines.push_back(line);
  // The gate/open after the log-out may have opened another session, so its id is searched for
  // too.
  const std::string lastSession = manager->Activity()->SessionId();
  for (const std::string& line : lines)
    for (const std::string& secret : {kInitialKey, sessionKey, sessionId, lastSession, uid, pwd, newPwd}) {
      // Searching for an empty text succeeds at position 0 of every line, so an empty value would
      // be reported as a leak everywhere.
      if (secret.empty()) continue;
      EXPECT_EQ(line.find(secret), std::string::npos) << "a secret in: " << line;
    }
}

// Answers sealed by the tools: a user id without a password, and no "data" at all, succeed and
// change neither key, session nor account; the time stamp is taken.
TEST_F(NetworkManagerTest, AnswersWithoutTheirFieldsKeepKeySessionAndAccount) {
  httplib::Server peer;
  peer.set_keep_alive_max_count(1);  // no idle connection holds the server's stop
  // Guards the sealed answer, which the test's thread replaces between rows while the peer's
  // threads read it.
  std::mutex mutex;
  wire_test::SealedBody sealed;
  peer.Post("/user/entry/", [&](const httplib::Request&, httplib::Response& res) {
    std::lock_guard lock(mutex);
    res.set_header("KQF_RESULT", "0");
    res.set_header("KQFHASH", sealed.hash);
    // The body is binary, so it is built from its full range; a C string would end at the first
    // zero byte.
    res.set_content(std::string(sealed.body.begin(), sealed.body.end()), "application/octet-stream");
  });
  // Binding on the test's thread makes the port known before the serving thread starts and before
  // the manager is configured with it.
  const int port = peer.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  std::thread serving([&] { peer.listen_after_bind(); });
  NetworkManager* manager = StartManager(port);
  // The time stamps differ, 7 and 8, so the second row cannot pass on the value that the first one
  // left.
  const struct {
    const char* json;
    int64_t timeStamp;
  } cases[] = {{R"({"timestamp":7,"message":"","data":{"uid":"u-1","pwd":""}})", 7},
               {R"({"timestamp":8,"message":""})", 8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    {
      std::lock_guard lock(mutex);
      // Both answers are sealed under the initial key. The second can only be opened if the first
      // left that key in place.
      sealed = wire_test::SealWithTools(c.json, kInitialKey, "00112233445566778899aabbccddeeff");
    }
    auto outcome = Play(std::make_shared<UserEntry>());
    ASSERT_TRUE(Finish(outcome));
    EXPECT_EQ(outcome->succeeded, 1) << (outcome->error ? outcome->error->what() : "");
    EXPECT_EQ(manager->Activity()->TimeStamp(), c.timeStamp);
    EXPECT_EQ(manager->Activity()->SharedKey(), kInitialKey);
    EXPECT_TRUE(manager->Activity()->SessionId().empty());
    EXPECT_FALSE(NetworkManager::IsEntry());
    // The id u-1 came without a password, so not even the id is taken over.
    EXPECT_TRUE(NetworkManager::SaveData().UserId().empty());
  }
  // The serving thread sits in its listen loop until stop is called, so the join has to come
  // second.
  peer.stop();
  serving.join();
}

TEST_F(NetworkManagerTest, TwoCommandsOfOneFrameGoInOrderTheSecondAfterTheFirstsRelease) {
  auto* server = StartServer();
  ASSERT_GT(server->Port(), 0);
  StartManager(server->Port());
  auto first = std::make_shared<GateOpen>();
  auto second = std::make_shared<UserEntry>();
  std::vector<std::string> order;
  // -1 stands for not seen yet.
  long releasedAt = -1, secondSentAt = -1, frame = 0;
  first->Play([&] { order.push_back("first"), releasedAt = frame; }, [&](const NetworkException&) {});
  second->Play([&] { order.push_back("second"); }, [&](const NetworkException&) {});
  // The condition runs once before each step, which makes it the place to count frames and to
  // watch the queue.
  ASSERT_TRUE(RunUntil([&] {
    ++frame;
    // Keeps only the first sighting of the second command at the front with a connection open. The
    // test for an empty list must come before front(), which is undefined on an empty list.
    if (secondSentAt < 0 && NetworkManager::IsConnection() && !NetworkManager::CommandList().empty() &&
        NetworkManager::CommandList().front() == second)
      secondSentAt = frame;
    return order.size() == 2;
  }));
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
  EXPECT_GT(secondSentAt, releasedAt) << "the second is sent in a frame after the first's release";
  const auto lines = server->WaitForLines(3);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[1].find("/gate/open/"), std::string::npos);
  EXPECT_NE(lines[2].find("/user/entry/"), std::string::npos);
}

// A silent peer: two retries send the very same bytes and headers, then Timeout; the late
// answers of abandoned attempts reach nobody.
TEST_F(NetworkManagerTest, RetriesSendTheSameBytesThenTimeOutAndLateAnswersAreDropped) {
  testing_support::FaultServer peer;
  std::mutex mutex;
  std::vector<std::string> bodies, hashes;
  peer.Route("POST", "/gate/open/", [&](const testing_support::TestRequest& req) {
    {
      // The lock covers only the recording and is released before the reply is built; the test
      // takes the same lock when it reads the lists.
      std::lock_guard lock(mutex);
      bodies.push_back(req.body);
      hashes.push_back(req.Header("hash"));
    }
    testing_support::TestReply reply;
    reply.status = 200;
    reply.body = "late";
    // Well past the time-out of 0.25 s, so each attempt is given up before its answer is due.
    reply.delay = std::chrono::milliseconds(700);
    return reply;
  });
  // Two retries make three sends, at roughly 0, 0.25 and 0.5 s. The first answer, due near 0.7 s,
  // falls into the third attempt and must not be taken for its answer.
  StartManager(peer.HostPort(), 0.25f, 2);
  auto outcome = Play(std::make_shared<GateOpen>());
  ASSERT_TRUE(Finish(outcome));
  ASSERT_EQ(outcome->failed, 1);
  EXPECT_EQ(outcome->error->GetClientErrorType(), ClientErrorType::Timeout);
  EXPECT_FALSE(NetworkManager::IsLoading());
  // The command ends at about 0.75 s and the last answer is due at about 1.2 s, so one more second
  // covers it.
  RunFor(1.0);  // the late answers would arrive now
  EXPECT_EQ(outcome->failed + outcome->succeeded, 1) << "nothing after the outcome";
  std::lock_guard lock(mutex);
  ASSERT_EQ(bodies.size(), 3u);
  // Every newly built request carries a new action time, so equal bytes show that a retry sends
  // the kept body instead of building another.
  EXPECT_EQ(bodies[1], bodies[0]);
  EXPECT_EQ(bodies[2], bodies[0]);
  EXPECT_EQ(hashes[1], hashes[0]);
  EXPECT_EQ(hashes[2], hashes[0]);
}

TEST_F(NetworkManagerTest, TwoRequestsOfOneCommandCarryDifferentActionTimes) {
  // The request takes its uuid from the manager's save data, so a started manager is needed
  // although nothing is sent here.
  StartManager("127.0.0.1:9");
  auto open = std::make_shared<GateOpen>();
  const std::string first = open->RequestJson();
  // Lets the clock move on, so that the two action times can differ.
  std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const std::string second = open->RequestJson();
  EXPECT_NE(first, second);
  // The 17 characters are the fixed start of the body, up to the quote that opens the action time.
  EXPECT_EQ(first.substr(0, 17), R"({"api":{"atime":")");
  // This command leaves the user object empty, whereas the login writes uid and pwd even when both
  // are blank.
  EXPECT_NE(first.find(R"("uuid":")" + NetworkManager::SaveData().UUID() + "\"},\"user\":{}}"), std::string::npos)
      << first;
  // The text has a fixed width, checked here on the clock's epoch.
  EXPECT_EQ(NetworkManager::ActionTimeOf(std::chrono::system_clock::time_point{}).size(), 24u);
}

// Every fault of the server on user/entry ends in its error, and the queue sends the next
// command (an unfaulted gate/open) normally.
TEST_F(NetworkManagerTest, EveryFaultModeEndsInItsErrorAndTheQueueGoesOn) {
  struct Row {
    const char* mode;
    ClientErrorType type;
    ErrorLevel level;
    // A time-out is the only fault here that is sent again: with one retry that makes 2, while an
    // answer of any kind, even a bad one, makes 1.
    int sends;  // requests the server sees for the faulted command
  };
  // An error that the server states under a valid hash has type None and its own level. An answer
  // that fails the checks is a client error and Critical, whatever it claims to say.
  const Row rows[] = {
      {"silence", ClientErrorType::Timeout, ErrorLevel::Warning, 2},
      {"unsigned-error", ClientErrorType::InvalidResponseHash, ErrorLevel::Critical, 1},
      {"uppercase-hash", ClientErrorType::InvalidResponseHash, ErrorLevel::Critical, 1},
      {"no-result", ClientErrorType::InvalidResponseHeader, ErrorLevel::Critical, 1},
      {"spaced-zero", ClientErrorType::None, ErrorLevel::None, 1},
      {"maintenance", ClientErrorType::None, ErrorLevel::Maintenance, 1},
      {"broken-key", ClientErrorType::None, ErrorLevel::BreakSharedKey, 1},
      {"forged-broken-key", ClientErrorType::InvalidResponseHash, ErrorLevel::Critical, 1},
      {"gzip-encoding", ClientErrorType::None, ErrorLevel::None, 1},
      {"slow", ClientErrorType::Timeout, ErrorLevel::Warning, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.mode);
    auto* server =
        StartServer({"--fault", std::string("user/entry=") + row.mode, "--slow-ms", "2000", "--silence-s", "2"});
    ASSERT_GT(server->Port(), 0);
    NetworkManager* manager = StartManager(server->Port(), 0.8f, 1);
    // This command is not faulted. It sets up the session whose fate is compared after the fault.
    auto opened = Play(std::make_shared<GateOpen>());
    ASSERT_TRUE(Finish(opened));
    ASSERT_EQ(opened->succeeded, 1);
    const std::string sessionId = manager->Activity()->SessionId();

    auto entry = Play(std::make_shared<UserEntry>());
    ASSERT_TRUE(Finish(entry));
    // Level None marks a fault that the client tolerates, so the command has to succeed and there
    // is no error to compare.
    if (row.level == ErrorLevel::None) {
      EXPECT_EQ(entry->succeeded, 1) << (entry->error ? entry->error->what() : "");
    } else {
      ASSERT_EQ(entry->failed, 1);
      EXPECT_EQ(entry->error->GetErrorLevel(), row.level);
      EXPECT_EQ(entry->error->GetClientErrorType(), row.type);
    }
    // Only a properly signed broken-key answer resets the session. The forged one ends as
    // InvalidResponseHash and must leave the session id as it was.
    const bool reset = row.level == ErrorLevel::BreakSharedKey;
    EXPECT_EQ(manager->Activity()->SessionId(), reset ? std::string() : sessionId);
    EXPECT_FALSE(NetworkManager::IsLoading());
    EXPECT_FALSE(NetworkManager::IsConnection());

    auto next = Play(std::make_shared<GateOpen>());
    ASSERT_TRUE(Finish(next));
    EXPECT_EQ(next->succeeded, 1) << "the queue is ready after the fault";
    // The listening line, two gate/opens and the faulted command's sends (a held one logs late).
    const auto lines = server->WaitForLines(3 + static_cast<size_t>(row.sends));
    EXPECT_EQ(lines.size(), 3u + static_cast<size_t>(row.sends));
  }
}

// The handler's two actions belong to the failed command: a second or late call changes
// nothing; the interrupt walks a snapshot while its callbacks play, throw and log out.
TEST_F(NetworkManagerTest, HandlerActionsActOnceAndTheInterruptSurvivesItsCallbacks) {
  auto* server = StartServer({"--fault", "user/entry=unsigned-error"});
  ASSERT_GT(server->Port(), 0);
  NetworkManager* manager = StartManager(server->Port());
  std::function<void()> nextStep, interrupt;
  // Stores both actions and calls neither, so the failed command stays waiting until the test
  // decides what happens.
  auto handler = std::make_shared<const ErrorHandlerDelegate>(
      [&](CommandBase*, const NetworkException&, std::function<void()> next, std::function<void()> abort) {
        nextStep = std::move(next);
        interrupt = std::move(abort);
      });
  // With a handler registered the error callback no longer runs by itself; it waits for the next
  // step.
  NetworkErrorHandler::CriticalHandler().Add(handler);

  auto first = Play(std::make_shared<UserEntry>());
  ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(nextStep); }));
  // The first call reports the failure and releases the command; the second finds the action
  // spent.
  nextStep();
  nextStep();
  EXPECT_EQ(first->failed, 1) << "the next step acts once";
  interrupt();
  EXPECT_EQ(first->critical, 0) << "and the other action is spent with it";

  // Three commands queued behind a failing one; its interrupt calls every critical callback in
  // order although they throw, play a new command and log out.
  nextStep = interrupt = nullptr;
  std::vector<int> called;
  // Only the first, a user/entry, is faulted. The two gate/open commands are still waiting behind
  // it when the interrupt comes.
  std::vector<std::shared_ptr<CommandBase>> commands = {std::make_shared<UserEntry>(), std::make_shared<GateOpen>(),
                                                        std::make_shared<GateOpen>()};
  for (size_t i = 0; i < commands.size(); ++i) commands[i]->Play([] {}, [](const NetworkException&) {});
  // The exception must stop at this callback: it is logged as an error, and the remaining
  // callbacks still run.
  commands[0]->SetCriticalEvent([&] {
    called.push_back(0);
    throw std::runtime_error("from a critical callback");
  });
  // Logging out resets the manager's session while the interrupt is still walking the commands;
  // the third callback must be reached all the same.
  commands[1]->SetCriticalEvent([&] {
    called.push_back(1);
    NetworkManager::LogOut();
  });
  commands[2]->SetCriticalEvent([&] { called.push_back(2); });
  ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(interrupt); }));
  // A copy of the aborted command's action, called further down when another command is in
  // progress.
  const auto stale = nextStep;
  interrupt();
  EXPECT_EQ(called, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(NetworkManager::CommandList().empty());
  EXPECT_FALSE(NetworkManager::IsLoading());
  EXPECT_EQ(manager->Activity()->SharedKey(), kInitialKey);
  EXPECT_TRUE(h.log().Contains("from a critical callback", engine::LogLevel::Error));

  // A late next step of the aborted command does not touch a later one.
  NetworkErrorHandler::CriticalHandler().Remove(handler);
  auto later = Play(std::make_shared<GateOpen>());
  // Waits until the later command's request is under way, the moment at which a wrongly accepted
  // stale action would release it.
  ASSERT_TRUE(RunUntil([] { return NetworkManager::IsConnection(); }));
  stale();
  EXPECT_TRUE(NetworkManager::IsConnection()) << "the stale action released nothing";
  ASSERT_TRUE(Finish(later));
  EXPECT_EQ(later->succeeded, 1);
}

TEST_F(NetworkManagerTest, ThrowingCallbacksAndMissingPiecesDoNoHarm) {
  NetworkManager::Reset();  // no instance yet
  auto* server = StartServer({"--fault", "user/entry=maintenance"});
  ASSERT_GT(server->Port(), 0);
  StartManager(server->Port());

  auto throwing = std::make_shared<GateOpen>();
  // The exception is logged as an error and must not keep the command at the front of the queue.
  throwing->Play([] { throw std::runtime_error("from a success callback"); }, nullptr);
  auto noErrorEvent = std::make_shared<UserEntry>();
  // The server answers this one with a maintenance error, and there is no error callback to tell;
  // the queue has to go on regardless.
  noErrorEvent->Play([] {}, nullptr);
  // Queued behind both, so its success shows that each of them was released.
  auto last = Play(std::make_shared<GateOpen>());
  ASSERT_TRUE(Finish(last));
  EXPECT_EQ(last->succeeded, 1) << "the queue moved on past both";
  EXPECT_TRUE(h.log().Contains("from a success callback", engine::LogLevel::Error));
  EXPECT_FALSE(NetworkManager::IsLoading());

  const std::string uuid = NetworkManager::SaveData().UUID();
  NetworkManager::Reset();
  EXPECT_NE(NetworkManager::SaveData().UUID(), uuid) << "a new device id";
  // Either no record is stored or the stored one has another id; Load is only reached when a
  // record exists.
  EXPECT_FALSE(NetworkSaveData::IsExist() && NetworkSaveData::Load().UUID() == uuid);
}

TEST_F(NetworkManagerTest, TheObservableFormRefusesASecondWaiterAndEndsOnDisposal) {
  auto* server = StartServer();
  ASSERT_GT(server->Port(), 0);
  StartManager(server->Port());
  auto open = std::make_shared<GateOpen>();
  auto stream = open->OnRequestAsObservable<GateOpen>();
  int values = 0, completions = 0, errors = 0;
  // The first subscriber becomes the command's one waiter and gets a single value followed by
  // completion.
  auto first = stream.Subscribe([&](const std::shared_ptr<GateOpen>&) { ++values; },
                                [&](std::exception_ptr) { ++errors; }, [&] { ++completions; });
  bool refused = false;
  // A second subscription is refused through its error callback, not by a throw from Subscribe.
  // The exception has to be rethrown to learn its type.
  stream.Subscribe([](const std::shared_ptr<GateOpen>&) {},
                   [&](std::exception_ptr e) {
                     try {
                       std::rethrow_exception(e);
                     } catch (const engine::InvalidOperationError&) {
                       refused = true;
                     }
                   },
                   [] {});
  EXPECT_TRUE(refused);
  ASSERT_TRUE(RunUntil([&] { return completions > 0; }));
  EXPECT_EQ(values, 1);
  // The refusal goes to the second subscriber alone; the first sees no error.
  EXPECT_EQ(errors, 0);

  // Disposal completes at once; the command is still sent.
  auto entry = std::make_shared<UserEntry>();
  int entryCompletions = 0, entryValues = 0;
  auto sub =
      entry->OnRequestAsObservable<UserEntry>().Subscribe([&](const std::shared_ptr<UserEntry>&) { ++entryValues; },
                                                          [](std::exception_ptr) {}, [&] { ++entryCompletions; });
  // No frame has been stepped yet, so the completion counted next comes from the disposal itself.
  sub.Dispose();
  EXPECT_EQ(entryCompletions, 1);
  // The answer still arrives at the command, but the disposed subscriber gets neither a value nor
  // a second completion.
  ASSERT_TRUE(RunUntil([&] { return entry->Response() != nullptr && !NetworkManager::IsLoading(); }));
  EXPECT_EQ(entryValues, 0);
  EXPECT_EQ(entryCompletions, 1);
}

// The account the manager stored is the one a second process, vorn-net on the same data folder,
// logs in with; vorn-net reports a failure by its exit code, level and type, and shows no secret.
TEST_F(NetworkManagerTest, ASecondProcessLogsInWithTheStoredAccount) {
  auto* server = StartServer();
  ASSERT_GT(server->Port(), 0);
  StartManager(server->Port());
  auto entry = Play(std::make_shared<UserEntry>());
  ASSERT_TRUE(Finish(entry));
  ASSERT_EQ(entry->succeeded, 1);
  const std::string uid = NetworkManager::SaveData().UserId();
  const std::string pwd = NetworkManager::SaveData().Password();
  const std::string url = "http://127.0.0.1:" + std::to_string(server->Port()) + "/";

  // The shared data folder is the only way the account reaches the other process: neither uid nor
  // pwd is passed on its command line.
  const auto run = testing_support::RunProgram(
      VORN_NET_PROGRAM, {"--server", url, "--initial-key", kInitialKey, "--data-dir", h.dataDir().string(), "login"},
      true);
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_NE(run.out.find("\"command\": \"user/login\""), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("\"hasSession\": true"), std::string::npos) << run.out;
  for (const std::string& secret : {kInitialKey, uid, pwd}) EXPECT_EQ(run.out.find(secret), std::string::npos);
  // The listening line, this process's entry and the other process's login, in that order.
  const auto lines = server->WaitForLines(3);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[2].find("POST /user/login/ -> 0 "), std::string::npos) << lines[2];

  // This fault is given without a command name and takes effect on gate/open here.
  auto* down = StartServer({"--fault", "maintenance"});
  const auto failed =
      testing_support::RunProgram(VORN_NET_PROGRAM,
                                  {"--server", "http://127.0.0.1:" + std::to_string(down->Port()), "--initial-key",
                                   kInitialKey, "--data-dir", h.dataDir().string(), "gate-open"},
                                  true);
  EXPECT_EQ(failed.exitCode, 1);
  EXPECT_NE(failed.out.find("\"level\": \"Maintenance\""), std::string::npos) << failed.out;
  EXPECT_NE(failed.out.find("\"type\": \"None\""), std::string::npos) << failed.out;

  // An address with a path and a query is refused as misuse. Exit code 2 sets that apart from a
  // failed request, which gives 1, and the message must not repeat the key.
  const auto misuse = testing_support::RunProgram(
      VORN_NET_PROGRAM, {"--server", "http://127.0.0.1:1/x?y", "--initial-key", kInitialKey, "state"}, true);
  EXPECT_EQ(misuse.exitCode, 2);
  EXPECT_EQ(misuse.out.find(kInitialKey), std::string::npos);
}

}  // namespace
}  // namespace KQ::Network
