// The request side of the wire format: what the client pipeline sends, opened by independent
// tools, and the combinators' contracts.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/errors.h"
#include "framework/network/client_pipeline.h"
#include "framework/network/network_exception.h"
#include "tests/framework/network/wire_tools.h"

namespace KQ::Network {
namespace {

using wire_test::RequestBody;

// Encodes a sample request with the ClientPipeline and takes the result apart with the python3
// tools, so the encoder is not measured against itself. An encoder built on a NetworkActivity
// follows its key and session id from one Encode to the next. The remaining tests pin the HttpData
// wrappers and the errors for bad keys and missing arguments.
const std::string kKey32 = "0123456789abcdefghijklmnopqrstuv";
// Longer than 32 characters: only the first 32 encrypt, all of them sign.
const std::string kLongKey = kKey32 + "-and-the-rest-of-the-key";

// The fields are fixed, so two samples give the same JSON and a test can compare a sent body with
// the text of a second Sample().
RequestBody Sample() {
  RequestBody body;
  body.api.uuid = "6f1c2d3e-0000-4000-8000-000000000001";
  return body;
}

// Keeps the order of iteration, so a comparison catches a misplaced or repeated header as well as
// an absent one.
std::vector<std::string> HeaderNames(const HttpHeaders& headers) {
  std::vector<std::string> names;
  for (const auto& [name, value] : headers) names.push_back(name);
  return names;
}

TEST(RequestEncodingTest, ToolsOpenWhatThePipelineSendsAndCheckItsSignature) {
  // With 32 characters the encrypting and the signing key are the same. Only the 56-character key
  // tells a signer that uses the whole key from one that cuts it.
  for (const std::string& key : {kKey32, kLongKey}) {
    auto data = ClientPipeline::BuildEncoder<RequestBody>(key)->Encode(Sample());
    const Bytes body = data->GetBody();
    const auto headers = data->GetHeaders();
    const std::string json = ToJsonText(Sample());
    EXPECT_EQ(
        json,
        R"({"api":{"atime":"20270102t120000+00:00000","platform":-1,"cver":"1.0.0","uuid":"6f1c2d3e-0000-4000-8000-000000000001"},"user":{"uid":"","pwd":""}})");
    EXPECT_EQ(wire_test::OpenWithTools(body, key), json) << key.size();
    ASSERT_NE(headers->Find("hash"), nullptr);
    EXPECT_EQ(*headers->Find("hash"), wire_test::HmacWithTools(body, key)) << "HMAC over the bytes sent, whole key";
    EXPECT_EQ(data->ToString(), json) << "the pipeline's text is the request JSON";
    // A body built anew would draw another IV and no longer match the hash already in the headers.
    EXPECT_EQ(data->GetBody(), body) << "the shared body is made once";
  }
}

TEST(RequestEncodingTest, HeadersInOrderAndTheSessionIdOnceThereIsOne) {
  NetworkActivity activity(kKey32);
  auto encoder = ClientPipeline::BuildActivityEncoder<RequestBody>(activity);
  auto first = encoder->Encode(Sample());
  EXPECT_EQ(HeaderNames(*first->GetHeaders()), (std::vector<std::string>{"Content-Type", "Accept-Encoding", "hash"}));
  EXPECT_EQ(*first->GetHeaders()->Find("Content-Type"), "application/json");
  EXPECT_EQ(*first->GetHeaders()->Find("Accept-Encoding"), "gzip");

  // The encoder was built before this update and is used again after it, so it must not keep the
  // key and id it started with.
  ASSERT_TRUE(activity.Update(kLongKey, "session-7", 5));
  auto second = encoder->Encode(Sample());
  const auto headers = second->GetHeaders();
  EXPECT_EQ(HeaderNames(*headers), (std::vector<std::string>{"Content-Type", "Accept-Encoding", "hash", "sid"}));
  EXPECT_EQ(*headers->Find("sid"), "session-7");
  EXPECT_EQ(wire_test::OpenWithTools(second->GetBody(), kLongKey), ToJsonText(Sample())) << "the new key encrypts";

  activity.Initialize(kKey32);
  EXPECT_FALSE(encoder->Encode(Sample())->GetHeaders()->Contains("sid")) << "after a reset no session is sent";
}

TEST(RequestEncodingTest, EveryEncodeDrawsAFreshIv) {
  auto encoder = ClientPipeline::BuildEncoder<RequestBody>(kKey32);
  std::set<std::string> ivs, hashes;
  for (int i = 0; i < 3; ++i) {
    // Key and text stay the same, so the IV is what must differ. The hash covers the IV and
    // differs with it.
    auto data = encoder->Encode(Sample());
    ivs.insert(wire_test::IvWithTools(data->GetBody()));
    hashes.insert(*data->GetHeaders()->Find("hash"));
  }
  EXPECT_EQ(ivs.size(), 3u);
  EXPECT_EQ(hashes.size(), 3u);
}

TEST(RequestEncodingTest, FailuresReportTheirOwnType) {
  const std::string key31 = kKey32.substr(0, 31);
  // Gives None when nothing is thrown, so a missing failure shows as a wrong type.
  auto typeOf = [](const std::function<void()>& run) {
    try {
      run();
    } catch (const NetworkException& e) {
      return e.GetClientErrorType();
    }
    return ClientErrorType::None;
  };
  // Through the hash step every earlier failure is the signature's.
  EXPECT_EQ(typeOf([&] { ClientPipeline::BuildEncoder<RequestBody>(key31)->Encode(Sample()); }),
            ClientErrorType::CreateHash);
  // Calling the encryptor directly leaves out the hash step, so the encryption's own type comes
  // through.
  EXPECT_EQ(typeOf([&] { RequestEncoder::CreateEncryptor(key31)(Bytes{1, 2, 3}); }), ClientErrorType::FailedEncrypt);
  // 32 characters that make 33 UTF-8 bytes are no AES key.
  EXPECT_EQ(typeOf([&] { RequestEncoder::CreateEncryptor("\xC3\xA9" + kKey32.substr(1))(Bytes{1}); }),
            ClientErrorType::FailedEncrypt);
}

TEST(RequestEncodingTest, AddingAHeaderTwiceWithoutShareFails) {
  auto base = std::make_shared<SimpleHttpData>(Bytes{1}, std::make_shared<HttpHeaders>());
  auto added = HttpData::AddHeader(base, "X", "1");
  // The first read adds X to the headers that base holds; the second tries to add it again and
  // throws.
  added->GetHeaders();
  EXPECT_THROW(added->GetHeaders(), engine::InvalidOperationError);

  auto shared = HttpData::Share(
      HttpData::AddHeader(std::make_shared<SimpleHttpData>(Bytes{1}, std::make_shared<HttpHeaders>()), "X", "1"));
  // Compares pointers: Share hands out the result of the first read, so X is added once.
  EXPECT_EQ(shared->GetHeaders(), shared->GetHeaders());
}

TEST(RequestEncodingTest, TextsAndMissingArguments) {
  EXPECT_EQ(SimpleHttpData(Bytes{}, std::make_shared<HttpHeaders>()).ToString(), "[SimpleRequestData]");
  EXPECT_EQ(AnonymousHttpData([] { return Bytes{}; }, [] { return nullptr; }).ToString(), "[AnonymousRequestData]");
  auto paramOf = [](const std::function<void()>& run) {
    try {
      run();
    } catch (const engine::ArgumentNullError& e) {
      return e.ParamName();
    }
    // Returned when no argument error is thrown, which matches none of the expected names.
    return std::string("(none)");
  };
  EXPECT_EQ(paramOf([] { SimpleHttpData(Bytes{}, nullptr); }), "header");
  // Both functions are missing here and getBody is reported, so it is checked first. The next case
  // supplies it to reach getHeaders.
  EXPECT_EQ(paramOf([] { AnonymousHttpData({}, {}); }), "getBody");
  EXPECT_EQ(paramOf([] { AnonymousHttpData([] { return Bytes{}; }, {}); }), "getHeaders");
  EXPECT_EQ(paramOf([] { RequestEncoder::AddHeader<RequestBody>(nullptr, "k", "v"); }), "encoder");
  EXPECT_EQ(paramOf([] { RequestEncoder::Select<RequestBody>(std::make_shared<JsonEncoder<RequestBody>>(), {}); }),
            "converter");
}

}  // namespace
}  // namespace KQ::Network
