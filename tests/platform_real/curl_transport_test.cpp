// The client against a stand-in server that answers whatever a case says, for what a real backend
// (or a proxy in front of it) can send that the title server never does.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <latch>
#include <mutex>
#include <nlohmann/json.hpp>

#include "client_fixture.h"

namespace {

using nlohmann::json;
using platform::real::CurlBackendClient;
using ::testing::HasSubstr;

// The handler runs on httplib's threads while the test thread sets answers and reads what was
// received, so every field both sides touch is guarded by mutex_. Login gets a fixed answer; what
// Answer sets applies to the other calls.
class StandIn {
 public:
  StandIn() {
    // Matches any single word after /Client/; the captured word, matches[1], is the name of the
    // API call.
    server_.Post(R"(/Client/(\w+))", [this](const httplib::Request& req, httplib::Response& res) {
      {
        // This lock has its own block because the handler locks mutex_ again further down, and a
        // std::mutex locked twice by one thread would deadlock. Recording happens before the login
        // branch, so a login overwrites these fields too, and the Last getters describe the latest
        // request of either kind.
        std::lock_guard lock(mutex_);
        lastAuthorization_ = req.get_header_value("X-Authorization");
        lastBody_ = req.body;
        lastContentType_ = req.get_header_value("Content-Type");
      }
      if (req.matches[1] == "LoginWithAndroidDeviceID") {
        res.set_content(R"({"code":200,"status":"OK","data":{"SessionTicket":"T-123","PlayFabId":"P"}})",
                        "application/json");
        return;
      }
      std::lock_guard lock(mutex_);
      res.status = status_;
      res.set_content(body_, contentType_);
    });
    // Binding comes before the thread starts, so port_ is already set when Url() is first used.
    // The system picks a free port, which keeps parallel runs from colliding.
    port_ = server_.bind_to_any_port("127.0.0.1");
    // listen_after_bind blocks until stop(), hence the thread. The wait that follows keeps the
    // constructor from returning before the server is running.
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::yield();
  }
  ~StandIn() {
    // stop() makes listen_after_bind return, which lets the join finish. Destroying the thread
    // while still joinable would terminate the process.
    server_.stop();
    thread_.join();
  }
  // The answer stays in force for all later calls except login, until the next Answer replaces it.
  void Answer(int status, std::string body, std::string contentType = "application/json") {
    std::lock_guard lock(mutex_);
    status_ = status;
    body_ = std::move(body);
    contentType_ = std::move(contentType);
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
  std::string LastAuthorization() {
    std::lock_guard lock(mutex_);
    return lastAuthorization_;
  }
  std::string LastBody() {
    std::lock_guard lock(mutex_);
    return lastBody_;
  }
  std::string LastContentType() {
    std::lock_guard lock(mutex_);
    return lastContentType_;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::mutex mutex_;
  // Until the first Answer, calls other than login get status 200 with an empty body.
  int status_ = 200;
  std::string body_;
  std::string contentType_;
  std::string lastAuthorization_;
  std::string lastBody_;
  std::string lastContentType_;
};

class CurlTransportTest : public ClientTest {
 protected:
  void SetUp() override {}  // no title server: the stand-in answers
  // Settings are taken by value so that a case can vary the others; titleId and baseUrl are
  // overwritten here whatever the caller passed.
  CurlBackendClient& LoggedIn(platform::real::CurlBackendSettings settings = {}) {
    settings.titleId = "T";
    settings.baseUrl = standIn.Url();
    CurlBackendClient& client = NewClient(settings);
    platform::LoginWithAndroidDeviceIDRequest request;
    request.AndroidDeviceId = "d";
    const auto login = Call<platform::LoginResult>(
        [&](auto ok, auto fail) { client.LoginWithAndroidDeviceID(request, std::move(ok), std::move(fail)); });
    // EXPECT and not ASSERT, because ASSERT returns without a value and so only compiles in
    // functions returning void.
    EXPECT_TRUE(login.result.has_value());
    return client;
  }
  // Makes one call adding 1 DM and hands back its outcome, where the cases look at either result
  // or error.
  Outcome<platform::ModifyUserVirtualCurrencyResult> Add(CurlBackendClient& client) {
    return Call<platform::ModifyUserVirtualCurrencyResult>([&](auto ok, auto fail) {
      client.AddUserVirtualCurrency({"DM", 1}, std::move(ok), std::move(fail));
    });
  }

  StandIn standIn;
};

TEST_F(CurlTransportTest, SendsTheTicketAndTheBackendsBodyForm) {
  CurlBackendClient& client = LoggedIn();
  standIn.Answer(200, R"({"code":200,"status":"OK","data":{"Balance":4,"BalanceChange":1,"VirtualCurrency":"DM"}})");
  const auto outcome = Add(client);
  ASSERT_TRUE(outcome.result.has_value());
  EXPECT_EQ(outcome.result->Balance, 4);
  EXPECT_EQ(standIn.LastAuthorization(), "T-123");
  EXPECT_THAT(standIn.LastContentType(), HasSubstr("application/json"));
  // Comparing parsed JSON ignores key order and spacing but still fails on any extra or missing
  // field.
  EXPECT_EQ(json::parse(standIn.LastBody()), (json{{"VirtualCurrency", "DM"}, {"Amount", 1}}));
}

TEST_F(CurlTransportTest, TheBodyDecidesAndTheStatusOnlyWithoutAnEnvelope) {
  CurlBackendClient& client = LoggedIn();
  // errorName, errorCode and httpCode are the values expected in the client's error, and are not
  // looked at when succeeds is true.
  struct Case {
    const char* what;
    int status;
    std::string body;
    const char* contentType;
    bool succeeds;
    const char* errorName;
    int errorCode;
    int httpCode;
  };
  // With an envelope, httpCode is the body's code: the first row arrives under HTTP 200 but
  // expects 400. Without a usable envelope the error is ConnectionError with the HTTP status, such
  // as 502 for the proxy's page. The balance 4294967296 is 2^32, which would become 0 if cut to 32
  // bits. The NUL is appended as its own string because a string built from a literal ends at the
  // first NUL. The last row has code 200, yet its errorCode makes it a failure.
  const std::vector<Case> cases = {
      {"error reported as success", 200,
       R"({"code":400,"status":"BadRequest","error":"InvalidParams","errorCode":1000,"errorMessage":"m",
           "errorDetails":{"Amount":["too small"]}})",
       "application/json", false, "InvalidParams", 1000, 400},
      {"error with its own status", 429,
       R"({"code":429,"status":"TooManyRequests","error":"APIClientRequestRateLimitExceeded","errorCode":1199,
           "retryAfterSeconds":3})",
       "application/json", false, "APIClientRequestRateLimitExceeded", 1199, 429},
      {"success under an odd status", 202, R"({"code":200,"status":"OK","data":{"Balance":9}})", "application/json",
       true, "", 0, 0},
      {"a proxy's page", 502, "<html>Bad Gateway</html>", "text/html", false, "ConnectionError", 0, 502},
      {"not JSON under 200", 200, "OK", "text/plain", false, "ConnectionError", 0, 200},
      {"JSON without an envelope", 200, R"({"Balance":3})", "application/json", false, "ConnectionError", 0, 200},
      {"an envelope without data", 200, R"({"code":200,"status":"OK"})", "application/json", false, "ConnectionError",
       0, 200},
      {"data of the wrong shape", 200, R"({"code":200,"status":"OK","data":{"Balance":"nine"}})", "application/json",
       false, "ConnectionError", 0, 200},
      {"a balance beyond 32 bits", 200, R"({"code":200,"status":"OK","data":{"Balance":4294967296}})",
       "application/json", false, "ConnectionError", 0, 200},
      {"an envelope then a NUL and more", 200,
       std::string(R"({"code":200,"status":"OK","data":{"Balance":9}})") + std::string(1, '\0') + "junk",
       "application/json", false, "ConnectionError", 0, 200},
      {"data nested past the limit", 200,
       R"({"code":200,"status":"OK","data":{"Balance":9,"Deep":)" + std::string(40, '[') + std::string(40, ']') + "}}",
       "application/json", false, "ConnectionError", 0, 200},
      {"200 with an error code", 200, R"({"code":200,"errorCode":1133,"error":"ConcurrentEditError"})",
       "application/json", false, "ConcurrentEditError", 1133, 200},
  };
  // One client serves all the rows, so a bad answer must also leave it able to handle the next
  // call.
  for (const Case& c : cases) {
    standIn.Answer(c.status, c.body, c.contentType);
    const auto outcome = Add(client);
    if (c.succeeds) {
      // The streamed text is evaluated only when the assertion fails, so error is not dereferenced
      // after a success.
      ASSERT_TRUE(outcome.result.has_value()) << c.what << ": " << outcome.error->GenerateErrorReport();
      continue;
    }
    ASSERT_TRUE(outcome.error.has_value()) << c.what;
    EXPECT_EQ(outcome.error->errorName, c.errorName) << c.what;
    EXPECT_EQ(outcome.error->errorCode, c.errorCode) << c.what;
    EXPECT_EQ(outcome.error->httpCode, c.httpCode) << c.what;
    // The endpoint is reported as the path alone, without the base URL.
    EXPECT_EQ(outcome.error->apiEndpoint, "/Client/AddUserVirtualCurrency") << c.what;
  }
  standIn.Answer(200,
                 R"({"code":400,"error":"InvalidParams","errorCode":1000,"errorDetails":{"Amount":["too small"]}})");
  const auto detailed = Add(client);
  ASSERT_TRUE(detailed.error.has_value());
  // errorDetails maps a parameter name to its list of messages; at() throws when the key is
  // missing, which fails the test.
  EXPECT_EQ(detailed.error->errorDetails.at("Amount"), std::vector<std::string>{"too small"});
  EXPECT_THAT(detailed.error->GenerateErrorReport(), HasSubstr("too small"));
}

TEST_F(CurlTransportTest, ALoginAnswerWithAnUnsafeTicketIsRefused) {
  // Served by a second stand-in whose login answer tries to smuggle a header line.
  httplib::Server evil;
  evil.Post("/Client/LoginWithAndroidDeviceID", [](const httplib::Request&, httplib::Response& res) {
    // In a raw string \r\n stays a JSON escape, so it becomes a real line break only once the
    // client parses the body. Sent on in X-Authorization, that ticket would end the header line
    // and start a second one.
    res.set_content(R"({"code":200,"status":"OK","data":{"SessionTicket":"abc\r\nX-Evil: 1"}})", "application/json");
  });
  const int port = evil.bind_to_any_port("127.0.0.1");
  std::thread thread([&] { evil.listen_after_bind(); });
  while (!evil.is_running()) std::this_thread::yield();
  platform::real::CurlBackendSettings settings;
  settings.titleId = "T";
  settings.baseUrl = "http://127.0.0.1:" + std::to_string(port);
  CurlBackendClient& client = NewClient(settings);
  const auto login = Call<platform::LoginResult>(
      [&](auto ok, auto fail) { client.LoginWithAndroidDeviceID({}, std::move(ok), std::move(fail)); });
  client.Shutdown();  // closes its kept-alive connection, so the server can stop at once
  evil.stop();
  thread.join();
  // The assertions wait until the thread is joined, because a failing ASSERT returns at once and
  // would destroy a joinable thread.
  ASSERT_TRUE(login.error.has_value());
  EXPECT_EQ(login.error->errorName, "ConnectionError");
  // A refused ticket leaves the client logged out, not half logged in.
  EXPECT_FALSE(client.IsClientLoggedIn());
}

TEST_F(CurlTransportTest, NoServerAndTooSlowAServerAreConnectionErrors) {
  // A port nobody listens on: bound, then closed.
  const int closedPort = [] {
    const int sock = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed address leaves sin_port at 0, which asks the system for a free port; getsockname
    // then reads back the one chosen.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    ::getsockname(sock, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(sock);
    return static_cast<int>(ntohs(address.sin_port));
  }();
  platform::real::CurlBackendSettings settings;
  settings.titleId = "T";
  settings.baseUrl = "http://127.0.0.1:" + std::to_string(closedPort);
  CurlBackendClient& nowhere = NewClient(settings);
  const auto refused = Call<platform::LoginResult>(
      [&](auto ok, auto fail) { nowhere.LoginWithAndroidDeviceID({}, std::move(ok), std::move(fail)); });
  ASSERT_TRUE(refused.error.has_value());
  EXPECT_EQ(refused.error->errorName, "ConnectionError");
  // No HTTP answer arrived at all, so there is no status to report and httpCode is 0.
  EXPECT_EQ(refused.error->httpCode, 0);

  // A server that takes longer than the client's total timeout.
  httplib::Server slow;
  // Holds the handler until the test opens it, so the server is too slow by construction and not
  // by a guessed sleep.
  std::latch release{1};
  slow.Post("/Client/LoginWithAndroidDeviceID", [&](const httplib::Request&, httplib::Response& res) {
    release.wait();
    res.set_content("{}", "application/json");
  });
  const int port = slow.bind_to_any_port("127.0.0.1");
  std::thread thread([&] { slow.listen_after_bind(); });
  while (!slow.is_running()) std::this_thread::yield();
  settings.baseUrl = "http://127.0.0.1:" + std::to_string(port);
  settings.totalTimeoutMs = 100;
  CurlBackendClient& waiting = NewClient(settings);
  const auto timedOut = Call<platform::LoginResult>(
      [&](auto ok, auto fail) { waiting.LoginWithAndroidDeviceID({}, std::move(ok), std::move(fail)); });
  // Has to come before stop() and join(), since the server cannot finish while its handler is
  // blocked in wait(). Call has already returned by now, so this cannot turn the timeout into an
  // answer.
  release.count_down();
  slow.stop();
  thread.join();
  ASSERT_TRUE(timedOut.error.has_value());
  EXPECT_EQ(timedOut.error->errorName, "ConnectionError");
  // The refused connection above has the same errorName, so the message is what shows that the
  // timeout ended this call.
  EXPECT_THAT(timedOut.error->errorMessage, HasSubstr("timed out"));
}

TEST_F(CurlTransportTest, ShutdownAbortsATransferInProgress) {
  httplib::Server stuck;
  std::latch release{1};
  // Opened by the handler, so that Shutdown is called with the request already at the server and
  // not still waiting to be sent.
  std::latch arrived{1};
  stuck.Post("/Client/LoginWithAndroidDeviceID", [&](const httplib::Request&, httplib::Response& res) {
    arrived.count_down();
    release.wait();
    res.set_content("{}", "application/json");
  });
  const int port = stuck.bind_to_any_port("127.0.0.1");
  std::thread thread([&] { stuck.listen_after_bind(); });
  while (!stuck.is_running()) std::this_thread::yield();
  platform::real::CurlBackendSettings settings;
  settings.titleId = "T";
  settings.baseUrl = "http://127.0.0.1:" + std::to_string(port);
  settings.totalTimeoutMs = 600'000;  // only the shutdown can end it
  CurlBackendClient& client = NewClient(settings);
  // Counts both completions, success and failure, since neither may run after Shutdown.
  int ran = 0;
  client.LoginWithAndroidDeviceID(
      {}, [&](const auto&) { ++ran; }, [&](const auto&) { ++ran; });
  arrived.wait();
  client.Shutdown();  // returns although the server never answers
  release.count_down();
  stuck.stop();
  thread.join();
  // Gives a completion that was already queued for the main thread the chance to run and be
  // counted.
  StepFrames(2);
  EXPECT_EQ(ran, 0);
}

}  // namespace
