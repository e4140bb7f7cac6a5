// The HTTP agent against the in-process fault server: outcomes, rules, progress and cancel.
#include "engine/net/http_agent.h"

#include <gtest/gtest.h>

#include "tests/engine/net/net_test_util.h"
#include "tests/support/fault_server.h"
#include "tests/support/test_ca.h"

namespace {

using namespace std::chrono_literals;
using engine::HttpOutcome;
using engine::HttpRequest;
using testing_support::FaultServer;
using testing_support::Fetch;

// Sends real requests to a local server that can misbehave on demand, and checks what the agent
// reports. A table covers the ways a transfer can end, and further tests look at the request as
// sent, redirects, progress, cancelling and certificates. Most go through Fetch or the blocking
// call and judge the finished response; the progress and cancel tests drive the agent themselves
// by calling Poll and Wait in turn.
struct OutcomeCase {
  const char* name;
  std::string path;  // on the main listener; "raw:" prefix = raw listener; "url:" = as given
  HttpOutcome outcome;
  int status;
  const char* errorPart;  // must appear in the error text ("" = error must be empty)
  // A row sets only the limits it is about. The trickle past the total time leaves the stall limit
  // at 0 and allows 400 ms in all; the slow trickle leaves the total at 0 and allows 500 ms of
  // silence.
  std::chrono::milliseconds stall{0};
  std::chrono::milliseconds total{0};
  // 1 MiB unless a row lowers it, as the cap row does with 1000 bytes against a body of 5000.
  std::size_t cap = 1 << 20;
};

TEST(HttpAgent, EachKindOfEndIsReportedAsItHappened) {
  FaultServer server;
  // A full URL, since the redirect row passes it on as the place to go next.
  const std::string ok = server.Url("/ok");
  const std::vector<OutcomeCase> cases = {
      {"answer", "/ok", HttpOutcome::Answered, 200, ""},
      {"not found with a page", "/status/404", HttpOutcome::Answered, 404, "HTTP 404"},
      {"server error with a page", "/status/500", HttpOutcome::Answered, 500, "HTTP 500"},
      {"redirect followed", "/redirect?to=" + ok, HttpOutcome::Answered, 200, ""},
      {"redirect to file: refused", "/redirect?to=file:///etc/hostname", HttpOutcome::NetworkError, 0, ""},
      {"redirect to ftp: refused", "/redirect?to=ftp://127.0.0.1/x", HttpOutcome::NetworkError, 0, ""},
      {"other scheme refused", "url:file:///etc/hostname", HttpOutcome::NetworkError, 0, "only http and https"},
      {"body shorter than its length", "raw:/short", HttpOutcome::NetworkError, 0, ""},
      {"connection reset", "raw:/reset", HttpOutcome::NetworkError, 0, ""},
      {"stall mid-body", "/stall", HttpOutcome::NetworkError, 0, "no data for 300 ms", 300ms},
      {"trickle past the total time", "/trickle?bytes=100&ms=50", HttpOutcome::NetworkError, 0, "", 0ms, 400ms},
      {"slow trickle within the stall limit", "/trickle?bytes=5&ms=60", HttpOutcome::Answered, 200, "", 500ms},
      {"body over the cap", "/bytes?n=5000", HttpOutcome::NetworkError, 0, "", 0ms, 0ms, 1000},
      {"header line in a value", "/ok?bad", HttpOutcome::NetworkError, 0, "line break"},
  };
  for (const OutcomeCase& c : cases) {
    SCOPED_TRACE(c.name);
    HttpRequest r;
    // Both prefixes are four characters long, so substr(4) drops either: "raw:/short" asks the raw
    // listener for /short.
    if (c.path.starts_with("raw:"))
      r.url = server.RawUrl(c.path.substr(4));
    else if (c.path.starts_with("url:"))
      r.url = c.path.substr(4);
    else
      r.url = server.Url(c.path);
    // The table has no column for headers, so the path picks out this row. Sent as it stands, the
    // value would end its own line and add X-Injected as a second header.
    if (c.path == "/ok?bad") r.headers = {{"X-A", "1\r\nX-Injected: 1"}};
    r.stallTimeout = c.stall;
    r.totalTimeout = c.total;
    r.maxResponseBytes = c.cap;
    const engine::HttpResponse got = Fetch(r);
    EXPECT_EQ(got.outcome, c.outcome) << got.error;
    EXPECT_EQ(got.status, c.status);
    // An empty errorPart demands an empty error only of answered rows. For network errors it
    // leaves the wording open, and the check further down still wants some text.
    if (*c.errorPart != '\0') {
      EXPECT_NE(got.error.find(c.errorPart), std::string::npos) << got.error;
    } else if (c.outcome == HttpOutcome::Answered) {
      EXPECT_EQ(got.error, "");
    }
    if (c.outcome == HttpOutcome::NetworkError) {
      EXPECT_FALSE(got.error.empty());
      EXPECT_TRUE(got.body.empty()) << "a failed transfer keeps no partial body";
    }
    // A 404 or 500 is an answer and an HTTP error at once; a network error, with status 0, is not
    // an HTTP error.
    EXPECT_EQ(got.IsHttpError(), c.outcome == HttpOutcome::Answered && c.status != 200);
  }
}

TEST(HttpAgent, AnswersKeepTheirBodyAndHeadersAnyCase) {
  FaultServer server;
  HttpRequest r;
  r.url = server.Url("/ok");
  auto ok = Fetch(r);
  EXPECT_EQ(ok.BodyText(), "hello");
  EXPECT_EQ(ok.Header("x-TEST").value_or(""), "yes");
  EXPECT_EQ(ok.Header("content-type").value_or(""), "text/plain");
  EXPECT_FALSE(ok.Header("X-Missing").has_value());

  r.url = server.Url("/status/404");
  auto notFound = Fetch(r);
  EXPECT_NE(notFound.BodyText().find("<html>"), std::string::npos) << "an error page is still the answer's body";
}

TEST(HttpAgent, SendsMethodHeadersInOrderAndBodyAsGivenAndNothingElseUnasked) {
  FaultServer server;
  for (const char* method : {"POST", "PUT"}) {
    SCOPED_TRACE(method);
    HttpRequest r;
    r.url = server.RawUrl("/echo");
    r.method = method;
    // The names are out of alphabetical order on purpose of the check: a sorted container would
    // send X-Alpha before X-Zeta. Expect is asked for here and must still be missing from the
    // echo.
    r.headers = {{"X-Zeta", "1"}, {"Content-Type", "application/json"}, {"X-Alpha", "2"}, {"Expect", "100-continue"}};
    // Past 1 KiB libcurl would ask for a 100 answer unless told not to.
    const std::string body = "{\"x\":\"" + std::string(4000, 'b') + "\"}";
    r.SetBody(body);
    // The echo is the request as the server received it, so the checks below read the request
    // line, headers and body from one string.
    const std::string echo = Fetch(r).BodyText();
    ASSERT_FALSE(echo.empty());
    EXPECT_TRUE(echo.starts_with(std::string(method) + " /echo HTTP/1.1\r\n")) << echo.substr(0, 40);
    const size_t z = echo.find("X-Zeta: 1"), c = echo.find("Content-Type: application/json"),
                 a = echo.find("X-Alpha: 2");
    ASSERT_NE(z, std::string::npos);
    ASSERT_NE(a, std::string::npos);
    EXPECT_LT(z, c);
    // Position c needs no check against npos: npos is the largest size_t, so a missing
    // Content-Type would fail here, a being known to be found.
    EXPECT_LT(c, a);
    EXPECT_EQ(echo.find("Expect"), std::string::npos);
    EXPECT_EQ(echo.find("Accept-Encoding"), std::string::npos) << "no compressed answers are asked for";
    // The blank line ends the headers, and the 4008 bytes of body must follow it with nothing
    // after them.
    EXPECT_TRUE(echo.ends_with("\r\n\r\n" + body));
  }
}

TEST(HttpAgent, OnlyGetFollowsRedirects) {
  FaultServer server;
  int posts = 0;
  server.Route("POST", "/target", [&](const testing_support::TestRequest&) {
    ++posts;
    return testing_support::TestReply{200, "{}"};
  });
  HttpRequest r;
  r.url = server.Url("/redirect?to=" + server.Url("/target"));
  r.method = "POST";
  r.SetBody("secret=1");
  auto got = Fetch(r);
  // Getting the 302 itself shows that the redirect was not followed. The counter alone would not:
  // a follow-up sent as GET would miss the POST route and leave posts at 0.
  EXPECT_EQ(got.status, 302);
  EXPECT_TRUE(got.IsHttpError());
  EXPECT_EQ(posts, 0);
}

TEST(HttpAgent, ProgressCountsBytesAndKnowsTheFractionWhenLengthIsSent) {
  FaultServer server;
  engine::HttpAgent agent;
  HttpRequest r;
  r.url = server.Url("/trickle?bytes=10&ms=30");
  auto t = agent.Start(r);
  EXPECT_FALSE(t->IsDone()) << "never finishes inside Start";
  bool sawPart = false;
  // The deadline keeps a transfer that never ends from hanging the test; the assertion after the
  // loop then reports it.
  const auto end = std::chrono::steady_clock::now() + 10s;
  while (!t->IsDone() && std::chrono::steady_clock::now() < end) {
    agent.Poll();
    // Fraction is empty while it is not known, and 0 or 1 would say nothing about partial
    // progress. With 3 of the 10 bytes in, it must be 0.3.
    if (auto f = t->Fraction(); f && *f > 0.0 && *f < 1.0 && !t->IsDone()) {
      sawPart = true;
      EXPECT_EQ(t->BytesExpected().value_or(0), 10u);
      EXPECT_NEAR(*f, t->BytesReceived() / 10.0, 1e-9);
    }
    // Short waits between polls let the loop look while the body is still arriving.
    agent.Wait(5ms);
  }
  ASSERT_TRUE(t->IsDone());
  EXPECT_TRUE(sawPart);
  EXPECT_EQ(t->Fraction().value_or(0), 1.0);
  EXPECT_EQ(t->BytesReceived(), 10u);
}

TEST(HttpAgent, CancelEndsTheTransferAndDeliversNothingAfter) {
  FaultServer server;
  engine::HttpAgent agent;
  HttpRequest r;
  r.url = server.Url("/trickle?bytes=40&ms=20");
  auto t = agent.Start(r);
  const auto end = std::chrono::steady_clock::now() + 10s;
  // Cancel has to strike after some bytes have come in, or the zero count checked at the end would
  // prove nothing.
  while (t->BytesReceived() == 0 && std::chrono::steady_clock::now() < end) {
    agent.Poll();
    agent.Wait(5ms);
  }
  ASSERT_GT(t->BytesReceived(), 0u);
  t->Cancel();
  // No Poll comes between Cancel and these checks: the transfer is done and off the agent's list
  // when Cancel returns.
  ASSERT_TRUE(t->IsDone());
  EXPECT_TRUE(t->Response().IsAborted());
  EXPECT_EQ(agent.InFlight(), 0u);
  // Keeps the agent running for a while, so that data still on its way has a chance to turn up and
  // wrongly change the response.
  for (int i = 0; i < 20; ++i) {
    agent.Poll();
    agent.Wait(10ms);
  }
  EXPECT_TRUE(t->Response().IsAborted());
  EXPECT_TRUE(t->Response().body.empty());
  EXPECT_EQ(t->BytesReceived(), 0u);
}

TEST(HttpAgent, TlsTrustsOnlyTheGivenCaAndNeverSkipsVerification) {
  // The server is given a pointer to ca, so ca is declared first and outlives it. The stranger is
  // a CA of its own that has no part in the server's certificate.
  testing_support::TestCa ca, stranger;
  FaultServer server(&ca);
  HttpRequest r;
  r.url = server.Url("/ok");
  struct Case {
    const char* name;
    std::string caFile;
    bool trusted;
  };
  // The request is reused, so each case sets caFile anew, the empty one included. Refusal has to
  // show as a network error, not as an answer with a status.
  for (const Case& c : {Case{"system store only", "", false}, Case{"another CA", stranger.CaFile().string(), false},
                        Case{"the server's CA", ca.CaFile().string(), true}}) {
    SCOPED_TRACE(c.name);
    r.caFile = c.caFile;
    auto got = Fetch(r);
    EXPECT_EQ(got.IsSuccess(), c.trusted) << got.error;
    EXPECT_EQ(got.IsNetworkError(), !c.trusted);
    // The blocking form keeps the same rules.
    auto blocking = engine::SendHttpBlocking(r);
    EXPECT_EQ(blocking.IsSuccess(), c.trusted) << blocking.error;
    if (c.trusted) {
      EXPECT_EQ(blocking.BodyText(), "hello");
    }
  }
}

TEST(HttpAgent, BlockingFormReportsTheSameOutcomes) {
  FaultServer server;
  HttpRequest r;
  r.url = server.Url("/status/500");
  auto err = engine::SendHttpBlocking(r);
  EXPECT_EQ(err.status, 500);
  EXPECT_EQ(err.error, "HTTP 500");
  r.url = server.Url("/stall");
  // The same limit as in the table's stall row, so both forms of sending are held to the same "no
  // data" report.
  r.stallTimeout = 300ms;
  auto stalled = engine::SendHttpBlocking(r);
  EXPECT_TRUE(stalled.IsNetworkError());
  EXPECT_NE(stalled.error.find("no data"), std::string::npos) << stalled.error;
}

}  // namespace
