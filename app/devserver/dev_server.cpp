// DevServer: the request road (key, signature, body, command) and the fault modes over it.
#include "app/devserver/dev_server.h"

#include <httplib.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <utility>

#include "app/devserver/dev_store.h"
#include "app/devserver/dev_wire.h"

namespace devserver {
namespace {

using Json = nlohmann::ordered_json;

// Read in both directions, by FaultFromName and FaultName. The 11 rows cover every value of Fault;
// a new fault needs a row here and a larger size, or it cannot be chosen by name and is logged as
// "none".
constexpr std::array<std::pair<Fault, std::string_view>, 11> kFaultNames{{
    {Fault::None, "none"},
    {Fault::Silence, "silence"},
    {Fault::UnsignedError, "unsigned-error"},
    {Fault::UppercaseHash, "uppercase-hash"},
    {Fault::NoResult, "no-result"},
    {Fault::SpacedZero, "spaced-zero"},
    {Fault::Maintenance, "maintenance"},
    {Fault::BrokenKey, "broken-key"},
    {Fault::ForgedBrokenKey, "forged-broken-key"},
    {Fault::GzipEncoding, "gzip-encoding"},
    {Fault::Slow, "slow"},
}};

// Result codes, in the ranges the client gives levels to.
constexpr int kBadSignature = 20001;
// Covers both a body that cannot be opened and one that opens to something other than a JSON
// object.
constexpr int kUnreadableRequest = 20002;
constexpr int kMissingField = 20003;
constexpr int kUnsignedError = 20009;
constexpr int kMaintenance = 50001;
// Sent by the two broken-key faults and also, without any fault, for a session id the store does
// not know.
constexpr int kBrokenSharedKey = 80001;
constexpr int kAccountNotFound = 90001;

int64_t UnixSeconds() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Gives an empty text when the object or field is missing or has another type, so callers treat
// absent and empty alike. Each contains test must precede its [] because a const JSON value may
// not be indexed by a missing key.
std::string StringAt(const Json& json, const char* object, const char* field) {
  if (!json.is_object() || !json.contains(object) || !json[object].is_object()) return {};
  const Json& inner = json[object];
  if (!inner.contains(field) || !inner[field].is_string()) return {};
  return inner[field].get<std::string>();
}

// Every answer starts with these five fields, so an error carries the same shape as a success. The
// commands fill in what they have and leave the rest empty.
Json EmptyData() { return Json{{"sessionid", ""}, {"shared_key", ""}, {"uid", ""}, {"pwd", ""}, {"url_update", ""}}; }

// Starts out as a signed success with code 0; Handle changes only what differs and seals it at the
// end.
struct Answer {
  int code = 0;
  std::string message;
  Json data = EmptyData();
  std::string key;  // the key the answer is sealed with
  bool signedAnswer = true;
};

}  // namespace

// The match is exact, including case and hyphens.
std::optional<Fault> FaultFromName(std::string_view name) {
  for (const auto& [fault, text] : kFaultNames)
    if (text == name) return fault;
  return std::nullopt;
}

std::string_view FaultName(Fault fault) {
  for (const auto& [f, text] : kFaultNames)
    if (f == fault) return text;
  return "none";
}

// The members are built in the order the class declares them: options_ must come before store_,
// which opens options_.db from the stored copy after the parameter has been moved from. Opening
// the database can throw, and then there is no server.
DevServer::DevServer(ServerOptions options)
    : options_(std::move(options)),
      store_(std::make_unique<DevStore>(options_.db)),
      server_(std::make_unique<httplib::Server>()) {
  server_->set_payload_max_length(kMaxRequestJsonBytes);
  server_->set_read_timeout(5, 0);
  server_->set_write_timeout(5, 0);
  // The answer's head and body go out in separate writes: without this, Nagle's algorithm holds
  // the body back until the client's delayed acknowledgement (tens of ms per request).
  server_->set_tcp_nodelay(true);
  // The capture leaves out the optional final slash: "/user/login/" yields "user/login", the form
  // used as key in commandFaults and compared in Handle.
  server_->Post(R"(/(gate/open|user/entry|user/login)/?)", [this](const httplib::Request& req, httplib::Response& res) {
    Handle(req, res, req.matches[1].str());
  });
  // Requests no route takes (another path or method, a body past the cap) get their line here;
  // the statuses the handler sets itself are logged by it.
  server_->set_error_handler([this](const httplib::Request& req, httplib::Response& res) {
    // These are the three statuses Handle sets: 504 for silence, 503 for a stop during the delay,
    // 500 when sealing fails. Another one set there must be added here, or its request is logged
    // twice.
    if (res.status == 500 || res.status == 503 || res.status == 504) return;
    std::lock_guard lock(logMutex_);
    std::printf("%s %s -> HTTP %d\n", req.method.c_str(), req.path.c_str(), res.status);
    std::fflush(stdout);
  });
}

DevServer::~DevServer() { Stop(); }

// Call before Run. With port 0 the system picks the port, and the real number is kept in port_
// because gate/open builds the endpoint addresses from it.
int DevServer::Bind() {
  if (options_.port == 0)
    port_ = server_->bind_to_any_port(options_.host);
  else
    port_ = server_->bind_to_port(options_.host, options_.port) ? options_.port : -1;
  return port_;
}

// Needs a Bind that succeeded.
void DevServer::Run() { server_->listen_after_bind(); }

// The flag is set under the mutex so that a handler just about to sleep in Wait cannot miss the
// wake-up. Waiters are woken before the server stops, so a long silence does not hold up the
// shutdown. The flag is never cleared, so later waits end at once.
void DevServer::Stop() {
  {
    std::lock_guard lock(waitMutex_);
    stopping_ = true;
  }
  waitCv_.notify_all();
  server_->stop();
}

// wait_for returns the predicate's value, true when stopping, hence the negation. The predicate
// also absorbs spurious wake-ups.
bool DevServer::Wait(int ms) {
  std::unique_lock lock(waitMutex_);
  return !waitCv_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_.load(); });
}

// Runs in stages: faults that delay, the key for the answer, faults that replace the answer, the
// signature and body checks, the command, then sealing and headers. Once process is false the
// remaining checks and the command are skipped, but the answer is still sealed and sent.
void DevServer::Handle(const httplib::Request& req, httplib::Response& res, const std::string& command) {
  const auto started = std::chrono::steady_clock::now();
  const auto found = options_.commandFaults.find(command);
  // An entry for the command wins over the general fault, even when it is Fault::None, so one
  // command can be kept working while the others fail.
  const Fault fault = found != options_.commandFaults.end() ? found->second : options_.fault;
  auto logLine = [&](const std::string& outcome) {
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
    // Method, path, outcome and timing only: no keys, session ids, passwords or bodies.
    std::lock_guard lock(logMutex_);
    std::printf("%s %s -> %s [fault %s] %lld ms\n", req.method.c_str(), req.path.c_str(), outcome.c_str(),
                std::string(FaultName(fault)).c_str(), static_cast<long long>(ms));
    std::fflush(stdout);
  };

  // Returns before the store or the request is looked at. With the default of 30 seconds it waits
  // 30000 ms; a stop ends the wait early with the same 504.
  if (fault == Fault::Silence) {
    Wait(options_.silenceSeconds * 1000);
    res.status = 504;
    logLine("no answer");
    return;
  }
  // After the full delay the request goes on as a normal one; only a stop cuts it off.
  if (fault == Fault::Slow && !Wait(options_.slowMilliseconds)) {
    res.status = 503;
    logLine("stopped");
    return;
  }

  Answer answer;
  answer.key = options_.initialKey;
  std::optional<Session> session;
  const std::string sid = req.get_header_value("sid");
  bool process = true;
  // An answer is sealed with the key the request was made under: the session's once there is one.
  if (!sid.empty()) {
    // Looked up before the faults are applied, because BrokenKey needs the session in order to
    // drop it.
    session = store_->FindSession(sid);
    if (session) {
      answer.key = session->sharedKey;
    } else {
      // A session this server does not know (dropped, or a new database): the client must start
      // again from the initial key.
      answer.code = kBrokenSharedKey;
      answer.message = "The session has expired.";
      process = false;
    }
  }
  // Comes after the session lookup on purpose: a forced fault overwrites the code and message of
  // an unknown session.
  if (fault == Fault::Maintenance) {
    answer.code = kMaintenance;
    answer.message = "The server is under maintenance.";
    process = false;
  } else if (fault == Fault::BrokenKey || fault == Fault::ForgedBrokenKey) {
    // The real fault removes the session, so its old id keeps failing afterwards. The forged one
    // leaves it in place, so a client that ignores the unsigned answer can carry on with the same
    // key.
    if (session && fault == Fault::BrokenKey) store_->DropSession(session->sessionId);
    answer.code = kBrokenSharedKey;
    answer.message = "The shared key is no longer valid.";
    // Undoes the choice of the session's key above.
    answer.key = options_.initialKey;
    answer.signedAnswer = fault == Fault::BrokenKey;
    process = false;
  } else if (fault == Fault::UnsignedError) {
    answer.code = kUnsignedError;
    answer.message = "An error answer without a signature.";
    answer.signedAnswer = false;
    process = false;
  }

  Json request;
  if (process) {
    // The signature is checked over the body as received, before anything is opened or parsed, and
    // with the same key the answer will be sealed with.
    if (!VerifySignature(req.body, req.get_header_value("hash"), answer.key)) {
      answer.code = kBadSignature;
      answer.message = "The request's signature does not match.";
      process = false;
    } else if (auto text = OpenBody(req.body, answer.key); !text) {
      answer.code = kUnreadableRequest;
      answer.message = "The request cannot be read.";
      process = false;
    } else {
      request = Json::parse(*text, nullptr, false);
      if (request.is_discarded() || !request.is_object()) {
        answer.code = kUnreadableRequest;
        answer.message = "The request is not a JSON object.";
        process = false;
      }
    }
  }

  if (process && command == "gate/open") {
    const std::string uuid = StringAt(request, "api", "uuid");
    if (uuid.empty()) {
      answer.code = kMissingField;
      answer.message = "The request has no uuid.";
    } else {
      // A new session is opened on every call, even if the request already came under one. The
      // answer is still sealed with the request's key, since the client learns the new one from
      // this body.
      const Session opened = store_->OpenSession(uuid);
      const std::string base = "http://" + options_.host + ":" + std::to_string(port_) + "/";
      answer.data["sessionid"] = opened.sessionId;
      answer.data["shared_key"] = opened.sharedKey;
      answer.data["ep_api"] = base;
      answer.data["ep_res"] = base + "res/";
      answer.data["ep_webview"] = base + "web/";
      answer.data["res_ver"] = "1";
      answer.data["manifest_ver"] = "1";
    }
  } else if (process && command == "user/entry") {
    const std::string uuid = StringAt(request, "api", "uuid");
    if (uuid.empty()) {
      answer.code = kMissingField;
      answer.message = "The request has no uuid.";
    } else {
      // The password is new on each call, so the client has to keep the one from its latest entry.
      const Account account = store_->Enter(uuid);
      answer.data["uid"] = account.userId;
      answer.data["pwd"] = account.password;
    }
  } else if (process && command == "user/login") {
    const std::string uid = StringAt(request, "user", "uid");
    if (!store_->CheckLogin(uid, StringAt(request, "user", "pwd"))) {
      answer.code = kAccountNotFound;
      // The empty texts StringAt gives for missing fields end here too, since generated user ids
      // start with 'u'.
      answer.message = "No account matches.";
    } else if (session) {
      // The session keeps its key, so shared_key stays empty in this answer.
      store_->BindUser(session->sessionId, uid);
      answer.data["sessionid"] = session->sessionId;
    } else {
      // A login sent without a session id gets a session with no uuid, and here the client does
      // need the new key.
      const Session opened = store_->OpenSession("");
      store_->BindUser(opened.sessionId, uid);
      answer.data["sessionid"] = opened.sessionId;
      answer.data["shared_key"] = opened.sharedKey;
    }
  }

  // Refusals take this road as well: they go out as ordinary HTTP answers with their code in the
  // KQF_RESULT header.
  const Json body{{"timestamp", UnixSeconds()}, {"message", answer.message}, {"data", answer.data}};
  auto sealed = SealAnswer(body.dump(), answer.key);
  if (!sealed) {
    res.status = 500;
    logLine("cannot seal the answer");
    return;
  }
  // The padded " 0 " replaces only a success; with this fault an error code is still sent plainly.
  if (fault != Fault::NoResult)
    res.set_header("KQF_RESULT", fault == Fault::SpacedZero && answer.code == 0 ? " 0 " : std::to_string(answer.code));
  if (answer.signedAnswer) {
    std::string hash = sealed->hash;
    if (fault == Fault::UppercaseHash) std::transform(hash.begin(), hash.end(), hash.begin(), ::toupper);
    res.set_header("KQFHASH", hash);
  }
  // Only the header is added; the body is the same as without the fault.
  if (fault == Fault::GzipEncoding) res.set_header("Content-Encoding", "gzip");
  // Not a compressible type, so the server library never gzips the answer a second time.
  res.set_content(sealed->body, "application/octet-stream");
  logLine(std::to_string(answer.code));
}

}  // namespace devserver
