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

class APIServiceTest : public FakeServerTest {
 protected:
  // Sends one category request and returns what its closures will report into.
  void send(Outcome& outcome, const Dictionary& params = kCategoryParams) {
    APIService::sharedInstance()->httpBodyRequestAPI(Domain::url(Domain::BuyCard::ListCategory), params,
                                                     MethodApi::POST, outcome.completion(),
                                                     outcome.failure());
  }

  void respondAndRun(std::size_t index, int status, std::string body) {
    ASSERT_TRUE(fake->respond(index, ios::FakeTransport::reply(status, std::move(body))));
    runMainLoop();
  }
};

TEST_F(APIServiceTest, PostsTheEnvelopeToTheEndpointAddress) {
  Outcome outcome;
  send(outcome);
  ASSERT_EQ(fake->requests().size(), 1u);
  const ios::HTTPRequest& sent = request(0);
  EXPECT_EQ(sent.url, "http://127.0.0.1:18080/kerbelin-app/category/req");
  EXPECT_EQ(sent.method, "POST");
  EXPECT_EQ(sent.headers.size(), 3u);
  EXPECT_EQ(sent.headers.at("Content-Type"), "application/json");
  EXPECT_EQ(sent.headers.at("Accept"), "application/json");
  EXPECT_EQ(sent.headers.at("Authorization"), "Bearer kb-7f3a9c2e51d84b06a1e0c3f5d92b7e48");
  EXPECT_EQ(sent.connectTimeout, 10.0);
  EXPECT_EQ(sent.timeout, 30.0);
}

TEST_F(APIServiceTest, EnvelopeHoldsTheFixedHeaderAndTheBase64Parameters) {
  Outcome outcome;
  send(outcome);
  Dictionary sent = envelope(0);
  ASSERT_TRUE(sent.is_object());
  EXPECT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent["restHeader"], Dictionary::parse(R"({
      "clientId": "kerbelin-sdk", "clientVersion": "1.0.0", "channel": "MOBILE", "platform": "IOS",
      "osVersion": "12.0", "deviceId": "kerbelin-sdk-device", "language": "vi", "countryCode": "VN",
      "currency": "VND", "timeZone": "Asia/Ho_Chi_Minh", "partnerCode": "HALVET", "serviceCode": "KERBELIN",
      "apiVersion": "1", "contentEncoding": "base64", "contentType": "application/json"})"));
  ASSERT_TRUE(sent["body"].is_string());
  EXPECT_EQ(sentParams(0), kCategoryParams);
}

TEST_F(APIServiceTest, EveryCallCarriesTheSameHeader) {
  Outcome first, second;
  send(first, {{"a", 1}});
  send(second, Dictionary());
  EXPECT_EQ(envelope(0)["restHeader"], envelope(1)["restHeader"]);
  EXPECT_EQ(envelope(1)["body"], "e30=");  // no parameters travel as {}
}

TEST_F(APIServiceTest, BaseAddressCanBeRedirected) {
  APIService::setBaseURL("http://127.0.0.1:9999//");
  EXPECT_EQ(APIService::baseURL(), "http://127.0.0.1:9999");
  Outcome outcome;
  send(outcome);
  EXPECT_EQ(request(0).url, "http://127.0.0.1:9999/kerbelin-app/category/req");
}

TEST_F(APIServiceTest, ValidReplyReachesCompletionWithItsBodyDecoded) {
  Outcome outcome;
  send(outcome);
  Dictionary body = {{"lstCate", {{{"id", 7}, {"name", "Làm đẹp"}, {"orderNo", 1}}}}};
  respondAndRun(0, 200, replyText(body));
  ASSERT_TRUE(outcome.failures.empty());
  ASSERT_EQ(outcome.replies.size(), 1u);
  const Dictionary& reply = outcome.replies[0];
  EXPECT_EQ(reply["body"], body);
  EXPECT_EQ(reply["resultCode"], 0);
  EXPECT_EQ(reply["resultDesc"], "Thành công");
  EXPECT_EQ(reply["restHeader"], APIService::restHeader());
}

TEST_F(APIServiceTest, ReplyIsDeliveredLaterOnTheMainThread) {
  const std::thread::id mainThread = std::this_thread::get_id();
  std::optional<std::thread::id> calledOn;
  fake->setHandler([](const ios::HTTPRequest&) -> std::optional<ios::HTTPResult> {
    return ios::HTTPResult(ios::FakeTransport::reply(200, replyText(Dictionary::object())));
  });
  APIService::sharedInstance()->httpBodyRequestAPI(
      Domain::url(Domain::BuyCard::ListCategory), kCategoryParams, MethodApi::POST,
      [&](const Dictionary&) { calledOn = std::this_thread::get_id(); }, [](const std::string&) {});
  EXPECT_FALSE(calledOn.has_value()) << "answered inside the call";
  runMainLoop();
  ASSERT_TRUE(calledOn.has_value());
  EXPECT_EQ(*calledOn, mainThread);
}

TEST_F(APIServiceTest, ServerErrorsAreRepliesNotFailures) {
  Outcome outcome;
  send(outcome);
  Dictionary reply = {{"resultCode", 40402}, {"resultDesc", "Không tìm thấy"}, {"body", "e30="}};
  respondAndRun(0, 404, reply.dump());
  ASSERT_EQ(outcome.replies.size(), 1u);
  EXPECT_EQ(outcome.replies[0]["resultCode"], 40402);
  EXPECT_EQ(outcome.replies[0]["body"], Dictionary::object());
}

TEST_F(APIServiceTest, ReplyWithoutBodyIsHandedOnWithoutOne) {
  for (const char* text : {R"({"resultCode":0})", R"({"resultCode":0,"body":null})"}) {
    Outcome outcome;
    send(outcome);
    respondAndRun(fake->requests().size() - 1, 200, text);
    ASSERT_EQ(outcome.replies.size(), 1u) << text;
    EXPECT_FALSE(outcome.replies[0].contains("body")) << text;
    EXPECT_EQ(outcome.replies[0]["resultCode"], 0);
  }
}

TEST_F(APIServiceTest, ReplyThatIsNotAJsonObjectFails) {
  // Text that is not JSON at all is the HTTP client's failure; a JSON value other than an object is ours.
  for (const char* text : {"not json", "[1,2]", "null", "42"}) {
    Outcome outcome;
    send(outcome);
    respondAndRun(fake->requests().size() - 1, 200, text);
    EXPECT_TRUE(outcome.replies.empty()) << text;
    ASSERT_EQ(outcome.failures.size(), 1u) << text;
    EXPECT_EQ(outcome.failures[0], APIService::kReplyNotObjectMessage) << text;
  }
}

TEST_F(APIServiceTest, BodyThatIsNotBase64OfAnObjectFails) {
  // Which texts decode is the codec's own test; here, that any failure to decode, or a body that is
  // not text, ends in the failure closure.
  const std::vector<Dictionary> bodies = {"not base64!", 12, Dictionary{{"lstCate", Dictionary::array()}}};
  for (const Dictionary& body : bodies) {
    Outcome outcome;
    send(outcome);
    respondAndRun(fake->requests().size() - 1, 200, Dictionary{{"resultCode", 0}, {"body", body}}.dump());
    EXPECT_TRUE(outcome.replies.empty()) << body.dump();
    ASSERT_EQ(outcome.failures.size(), 1u) << body.dump();
    EXPECT_EQ(outcome.failures[0], APIService::kReplyBodyInvalidMessage) << body.dump();
  }
}

std::string nestedArrays(int depth) {
  return std::string(depth, '[') + std::string(depth, ']');
}

std::string replyWithBodyText(const std::string& bodyText) {
  return R"({"resultCode":0,"body":")" + ios::base64Encode(bodyText) + "\"}";
}

TEST_F(APIServiceTest, HostileRepliesFailWithTheirReason) {
  const std::string_view tooDeep = APIService::kReplyTooDeepMessage;
  const std::string limit = nestedArrays(ios::JSONSerialization::maximumDepth);
  const struct {
    std::string reply;
    std::string_view failure;
  } cases[] = {
      {nestedArrays(100000), tooDeep},
      {R"({"resultCode":0,"x":)" + limit + "}", tooDeep},
      {replyWithBodyText(R"({"x":)" + limit + "}"), tooDeep},
      {std::string("{\"resultCode\":0}\0{\"resultCode\":1}", 31), APIService::kReplyNotObjectMessage},
      {replyWithBodyText(std::string("{}\0garbage", 10)), APIService::kReplyBodyInvalidMessage},
      {R"({"resultCode":1e-400})", APIService::kReplyResultCodeInvalidMessage},
      {R"({"resultCode":0.0})", APIService::kReplyResultCodeInvalidMessage},
      {R"({"resultCode":"0x1"})", APIService::kReplyResultCodeInvalidMessage},
      {R"({"resultCode":true})", APIService::kReplyResultCodeInvalidMessage},
  };
  for (const auto& c : cases) {
    Outcome outcome;
    send(outcome);
    respondAndRun(fake->requests().size() - 1, 200, c.reply);
    EXPECT_TRUE(outcome.replies.empty()) << c.reply.substr(0, 40);
    EXPECT_EQ(outcome.failures, std::vector<std::string>{std::string(c.failure)}) << c.reply.substr(0, 40);
  }
}

TEST_F(APIServiceTest, RepliesNestedUpToTheLimitAreHandedOnAndMapped) {
  const std::string inner = nestedArrays(ios::JSONSerialization::maximumDepth - 1);
  Outcome outcome;
  send(outcome);
  send(outcome);
  respondAndRun(0, 200, R"({"resultCode":"-5","x":)" + inner + "}");
  respondAndRun(1, 200, replyWithBodyText(R"({"x":)" + inner + "}"));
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
    runMainLoop();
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
  runMainLoop();
  // A second outcome for the same request is refused by the transport and changes nothing.
  EXPECT_FALSE(fake->respond(0, ios::FakeTransport::reply(200, replyText(Dictionary::object()))));
  runMainLoop();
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
  for (std::size_t index : {2u, 0u, 1u}) {
    int page = sentParams(index)["pageIndex"];
    ASSERT_TRUE(fake->respond(index, ios::FakeTransport::reply(200, replyText({{"page", page}}))));
    runMainLoop();
  }
  EXPECT_EQ(order, (std::vector<int>{2, 0, 1}));
}

TEST_F(APIServiceTest, HeldRequestCallsNothing) {
  Outcome outcome;
  send(outcome);
  runMainLoop();
  EXPECT_EQ(outcome.calls(), 0);
  EXPECT_EQ(fake->pending(), std::vector<std::size_t>{0});
}

TEST_F(APIServiceTest, MissingClosuresAreTolerated) {
  APIService::sharedInstance()->httpBodyRequestAPI(Domain::url(Domain::BuyCard::ListCategory),
                                                   kCategoryParams, MethodApi::POST, nullptr, nullptr);
  ASSERT_TRUE(fake->respond(0, ios::FakeTransport::reply(200, "[]")));
  runMainLoop();
}

TEST_F(APIServiceTest, NeitherTokenNorHeaderReachesTheConsole) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  Outcome answered, failed;
  send(answered);
  send(failed);
  ASSERT_TRUE(fake->respond(0, ios::FakeTransport::reply(200, replyText(Dictionary::object()))));
  ASSERT_TRUE(fake->respond(1, ios::FakeTransport::reply(200, "oops")));
  runMainLoop();
  std::string console = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
  EXPECT_EQ(answered.replies.size(), 1u);
  EXPECT_EQ(failed.failures.size(), 1u);
  EXPECT_EQ(console.find("kb-7f3a9c2e51d84b06a1e0c3f5d92b7e48"), std::string::npos);
  EXPECT_EQ(console.find("Bearer"), std::string::npos);
  EXPECT_EQ(console.find("restHeader"), std::string::npos);
  EXPECT_EQ(console.find("kerbelin-sdk-device"), std::string::npos);
}

TEST_F(APIServiceTest, MethodIsSentByItsRawValue) {
  Outcome outcome;
  APIService::sharedInstance()->httpBodyRequestAPI(Domain::url(Domain::BuyCard::ListCategory),
                                                   kCategoryParams, MethodApi::PUT, outcome.completion(),
                                                   outcome.failure());
  EXPECT_EQ(request(0).method, "PUT");
  EXPECT_EQ(fromRawValue<MethodApi>("POST"), MethodApi::POST);
  EXPECT_EQ(fromRawValue<MethodApi>("post"), std::nullopt);
}

}  // namespace
}  // namespace kerbelin::test
