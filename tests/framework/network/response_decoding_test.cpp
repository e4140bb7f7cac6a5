// The response side: independent vectors through the client decoder and the fixed order of
// checks in NetworkResponse, with the edge cases a server can produce.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/data/gzip.h"
#include "engine/data/hmac.h"
#include "framework/crypto/base64.h"
#include "framework/network/client_pipeline.h"
#include "framework/network/network_response.h"
#include "tests/framework/debug/debug_mode_scope.h"
#include "tests/framework/network/wire_tools.h"
#include "tests/support/engine_harness.h"

namespace KQ::Network {
namespace {

using wire_test::TestCommand;

// Seals answers with the python3 tools, wraps them as transport responses and runs them through
// the client decoder and NetworkResponse. DecodeFixture::Run puts a key into the activity, lets
// the checks run and returns the error and whether the session was reset, while the decoded body
// lands in the fixture's command. Key and command are shared state, so Run sets the key afresh and
// looping tests replace the command. A few tests call the decoders directly.
const std::string kDecodingKey = "INITIAL-initial-0123456789abcdef";
// 45 characters: the first 32 encrypt and all of them sign. It differs from kDecodingKey within
// those 32, so neither key opens what the other sealed.
const std::string kSessionKey = "SESSION-session-0123456789abcdef+more-than-32";
const std::string kIv = "000102030405060708090a0b0c0d0e0f";
const std::string kBody =
    R"({"timestamp":1767355200,"message":"hello","data":{"sessionid":"s-1","shared_key":"next-key","ep_api":"http://x/"}})";

// The result is passed as text, not as a number, so that tests can send spaces or other codes
// through the header parsing.
TransportResponse Response(const wire_test::SealedBody& sealed, std::string result = "0") {
  TransportResponse r;
  r.statusCode = 200;
  r.body = sealed.body;
  // The headers are optional and must be given a value before anything is added. An answer without
  // any is a case of its own below.
  r.headers.emplace();
  r.headers->AddReceived("KQF_RESULT", std::move(result));
  r.headers->AddReceived("KQFHASH", sealed.hash);
  return r;
}

// The client's decoding of one response under an activity that holds `key`, as the manager runs it.
class DecodeFixture : public ::testing::Test {
 protected:
  struct Outcome {
    std::optional<NetworkException> error;
    bool reset = false;
  };
  Outcome Run(const TransportResponse& response, const std::string& key = kSessionKey) {
    // An earlier Run may have left the activity on kDecodingKey, so each one starts by setting the
    // key again.
    activity.Initialize(key);
    Outcome outcome;
    // The callback has to switch the activity to the initial key before the body is decoded,
    // because the decoder works with the activity's key and such an answer is sealed with the
    // initial one.
    SessionReset reset{kDecodingKey, [&] {
                         outcome.reset = true;
                         activity.Initialize(kDecodingKey);
                       }};
    NetworkResponse checked(response, command, *decoder, reset);
    outcome.error = checked.Exception();
    return outcome;
  }
  static ClientErrorType TypeOf(const std::optional<NetworkException>& e) {
    // None stands for "no error" but also for an error that carries a server code, such as 20001.
    // Tests that must tell them apart look at the id or at the optional itself.
    return e ? e->GetClientErrorType() : ClientErrorType::None;
  }

  testing_support::EngineHarness h;
  NetworkActivity activity{kDecodingKey};
  // Built from activity, which must therefore be declared before it: members are initialized in
  // the order of declaration.
  ResponseDecoderPtr decoder = ClientPipeline::BuildDecoder(activity);
  TestCommand command;
};

TEST_F(DecodeFixture, AnIndependentVectorDecodesIntoTheCommand) {
  const auto outcome = Run(Response(wire_test::SealWithTools(kBody, kSessionKey, kIv)));
  ASSERT_FALSE(outcome.error) << outcome.error->what();
  ASSERT_NE(command.Response(), nullptr);
  EXPECT_EQ(command.Response()->Timestamp(), 1767355200);
  EXPECT_EQ(command.Response()->Message(), "hello");
  EXPECT_EQ(command.Response()->data.Sessionid(), "s-1");
  EXPECT_EQ(command.Response()->data.SharedKey(), "next-key");
  EXPECT_EQ(command.Response()->data.epApi, "http://x/");
  EXPECT_EQ(command.Response()->data.Uid(), "") << "absent fields keep their initial value";
}

TEST_F(DecodeFixture, SixteenBytesOfJsonAndTheirZeroBlockParse) {
  // These 16 bytes fill one AES block exactly, so PKCS#7 adds a second block of padding and the
  // cipher text is 32 bytes. What remains of that block must not disturb the JSON reader.
  const std::string json = R"({"message":"ab"})";
  ASSERT_EQ(json.size(), 16u);
  ASSERT_FALSE(Run(Response(wire_test::SealWithTools(json, kSessionKey, kIv))).error);
  EXPECT_EQ(command.Response()->Message(), "ab");
}

TEST_F(DecodeFixture, ABodyThatGunzipsPast1024BytesIsReadWhole) {
  // The JSON is 3014 bytes, padded to 3024. With the 16-byte IV that makes 3040, or 4056
  // characters of Base64, so the gunzipped text is nearly four times 1024.
  const std::string message(3000, 'm');
  ASSERT_FALSE(Run(Response(wire_test::SealWithTools(R"({"message":")" + message + "\"}", kSessionKey, kIv))).error);
  EXPECT_EQ(command.Response()->Message(), message);
}

// Each row changes one thing about a good answer and names the outcome.
TEST_F(DecodeFixture, TheOrderOfChecksDecidesTheError) {
  const auto good = wire_test::SealWithTools(kBody, kSessionKey, kIv);
  struct Row {
    const char* what;
    std::function<void(TransportResponse&)> change;
    ClientErrorType type;
    // 0 for no error; otherwise the client error's own number, such as 8 for a bad hash, or the
    // server's code.
    int32_t id;
    bool decoded;  // the command received the body
  };
  auto upper = [](std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), ::toupper);
    return s;
  };
  const Row rows[] = {
      {"lower-case header names",
       [&](TransportResponse& r) {
         // Replaces the headers that Response() filled in, so just the ones added below are
         // present.
         r.headers.emplace();
         r.headers->AddReceived("kqf_result", "0");
         r.headers->AddReceived("kqfhash", good.hash);
       },
       ClientErrorType::None, 0, true},
      {"HTTP error with result 0",
       [](TransportResponse& r) {
         // The body is still decoded, but the transport error outranks a result of 0.
         r.statusCode = 500;
         r.error = "HTTP/1.1 500";
       },
       ClientErrorType::Transport, 3, true},
      {"result with letters",
       [&](TransportResponse& r) {
         // The hash is good and the command gets its body, so an unreadable result is reported
         // without holding back the decoding.
         r.headers.emplace();
         r.headers->AddReceived("KQF_RESULT", "0x");
         r.headers->AddReceived("KQFHASH", good.hash);
       },
       ClientErrorType::InvalidResponseHeader, 7, true},
      {"no result header",
       [&](TransportResponse& r) {
         r.headers.emplace();
         r.headers->AddReceived("KQFHASH", good.hash);
       },
       ClientErrorType::InvalidResponseHeader, 7, true},
      {"no hash header",
       [](TransportResponse& r) {
         // Without a signature to check, the body never reaches the command.
         r.headers.emplace();
         r.headers->AddReceived("KQF_RESULT", "0");
       },
       ClientErrorType::InvalidResponseHash, 8, false},
      {"uppercase hash",
       [&](TransportResponse& r) {
         r.headers.emplace();
         r.headers->AddReceived("KQF_RESULT", "0");
         // The hash is compared as text, so the same hex digits in upper case count as a mismatch.
         r.headers->AddReceived("KQFHASH", upper(good.hash));
       },
       ClientErrorType::InvalidResponseHash, 8, false},
      {"no headers at all", [](TransportResponse& r) { r.headers.reset(); }, ClientErrorType::Transport, 3, false},
      {"server error with a good body", [&](TransportResponse& r) { r = Response(good, "20001"); },
       ClientErrorType::None, 20001, true},
      {"server error unsigned",
       [&](TransportResponse& r) {
         // The error is the missing hash with id 8, not 20001: a server code is not believed until
         // the signature holds.
         r.headers.emplace();
         r.headers->AddReceived("KQF_RESULT", "20001");
       },
       ClientErrorType::InvalidResponseHash, 8, false},
  };
  for (const Row& row : rows) {
    TransportResponse response = Response(good);
    row.change(response);
    // A body left over from the row before would make Response() non-null and hide a row that
    // decodes nothing.
    command = TestCommand();
    const auto outcome = Run(response);
    EXPECT_EQ(TypeOf(outcome.error), row.type) << row.what;
    EXPECT_EQ(outcome.error ? outcome.error->ErrorId() : 0, row.id) << row.what;
    EXPECT_EQ(command.Response() != nullptr, row.decoded) << row.what;
  }
}

TEST_F(DecodeFixture, AResultCodeWithSpacesCounts) {
  auto response = Response(wire_test::SealWithTools(kBody, kSessionKey, kIv), " 0 ");
  EXPECT_FALSE(Run(response).error);
  // White space around the number and one leading sign are accepted.
  for (const char* text : {" 12 ", "-5", "+7", "\t0\n"}) EXPECT_TRUE(NetworkResponse::ParseResultCode(text)) << text;
  // 2147483648 is one more than an int32_t can hold. " " has no digits left once trimmed, and "1
  // 2" has a space inside the number.
  for (const char* text : {"0x", "", " ", "1 2", "+-1", "2147483648", "abc"})
    EXPECT_FALSE(NetworkResponse::ParseResultCode(text)) << text;
}

TEST_F(DecodeFixture, AMaintenanceCodeCarriesTheBodysMessage) {
  // The body is decoded before the error is made, so the server's own text can become the error's
  // message.
  const auto outcome =
      Run(Response(wire_test::SealWithTools(R"({"message":"back at noon"})", kSessionKey, kIv), "50001"));
  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(outcome.error->GetErrorLevel(), ErrorLevel::Maintenance);
  EXPECT_EQ(outcome.error->GetClientErrorType(), ClientErrorType::None);
  EXPECT_EQ(outcome.error->Message(), "back at noon");
}

TEST_F(DecodeFixture, ABrokenKeyAnswerResetsOnlyWhenSignedWithTheInitialKey) {
  const auto signedInitial = wire_test::SealWithTools(R"({"message":"key gone"})", kDecodingKey, kIv);
  // Run leaves the session key in the activity, yet the answer is signed with the initial key. For
  // 80001 the signature is checked against the initial key, then the reset runs, then the body is
  // decoded.
  auto outcome = Run(Response(signedInitial, "80001"));
  EXPECT_TRUE(outcome.reset);
  ASSERT_TRUE(outcome.error);
  EXPECT_EQ(outcome.error->GetErrorLevel(), ErrorLevel::BreakSharedKey);
  EXPECT_EQ(outcome.error->Message(), "key gone") << "decoded under the initial key";
  EXPECT_EQ(activity.SharedKey(), kDecodingKey);

  // The header alone, unsigned or signed with the session's key, must not end the session.
  TransportResponse unsignedAnswer = Response(signedInitial, "80001");
  unsignedAnswer.headers.emplace();
  unsignedAnswer.headers->AddReceived("KQF_RESULT", "80001");
  // This signature would do for an ordinary result, as it uses the activity's key. For 80001 it
  // does not match, because the initial key is required.
  const TransportResponse sessionSigned =
      Response(wire_test::SealWithTools(R"({"message":"x"})", kSessionKey, kIv), "80001");
  for (const TransportResponse* forged : std::vector<const TransportResponse*>{&unsignedAnswer, &sessionSigned}) {
    command = TestCommand();
    outcome = Run(*forged);
    EXPECT_FALSE(outcome.reset);
    EXPECT_EQ(TypeOf(outcome.error), ClientErrorType::InvalidResponseHash);
    // Run set this key at its start, so finding it still here shows that the callback did not
    // replace it.
    EXPECT_EQ(activity.SharedKey(), kSessionKey);
  }
}

TEST_F(DecodeFixture, DamagedBodiesEndAsTheirOwnErrors) {
  // Signs whatever bytes it is given with the session key, so damage gets past the hash check and
  // fails in the decoding step it is aimed at.
  auto signedBody = [](const Bytes& body) {
    TransportResponse r;
    r.body = body;
    r.headers.emplace();
    r.headers->AddReceived("KQF_RESULT", "0");
    r.headers->AddReceived("KQFHASH", engine::HmacSha256Hex(engine::AsBytes(kSessionKey), body));
    return r;
  };
  auto gz = [](const std::string& text) { return wire_test::GzipWithTools(text); };
  // One byte short of the 16-byte IV that must lead the decoded text.
  const Bytes fifteen(15, 7);
  struct Row {
    const char* what;
    Bytes body;
    ClientErrorType type;
  };
  // The rows follow the decoding steps: gunzip, Base64, splitting off the IV, decryption, JSON.
  // Gunzip and decryption have error types of their own, the others end as Unknown. The "wrong
  // key" body is sealed with the initial key but signed with the session key. As its key, IV and
  // text are fixed, decryption fails the same way in each run.
  const Row rows[] = {
      {"not gzip", Bytes{'n', 'o', 'p', 'e'}, ClientErrorType::FailedDecompress},
      {"not Base64", gz("!!!!"), ClientErrorType::Unknown},
      {"fewer than 16 bytes", gz(Base64Encode(fifteen)), ClientErrorType::Unknown},
      {"wrong key", wire_test::SealWithTools(kBody, kDecodingKey, kIv).body, ClientErrorType::FailedDecrypt},
      {"not JSON", wire_test::SealWithTools("not json", kSessionKey, kIv).body, ClientErrorType::Unknown},
  };
  for (const Row& row : rows) {
    command = TestCommand();
    EXPECT_EQ(TypeOf(Run(signedBody(row.body)).error), row.type) << row.what;
  }
}

TEST_F(DecodeFixture, AMismatchShowsOnlyAPrefixOfOurSignatureInDebugMode) {
  testing_support::DebugModeScope debug(true);
  // Sealed and signed with the initial key while Run checks with the session key, so the two
  // hashes differ.
  auto response = Response(wire_test::SealWithTools(kBody, kDecodingKey, kIv));
  const std::string ours = engine::HmacSha256Hex(engine::AsBytes(kSessionKey), response.body);
  EXPECT_EQ(TypeOf(Run(response).error), ClientErrorType::InvalidResponseHash);
  const std::string log = KQDebug::basicLogObject().LogString();
  EXPECT_NE(log.find("Conflicted Hash: [Server] != [Client]\n" + *response.headers->Find("KQFHASH") +
                     "!=" + ours.substr(0, 8)),
            std::string::npos)
      << log;
  // Searches for 16 characters, since the first 8 are expected to be in the log.
  EXPECT_EQ(log.find(ours.substr(0, 16)), std::string::npos) << "no more of ours than the prefix";
}

TEST(DecodedDataTest, GetGivesTheAskedTypeNullOrACastError) {
  // Get<int> looks for a shared pointer to int in the std::any. Another type asked for is a cast
  // error, and an empty any reads as null.
  auto number = DecodedData::Create([](const DecodeTarget&) { return std::any(std::make_shared<int>(4)); });
  EXPECT_EQ(*number->Get<int>(), 4);
  EXPECT_THROW(number->Get<std::string>(), engine::InvalidCastError);
  EXPECT_EQ(number->ToString(), "[AnonymousDecodedData]");
  auto nothing = DecodedData::Create([](const DecodeTarget&) { return std::any(); }, [] { return std::string("t"); });
  EXPECT_EQ(nothing->Get<int>(), nullptr);
  EXPECT_EQ(nothing->ToString(), "t");
  // The JSON decoder reads only types with a JSON reader.
  auto json = JsonDecoder().Decode(std::make_shared<SimpleHttpData>(Bytes{'{', '}'}, std::make_shared<HttpHeaders>()));
  EXPECT_NE(json->Get<TestCommand::ResponseBody>(), nullptr);
  EXPECT_THROW(json->Get<int>(), engine::InvalidCastError);
}

TEST_F(DecodeFixture, GunzipOutputIsCapped) {
  // One byte past the cap. A single repeated letter compresses to very little, so the size of the
  // input gives no hint of the output.
  auto bomb = engine::GzipCompress(Bytes(ResponseDecorder::kMaxDecompressedBytes + 1, 'A'));
  ASSERT_TRUE(bomb);
  try {
    ResponseDecorder::DecompressedByGZip(*bomb);
    FAIL() << "a body past the cap was accepted";
  } catch (const NetworkException& e) {
    EXPECT_EQ(e.GetClientErrorType(), ClientErrorType::FailedDecompress);
  }
}

}  // namespace
}  // namespace KQ::Network
