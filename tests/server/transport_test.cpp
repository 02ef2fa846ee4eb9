// The wire around every call: envelope, content types, bodies the server must refuse cleanly.
#include "server_fixture.h"

#include <mutex>
#include <set>

namespace exitrow::server::testing {
namespace {

using TransportTest = ServerTest;

// Two calls are made with one ticket, so that the request ids of separate requests can be
// compared.
TEST_F(TransportTest, SuccessCarriesTheEnvelopeAndItsHeaders) {
  const std::string ticket = Login("device-envelope");
  const Answer first = Call("GetTitleData", {{"Keys", {"Version"}}}, ticket);
  const Answer second = Call("GetTitleData", json::object(), ticket);
  EXPECT_EQ(first.httpStatus, 200);
  EXPECT_EQ(first.body["code"], 200);
  EXPECT_EQ(first.body["status"], "OK");
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(first.Data()["Data"], (json{{"Version", "1.0"}}));
  // Exactly "code", "status" and "data": a success carries no error fields.
  EXPECT_EQ(first.body.size(), 3u) << first.body.dump();
  const auto content_type = first.headers.find("Content-Type");
  ASSERT_NE(content_type, first.headers.end());
  EXPECT_EQ(content_type->second, "application/json; charset=utf-8");
  ASSERT_EQ(first.headers.count("X-RequestId"), 1u);
  ASSERT_EQ(second.headers.count("X-RequestId"), 1u);
  EXPECT_NE(first.headers.find("X-RequestId")->second, second.headers.find("X-RequestId")->second);
}

// No ticket is passed, which is enough to make this call fail. The numeric code is repeated in the
// body, and "data" is absent altogether rather than null.
TEST_F(TransportTest, ErrorsCarryTheErrorEnvelope) {
  const Answer answer = Call("GetUserInventory", json::object());
  EXPECT_EQ(answer.httpStatus, 401);
  EXPECT_EQ(answer.body["code"], 401);
  EXPECT_EQ(answer.body["status"], "Unauthorized");
  EXPECT_EQ(answer.body["error"], "NotAuthenticated");
  EXPECT_EQ(answer.body["errorCode"], 1074);
  EXPECT_TRUE(answer.body["errorMessage"].is_string());
  EXPECT_FALSE(answer.body.contains("data"));
}

// With the header set, a failure travels as HTTP 200 while the body keeps the real code: no ticket
// and "true" gives 200 outside and 401 inside. The header's value is matched without regard to
// case, and successful calls look the same with or without it.
TEST_F(TransportTest, ReportErrorAsSuccessMovesTheStatusIntoTheBody) {
  const std::string ticket = Login("device-report");
  struct Case {
    const char* header;
    std::string ticket;
    int httpStatus;
    int code;
  };
  const Case cases[] = {
      {"true", "", 200, 401},  {"True", "", 200, 401},     {"false", "", 401, 401},
      {nullptr, "", 401, 401}, {"true", ticket, 200, 200}, {nullptr, ticket, 200, 200},
  };
  for (const auto& c : cases) {
    httplib::Headers headers;
    // A null header is not sent at all, which is a different case from sending "false".
    if (c.header != nullptr) headers.emplace("X-ReportErrorAsSuccess", c.header);
    const Answer answer = Call("GetUserInventory", json::object(), c.ticket, headers);
    EXPECT_EQ(answer.httpStatus, c.httpStatus) << (c.header ? c.header : "(none)") << " " << c.ticket;
    EXPECT_EQ(answer.Code(), c.code) << (c.header ? c.header : "(none)") << " " << c.ticket;
  }
  // Errors httplib raises itself (an unknown path) follow the header too.
  const Answer unknown = Raw("/nowhere", "{}", "application/json", {{"X-ReportErrorAsSuccess", "true"}});
  EXPECT_EQ(unknown.httpStatus, 200);
  EXPECT_EQ(unknown.Code(), 404);
  EXPECT_EQ(unknown.Error(), "InvalidAPIEndpoint");
}

// The media type is compared whole and without regard to case, and parameters after the semicolon
// are ignored. "application/jsonx" would slip through a prefix comparison.
TEST_F(TransportTest, OnlyJsonContentTypesAreAccepted) {
  const std::string ticket = Login("device-types");
  const struct {
    const char* type;
    bool accepted;
  } cases[] = {
      {"application/json", true},
      {"application/json; charset=utf-8", true},
      {"Application/JSON;charset=UTF-8", true},
      {"text/plain", false},
      {"application/jsonx", false},
      {"application/x-www-form-urlencoded", false},
      {"multipart/form-data; boundary=xyz", false},
  };
  for (const auto& c : cases) {
    const Answer answer = Raw("/Client/GetUserInventory", "{}", c.type, {{"X-Authorization", ticket}});
    if (c.accepted) {
      EXPECT_EQ(answer.httpStatus, 200) << c.type;
    } else {
      EXPECT_EQ(answer.httpStatus, 400) << c.type;
      EXPECT_EQ(answer.Error(), "InvalidContentType") << c.type;
      EXPECT_EQ(answer.ErrorCode(), 1144) << c.type;
    }
  }
  httplib::Client client = NewClient(server_->BaseUrl());
  // This overload sends neither a body nor a content type. An empty body sent as JSON is answered
  // InvalidJSONContent, so the answer here shows that the type is judged before the body.
  const Answer untyped =
      ToAnswer(client.Post("/Client/GetUserInventory", httplib::Headers{{"X-Authorization", ticket}}));
  EXPECT_EQ(untyped.Error(), "InvalidContentType");
}

TEST_F(TransportTest, MalformedBodiesAreRefusedWithoutHarm) {
  const std::string ticket = Login("device-malformed");
  const std::string deep_ok = std::string(31, '[') + std::string(31, ']');
  const struct {
    std::string body;
    const char* error;
  } cases[] = {
      {"", "InvalidJSONContent"},
      {"{", "InvalidJSONContent"},
      {"{\"Keys\": [\"Version\"]} trailing", "InvalidJSONContent"},
      {"{\"Keys\": \"\xff\xfe\"}", "InvalidJSONContent"},
      {"{\"a\":" + std::string(40, '[') + std::string(40, ']') + "}", "InvalidJSONContent"},
      {std::string(100000 / 2, '['), "InvalidJSONContent"},
      {"{\"Keys\": [\"Version\"], \"Keys\": []}", "InvalidJSONContent"},
      {"{\"Keys\": [{\"a\": 1, \"b\": {}, \"a\": 2}]}", "InvalidJSONContent"},
      {"{\"Keys\": [], \"K\\u0065ys\": []}", "InvalidJSONContent"},
      {"[1, 2]", "InvalidParams"},
      {"null", "InvalidParams"},
      {"\"text\"", "InvalidParams"},
  };
  for (const auto& c : cases) {
    const Answer answer = Raw("/Client/GetTitleData", c.body, "application/json", {{"X-Authorization", ticket}});
    // The size limit comes before parsing. The body of 50000 brackets may exceed the configured
    // maximum, and then it is answered 413 with InvalidParams instead of the error in its row.
    EXPECT_EQ(answer.httpStatus, c.body.size() > title_.maxBodyBytes ? 413 : 400) << c.body.substr(0, 40);
    EXPECT_EQ(answer.Error(), c.body.size() > title_.maxBodyBytes ? "InvalidParams" : c.error) << c.body.substr(0, 40);
  }
  // Nesting up to the limit is fine: the body object plus 31 arrays is 32 levels.
  const Answer nested = Raw("/Client/GetTitleData", "{\"CustomTags\":" + deep_ok + "}", "application/json",
                            {{"X-Authorization", ticket}});
  EXPECT_EQ(nested.httpStatus, 200) << nested.body.dump();
  // The server still answers normally afterwards.
  EXPECT_EQ(Call("GetUserInventory", json::object(), ticket).httpStatus, 200);
}

// The text before the NUL is a complete, valid request to add 5, so a server that read the body as
// a C string would carry it out. Both a NUL with text after it and a bare NUL at the end must be
// refused.
TEST_F(TransportTest, ANulByteDoesNotEndTheBody) {
  const std::string ticket = Login("device-nul");
  const std::string add = json{{"VirtualCurrency", "DM"}, {"Amount", 5}}.dump();
  for (const std::string& tail : {std::string(1, '\0') + "garbage", std::string(1, '\0')}) {
    const Answer answer =
        Raw("/Client/AddUserVirtualCurrency", add + tail, "application/json", {{"X-Authorization", ticket}});
    EXPECT_EQ(answer.httpStatus, 400);
    EXPECT_EQ(answer.Error(), "InvalidJSONContent");
  }
  // The balance is still 0, so the refused calls changed nothing.
  EXPECT_EQ(Call("GetUserInventory", json::object(), ticket).Data()["VirtualCurrency"]["DM"], 0);
}

TEST_F(TransportTest, BodiesOverTheLimitAreRefused) {
  const std::string ticket = Login("device-limit");
  // Spaces are legal JSON whitespace, so the body built from this is a valid object two bytes over
  // the limit, and its size is the sole reason to refuse it.
  const std::string padding(title_.maxBodyBytes, ' ');
  const std::string big = "{" + padding + "}";
  const Answer sized = Raw("/Client/GetTitleData", big, "application/json", {{"X-Authorization", ticket}});
  EXPECT_EQ(sized.httpStatus, 413);
  EXPECT_EQ(sized.body["status"], "RequestEntityTooLarge");
  EXPECT_EQ(sized.Error(), "InvalidParams");

  // A chunked body has no Content-Length for httplib to check; the server bounds it itself.
  httplib::Client client = NewClient(server_->BaseUrl());
  const auto chunked = client.Post(
      "/Client/GetTitleData", {{"X-Authorization", ticket}},
      [&](size_t, httplib::DataSink& sink) {
        // Two writes of the full limit make twice the permitted size. The server may answer and
        // close before the second one, so is_writable() is checked each time. Without done() the
        // chunked body would have no end.
        for (int i = 0; i < 2 && sink.is_writable(); ++i) sink.write(padding.data(), padding.size());
        sink.done();
        return true;
      },
      "application/json");
  const Answer answer = ToAnswer(chunked);
  EXPECT_EQ(answer.httpStatus, 413);
  EXPECT_EQ(answer.Error(), "InvalidParams");

  // A chunked body within the limit is read normally.
  const auto small = NewClient(server_->BaseUrl())
                         .Post(
                             "/Client/GetTitleData", {{"X-Authorization", ticket}},
                             [](size_t, httplib::DataSink& sink) {
                               // The JSON is cut between a key and its value, 8 bytes and then 10,
                               // so it parses only if the server joins the chunks first.
                               sink.write("{\"Keys\":", 8);
                               sink.write("[\"Stage\"]}", 10);
                               sink.done();
                               return true;
                             },
                             "application/json");
  const Answer read = ToAnswer(small);
  EXPECT_EQ(read.httpStatus, 200) << read.body.dump();
  EXPECT_EQ(read.Data()["Data"], (json{{"Stage", "1"}}));
}

// Call names are case-sensitive. A wrong method on an existing path gets the same 404, not 405,
// and no ticket is sent here, so an unknown endpoint is reported ahead of a missing login.
TEST_F(TransportTest, UnknownCallsPathsAndMethodsGetInvalidApiEndpoint) {
  httplib::Client client = NewClient(server_->BaseUrl());
  const Answer cases[] = {
      Raw("/Client/GetEverything", "{}", "application/json"),
      Raw("/Client/getTitleData", "{}", "application/json"),
      Raw("/Server/GetTitleData", "{}", "application/json"),
      Raw("/Client/", "{}", "application/json"),
      ToAnswer(client.Get("/Client/GetTitleData")),
      ToAnswer(client.Put("/Client/GetTitleData", "{}", "application/json")),
  };
  for (const auto& answer : cases) {
    EXPECT_EQ(answer.httpStatus, 404) << answer.body.dump();
    EXPECT_EQ(answer.Error(), "InvalidAPIEndpoint");
    EXPECT_EQ(answer.ErrorCode(), 1131);
  }
}

TEST_F(TransportTest, NullsUnknownFieldsAndWhitespaceAreAccepted) {
  // The way the backend's C++ SDK writes a request: pretty-printed, nulls for empty values, tags.
  const std::string body =
      "{\n  \"AndroidDevice\": null,\n  \"AndroidDeviceId\": \"device-sdk\",\n  \"CreateAccount\": true,\n"
      "  \"CustomTags\": {},\n  \"EncryptedRequest\": null,\n  \"InfoRequestParameters\": null,\n"
      "  \"OS\": null,\n  \"PlayerSecret\": null,\n  \"LoginTitlePlayerAccountEntity\": false,\n"
      "  \"TitleId\": \"" +
      server_->TitleId() + "\"\n}\n";
  // The query string must not take part in matching the call name.
  const Answer login =
      Raw("/Client/LoginWithAndroidDeviceID?sdk=XPlatCppSdk-3.171.251219", body, "application/json; charset=utf-8");
  ASSERT_EQ(login.httpStatus, 200) << login.body.dump();
  const std::string ticket = login.Data()["SessionTicket"];
  // A null "Keys" means the same as leaving it out, so all title data comes back, as the size
  // comparison below checks. "Future" stands for a field the server does not know and must ignore.
  const Answer data = Call("GetTitleData", {{"Keys", nullptr}, {"OverrideLabel", nullptr}, {"Future", 1}}, ticket);
  ASSERT_EQ(data.httpStatus, 200);
  EXPECT_EQ(data.Data()["Data"].size(), title_.titleData.size());
}

TEST_F(TransportTest, KeptAliveConnectionsServeManyCalls) {
  const std::string ticket = Login("device-keepalive");
  httplib::Client client = NewClient(server_->BaseUrl());
  // The client reuses its connection, so the loop exercises many requests on one socket rather
  // than 50 connections.
  client.set_keep_alive(true);
  for (int i = 0; i < 50; ++i) {
    const Answer answer =
        ToAnswer(client.Post("/Client/AddUserVirtualCurrency", {{"X-Authorization", ticket}},
                             json{{"VirtualCurrency", "DM"}, {"Amount", 1}}.dump(), "application/json"));
    ASSERT_EQ(answer.httpStatus, 200);
    // The new account starts at 0 and each call adds 1, so a lost or doubled request shows up as a
    // wrong balance at once.
    EXPECT_EQ(answer.Data()["Balance"], i + 1);
  }
}

TEST_F(TransportTest, StoppedServerRefusesConnections) {
  // The address is taken while the server is still running, for use after the stop.
  const std::string base = server_->BaseUrl();
  server_->Stop();
  // Stopping twice must be harmless.
  server_->Stop();
  httplib::Client client = NewClient(base);
  client.set_connection_timeout(std::chrono::seconds(2));
  // The result converts to false when no HTTP response arrived at all; an error status would still
  // convert to true and fail this check.
  EXPECT_FALSE(client.Post("/Client/GetTitleData", "{}", "application/json"));
}

}  // namespace
}  // namespace exitrow::server::testing

namespace exitrow::server::testing {
namespace {

// Replaces the base fixture's server with one that asks a hook, call by call, whether to fail.
// Plan names one call and its fault, the hook hands that fault to the server when the name
// matches, and Stars reads the balance to show whether the failed call still took effect.
class FaultTest : public ServerTest {
 protected:
  void SetUp() override {
    ServerTest::SetUp();
    // The first server has to be gone before another one opens the same data folder.
    server_.reset();
    EmbeddedOptions options;
    options.dataDir = data_dir_;
    options.title = title_;
    // The server may run this on its own threads while the test changes the plan, so both sides
    // take the mutex. A default Fault lets the call proceed normally, as the login below relies
    // on.
    options.faults = [this](const std::string& call) {
      std::lock_guard lock(mutex_);
      return call == faulty_call_ ? fault_ : Fault{};
    };
    server_ = std::make_unique<EmbeddedServer>(options);
    ticket_ = Login("device-faults");
  }
  // Name and fault change under one lock, so the hook cannot pair a new name with an old fault.
  void Plan(const std::string& call, Fault fault) {
    std::lock_guard lock(mutex_);
    faulty_call_ = call;
    fault_ = fault;
  }
  // The inventory call is not the one being made to fail, so it reports the true balance even
  // while a fault is planned.
  int Stars() { return Call("GetUserInventory", json::object(), ticket_).Data()["VirtualCurrency"]["DM"]; }

  std::mutex mutex_;
  std::string faulty_call_;
  Fault fault_;
  std::string ticket_;
};

// The rows share one account and run in order, so stars_after is a running total: 0, 0, 1, 1, 2.
// Reordering the rows means recomputing it.
TEST_F(FaultTest, InjectedFailuresAnswerWithTheirEnvelopeOrNotAtAll) {
  const json add = {{"VirtualCurrency", "DM"}, {"Amount", 1}};
  const struct {
    Fault::Kind kind;
    // When true, the add is carried out before the failure is reported, so the client sees an
    // error although the balance has risen.
    bool applyFirst;
    int httpStatus;  // 0: no answer at all
    const char* error;
    int stars_after;
  } cases[] = {
      {Fault::Kind::InternalServerError, false, 500, "InternalServerError", 0},
      {Fault::Kind::ServiceUnavailable, false, 503, "ServiceUnavailable", 0},
      {Fault::Kind::InternalServerError, true, 500, "InternalServerError", 1},
      {Fault::Kind::DropReply, false, 0, nullptr, 1},
      {Fault::Kind::DropReply, true, 0, nullptr, 2},
  };
  for (const auto& c : cases) {
    Plan("AddUserVirtualCurrency", Fault{c.kind, c.applyFirst, {}});
    const auto result =
        NewClient(server_->BaseUrl())
            .Post("/Client/AddUserVirtualCurrency", {{"X-Authorization", ticket_}}, add.dump(), "application/json");
    if (c.httpStatus == 0) {
      // A dropped reply may reach the client in more than one form, so the check rules out just a
      // usable answer: status 200 with a body.
      EXPECT_FALSE(result && result->status == 200 && !result->body.empty()) << static_cast<int>(c.kind);
    } else {
      const Answer answer = ToAnswer(result);
      EXPECT_EQ(answer.httpStatus, c.httpStatus);
      EXPECT_EQ(answer.Error(), c.error);
    }
    // Read after each failure, because the reply alone cannot tell whether the add was applied.
    // The cast is there since a scoped enum has no stream output of its own.
    EXPECT_EQ(Stars(), c.stars_after) << static_cast<int>(c.kind) << c.applyFirst;
  }
  // An empty name matches no real call, so faults are off again and the last add takes the balance
  // from 2 to 3.
  Plan("", Fault{});
  EXPECT_EQ(Call("AddUserVirtualCurrency", add, ticket_).Data()["Balance"], 3);
}

}  // namespace
}  // namespace exitrow::server::testing
