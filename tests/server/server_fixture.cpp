/*
 * Runs an embedded server for each test and turns every HTTP exchange into an Answer. SetUp picks
 * a new data folder and lets Restart build the server on it; LoginData goes through Call, Call
 * through Raw, and Raw through ToAnswer. A failed request or a body that is not JSON is recorded
 * as a test failure, but the test goes on. The server gets its time from clock_, which moves only
 * when a test advances it.
 */
#include "server_fixture.h"

#include <cstdlib>

namespace exitrow::server::testing {

Answer ToAnswer(const httplib::Result& result) {
  Answer answer;
  if (!result) {
    ADD_FAILURE() << "request failed: " << httplib::to_string(result.error());
    return answer;
  }
  answer.httpStatus = result->status;
  answer.headers = result->headers;
  // With exceptions off, a bad body gives a discarded value, so the failure below can quote the
  // text.
  answer.body = json::parse(result->body, nullptr, false);
  if (answer.body.is_discarded()) ADD_FAILURE() << "the answer is not JSON: " << result->body;
  return answer;
}

httplib::Client NewClient(const std::string& base_url) {
  httplib::Client client(base_url);
  client.set_tcp_nodelay(true);
  client.set_connection_timeout(std::chrono::seconds(5));
  client.set_read_timeout(std::chrono::seconds(30));
  return client;
}

void ServerTest::SetUp() {
  static std::atomic<int> counter{0};
  data_dir_ = std::filesystem::path(std::getenv("HOME")) / ("server-" + std::to_string(++counter));
  title_ = ShippedTitle();
  Restart(title_);
}

TitleConfig ServerTest::ShippedTitle() { return LoadTitleConfig(DefaultTitleFile()); }

void ServerTest::Restart(const TitleConfig& title) {
  title_ = title;
  // The old server must let go of the data folder before the new one opens it; assigning alone
  // would build the new one first.
  server_.reset();
  EmbeddedOptions options;
  options.dataDir = data_dir_;
  options.title = title;
  options.clock = clock_.AsClock();
  server_ = std::make_unique<EmbeddedServer>(options);
}

Answer ServerTest::Raw(const std::string& path, const std::string& body, const std::string& content_type,
                       const httplib::Headers& headers) {
  return ToAnswer(NewClient(server_->BaseUrl()).Post(path.c_str(), headers, body, content_type.c_str()));
}

Answer ServerTest::Call(const std::string& call, const json& body, const std::string& ticket,
                        const httplib::Headers& extra) {
  httplib::Headers headers = extra;
  if (!ticket.empty()) headers.emplace("X-Authorization", ticket);
  return Raw("/Client/" + call, body.dump(), "application/json", headers);
}

json ServerTest::LoginData(const std::string& device, const json& extra) {
  json body = {{"TitleId", server_->TitleId()}, {"AndroidDeviceId", device}, {"CreateAccount", true}};
  // Keys in extra replace the defaults above.
  body.update(extra);
  const Answer answer = Call("LoginWithAndroidDeviceID", body);
  EXPECT_EQ(answer.httpStatus, 200) << answer.body.dump();
  return answer.body.value("data", json::object());
}

}  // namespace exitrow::server::testing
