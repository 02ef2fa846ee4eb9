#pragma once

#include "server/embedded_server.h"
#include "server/title_config.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

namespace exitrow::server::testing {

using nlohmann::json;

// A clock the test moves by hand; every server call reads it.
class ManualClock {
 public:
  Clock AsClock() {
    return [this] { return std::chrono::system_clock::time_point(std::chrono::milliseconds(millis_.load())); };
  }
  void Advance(std::chrono::milliseconds by) { millis_ += by.count(); }

 private:
  std::atomic<int64_t> millis_{1'700'000'000'000};  // November 2023
};

// One answer: the HTTP status, the parsed body and its headers.
struct Answer {
  int httpStatus = 0;
  json body;
  httplib::Headers headers;

  const json& Data() const { return body.at("data"); }
  std::string Error() const { return body.value("error", ""); }
  int ErrorCode() const { return body.value("errorCode", 0); }
  int Code() const { return body.value("code", 0); }
};

// Starts an embedded server on a fresh data folder and talks to it with a plain HTTP client.
class ServerTest : public ::testing::Test {
 protected:
  void SetUp() override;

  static TitleConfig ShippedTitle();
  // Restarts the server with another title configuration, on the same data folder.
  void Restart(const TitleConfig& title);
  void Restart() { Restart(title_); }

  Answer Call(const std::string& call, const json& body, const std::string& ticket = "",
              const httplib::Headers& extra = {});
  Answer Raw(const std::string& path, const std::string& body, const std::string& content_type,
             const httplib::Headers& headers = {});

  json LoginData(const std::string& device, const json& extra = json::object());
  std::string Login(const std::string& device) { return LoginData(device).at("SessionTicket").get<std::string>(); }

  ManualClock clock_;
  TitleConfig title_;
  std::filesystem::path data_dir_;
  std::unique_ptr<EmbeddedServer> server_;
};

Answer ToAnswer(const httplib::Result& result);

// A client for one server: Nagle off (as libcurl has it), so a kept-alive connection does not wait
// on delayed acknowledgements between calls.
httplib::Client NewClient(const std::string& base_url);

}  // namespace exitrow::server::testing
