#include "ServiceTestSupport.h"

#include <Class/BuyCard/Model/MetaReponse.h>
#include <Foundation/JSONSerialization.h>
#include <ObjectMapper/Mapper.h>
#include <Service/BuyCardService.h>
#include <Service/Domain.h>

#include <thread>

namespace kerbelin::test {
namespace {

using ios::Dictionary;

const Dictionary kCategoryParams = {{"providerId", ""}, {"type", "PKG"}};

class APIServiceTest : public FakeBackendTest {
 protected:
  // Sends one category request whose closures report into `outcome`.
  void send(Outcome& outcome, const Dictionary& params = kCategoryParams,
            MethodApi method = MethodApi::POST) {
    APIService::sharedInstance()->httpBodyRequestAPI(Domain::url(Domain::BuyCard::ListCategory), params,
                                                     method, outcome.completion(), outcome.failure());
  }

  // Sends one request, answers it with `text` and runs what that posts.
  void exchange(Outcome& outcome, const std::string& text, int status = 200) {
    send(outcome);
    ASSERT_TRUE(fake->respond(fake->requests().size() - 1, ios::FakeTransport::reply(status, text)));
    runUntilIdle();
  }

  Dictionary envelope(std::size_t index) const { return Dictionary::parse(fake->requests().at(index).body); }
};

TEST_F(APIServiceTest, SendsTheFixedHeaderAndTheBase64ParametersWithTheTokenAndTimeOuts) {
  Outcome first, second;
  send(first);
  send(second, Dictionary(), MethodApi::PUT);
  const ios::HTTPRequest& sent = fake->requests().at(0);
  EXPECT_EQ(sent.url, std::string(kTestBaseURL) + "/kerbelin-app/category/req");
  EXPECT_EQ(sent.method, "POST");
  EXPECT_EQ(sent.headers,
            (ios::HTTPHeaders{{"Content-Type", "application/json"},
                              {"Accept", "application/json"},
                              {"Authorization", "Bearer kb-7f3a9c2e51d84b06a1e0c3f5d92b7e48"}}));
  EXPECT_EQ(sent.connectTimeout, 10.0);
  EXPECT_EQ(sent.timeout, 30.0);

  Dictionary body = envelope(0);
  EXPECT_EQ(body.size(), 2u);
  EXPECT_EQ(body["restHeader"], Dictionary::parse(R"({
      "clientId": "kerbelin-sdk", "clientVersion": "1.0.0", "channel": "MOBILE", "platform": "IOS",
      "osVersion": "12.0", "deviceId": "kerbelin-sdk-device", "language": "vi", "countryCode": "VN",
      "currency": "VND", "timeZone": "Asia/Ho_Chi_Minh", "partnerCode": "HALVET", "serviceCode": "KERBELIN",
      "apiVersion": "1", "contentEncoding": "base64", "contentType": "application/json"})"));
  EXPECT_EQ(sentParams(0), kCategoryParams);

  EXPECT_EQ(fake->requests().at(1).method, "PUT");
  EXPECT_EQ(envelope(1)["restHeader"], body["restHeader"]);
  EXPECT_EQ(envelope(1)["body"], "e30=");  // no parameters travel as {}
}

// The envelope's text is written without building the envelope; the back-end, and any server that
// checks a signature over the bytes, must see exactly what writing the envelope gives.
TEST_F(APIServiceTest, TheSentTextIsTheWrittenEnvelopeByteForByte) {
  Dictionary many = Dictionary::object();
  for (int i = 0; i < 300; ++i) many["k" + std::to_string(i)] = i % 2 ? Dictionary(i * 0.5) : Dictionary("v");
  const struct {
    const char* name;
    Dictionary params;
  } cases[] = {
      {"category", kCategoryParams},
      {"null", Dictionary()},
      {"empty object", Dictionary::object()},
      {"Vietnamese text", {{"keyword", "Gội đầu dưỡng sinh"}, {"area", "Hà Nội"}}},
      {"escapes", {{"q", "a\"b\\c\n\x01/"}, {"\"key\"", true}}},
      {"numbers and nesting", {{"page", -1}, {"size", 1.25e300}, {"ids", {1, 2, {{"x", nullptr}}}}}},
      {"an array", Dictionary::array({1, "two"})},
      {"300 keys", many},
  };
  for (const auto& c : cases) {
    Outcome outcome;
    send(outcome, c.params);
    EXPECT_EQ(fake->requests().back().body,
              ios::JSONSerialization::data(APIService::requestEnvelope(c.params)).bytes)
        << c.name;
  }
}

TEST_F(APIServiceTest, BaseAddressCanBeRedirected) {
  APIService::setBaseURL("http://127.0.0.1:9999//");
  EXPECT_EQ(APIService::baseURL(), "http://127.0.0.1:9999");
  Outcome outcome;
  send(outcome);
  EXPECT_EQ(fake->requests().at(0).url, "http://127.0.0.1:9999/kerbelin-app/category/req");
}

TEST_F(APIServiceTest, AValidReplyReachesTheCompletionLaterOnTheMainThreadWithItsBodyDecoded) {
  const Dictionary body = {{"lstCate", {{{"id", 7}, {"name", "Làm đẹp"}, {"orderNo", 1}}}}};
  fake->setHandler([&](const ios::HTTPRequest&) -> std::optional<ios::HTTPResult> {
    return ios::HTTPResult(ios::FakeTransport::reply(200, replyText(body)));
  });
  std::optional<Dictionary> reply;
  std::optional<std::thread::id> calledOn;
  APIService::sharedInstance()->httpBodyRequestAPI(
      Domain::url(Domain::BuyCard::ListCategory), kCategoryParams, MethodApi::POST,
      [&](const Dictionary& delivered) {
        reply = delivered;
        calledOn = std::this_thread::get_id();
      },
      [](const std::string&) {});
  EXPECT_FALSE(reply.has_value()) << "answered inside the call";
  runUntilIdle();
  ASSERT_TRUE(reply.has_value());
  EXPECT_EQ(*calledOn, std::this_thread::get_id());
  EXPECT_EQ((*reply)["body"], body);
  EXPECT_EQ((*reply)["resultCode"], 0);
  EXPECT_EQ((*reply)["resultDesc"], "Thành công");
}

TEST_F(APIServiceTest, ServerErrorsAndRepliesWithoutABodyAreHandedOn) {
  const struct {
    int status;
    std::string reply;
    int resultCode;
    std::optional<Dictionary> body;
  } cases[] = {
      {404, R"({"resultCode":40402,"resultDesc":"Không tìm thấy","body":"e30="})", 40402,
       Dictionary::object()},
      {200, R"({"resultCode":0})", 0, std::nullopt},
      {200, R"({"resultCode":0,"body":null})", 0, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    Outcome outcome;
    exchange(outcome, c.reply, c.status);
    ASSERT_EQ(outcome.replies.size(), 1u);
    EXPECT_EQ(outcome.replies[0]["resultCode"], c.resultCode);
    EXPECT_EQ(outcome.replies[0].contains("body"), c.body.has_value());
    if (c.body) {
      EXPECT_EQ(outcome.replies[0]["body"], *c.body);
    }
  }
}

std::string nestedArrays(int depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

std::string replyWithBody(const Dictionary& body) {
  return Dictionary{{"resultCode", 0}, {"body", body}}.dump();
}

std::string replyWithBodyText(const std::string& bodyText) {
  return replyWithBody(ios::base64Encode(bodyText));
}

// Which texts decode is the codec's own test; here, that every reply the client cannot read ends in the
// failure closure with its reason, never in neither closure.
TEST_F(APIServiceTest, RepliesThatCannotBeReadFailWithTheirReason) {
  const std::string_view tooDeep = APIService::kReplyTooDeepMessage;
  const std::string limit = nestedArrays(ios::JSONSerialization::maximumDepth);
  const struct {
    std::string reply;
    std::string_view failure;
  } cases[] = {
      // Text that is not JSON at all is the HTTP client's failure; a JSON value other than an object is ours.
      {"not json", APIService::kReplyNotObjectMessage},
      {"[1,2]", APIService::kReplyNotObjectMessage},
      {"null", APIService::kReplyNotObjectMessage},
      {"42", APIService::kReplyNotObjectMessage},
      {std::string("{\"resultCode\":0}\0{\"resultCode\":1}", 31), APIService::kReplyNotObjectMessage},
      {replyWithBody("not base64!"), APIService::kReplyBodyInvalidMessage},
      {replyWithBody(12), APIService::kReplyBodyInvalidMessage},
      {replyWithBody(Dictionary{{"lstCate", Dictionary::array()}}), APIService::kReplyBodyInvalidMessage},
      {replyWithBodyText(std::string("{}\0garbage", 10)), APIService::kReplyBodyInvalidMessage},
      {nestedArrays(100000), tooDeep},
      {R"({"resultCode":0,"x":)" + limit + "}", tooDeep},
      {replyWithBodyText(R"({"x":)" + limit + "}"), tooDeep},
      {R"({"resultCode":1e-400})", APIService::kReplyResultCodeInvalidMessage},
      {R"({"resultCode":0.0})", APIService::kReplyResultCodeInvalidMessage},
      {R"({"resultCode":"0x1"})", APIService::kReplyResultCodeInvalidMessage},
      {R"({"resultCode":true})", APIService::kReplyResultCodeInvalidMessage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply.substr(0, 40));
    Outcome outcome;
    exchange(outcome, c.reply);
    EXPECT_TRUE(outcome.replies.empty());
    EXPECT_EQ(outcome.failures, std::vector<std::string>{std::string(c.failure)});
  }
}

TEST_F(APIServiceTest, RepliesNestedUpToTheLimitAreHandedOnAndMapped) {
  const std::string inner = nestedArrays(ios::JSONSerialization::maximumDepth - 1);
  Outcome outcome;
  exchange(outcome, R"({"resultCode":"-5","x":)" + inner + "}");
  exchange(outcome, replyWithBodyText(R"({"x":)" + inner + "}"));
  ASSERT_EQ(outcome.replies.size(), 2u) << outcome.failures.at(0);
  auto plain = ios::mapObject<MetaReponse>(outcome.replies[0]);
  auto withBody = ios::mapObject<MetaReponse>(outcome.replies[1]);
  ASSERT_TRUE(plain && withBody && withBody->body);
  EXPECT_EQ(plain->resultCode, -5);
  EXPECT_EQ(outcome.replies[0]["x"].dump(), inner);
  EXPECT_EQ(withBody->body->at("x").dump(), inner);
}

TEST_F(APIServiceTest, TransportErrorsFailWithAVietnameseSentenceForTheirKind) {
  const struct {
    ios::HTTPError error;
    std::string_view failure;
  } cases[] = {
      {{ios::HTTPError::Kind::timedOut, "connect"}, "Yêu cầu đã hết thời gian chờ."},
      {{ios::HTTPError::Kind::connectionRefused, "refused"}, "Không thể kết nối tới máy chủ."},
      {{ios::HTTPError::Kind::connectionLost, ""}, "Kết nối mạng đã bị mất."},
  };
  for (const auto& c : cases) {
    Outcome outcome;
    send(outcome);
    ASSERT_TRUE(fake->fail(fake->requests().size() - 1, c.error));
    runUntilIdle();
    EXPECT_TRUE(outcome.replies.empty());
    EXPECT_EQ(outcome.failures, std::vector<std::string>{std::string(c.failure)});
  }
}

TEST_F(APIServiceTest, EachRequestAnswersExactlyOnce) {
  Outcome answered, failed;
  send(answered);
  send(failed);
  ASSERT_TRUE(fake->respond(0, ios::FakeTransport::reply(200, replyText(Dictionary::object()))));
  ASSERT_TRUE(fake->fail(1, {ios::HTTPError::Kind::timedOut, ""}));
  runUntilIdle();
  // A second outcome for the same request is refused by the transport and changes nothing.
  EXPECT_FALSE(fake->respond(0, ios::FakeTransport::reply(200, replyText(Dictionary::object()))));
  runUntilIdle();
  EXPECT_EQ(answered.calls(), 1);
  EXPECT_EQ(answered.replies.size(), 1u);
  EXPECT_EQ(failed.calls(), 1);
  EXPECT_EQ(failed.failures.size(), 1u);
}

TEST_F(APIServiceTest, RepliesArriveInTheOrderTheyAreReleased) {
  std::vector<int> order;
  for (int n = 0; n < 3; ++n) {
    APIService::sharedInstance()->httpBodyRequestAPI(
        Domain::url(Domain::BuyCard::ListBuyCard), {{"pageIndex", n}}, MethodApi::POST,
        [&order](const Dictionary& reply) { order.push_back(reply["body"]["page"].get<int>()); },
        [&order](const std::string&) { order.push_back(-1); });
  }
  for (std::size_t index : {2u, 0u, 1u}) answer(index, Dictionary{{"page", sentParams(index)["pageIndex"]}});
  EXPECT_EQ(order, (std::vector<int>{2, 0, 1}));
}

TEST_F(APIServiceTest, MissingClosuresAreTolerated) {
  APIService::sharedInstance()->httpBodyRequestAPI(Domain::url(Domain::BuyCard::ListCategory),
                                                   kCategoryParams, MethodApi::POST, nullptr, nullptr);
  ASSERT_TRUE(fake->respond(0, ios::FakeTransport::reply(200, "[]")));
  runUntilIdle();
}

TEST_F(APIServiceTest, NeitherTokenNorHeaderReachesTheConsole) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  Outcome answered, failed;
  exchange(answered, replyText(Dictionary::object()));
  exchange(failed, "oops");
  std::string console = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
  EXPECT_EQ(answered.replies.size(), 1u);
  EXPECT_EQ(failed.failures.size(), 1u);
  for (const char* secret :
       {"kb-7f3a9c2e51d84b06a1e0c3f5d92b7e48", "Bearer", "restHeader", "kerbelin-sdk-device"}) {
    EXPECT_EQ(console.find(secret), std::string::npos) << secret;
  }
}

}  // namespace
}  // namespace kerbelin::test
