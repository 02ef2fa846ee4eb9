#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/backend_client.h"
#include "platform/real/curl_backend_client.h"
#include "server/embedded_server.h"
#include "server/title_config.h"
#include "server/title_server.h"
#include "testing/scene_fixture.h"

// A fresh folder under the test's temporary HOME.
inline std::filesystem::path FreshFolder(const std::string& prefix) {
  static std::atomic<int> counter{0};
  auto dir = std::filesystem::path(std::getenv("HOME")) / (prefix + "-" + std::to_string(++counter));
  std::filesystem::create_directories(dir);
  return dir;
}

// A server clock the test moves by hand.
class TestClock {
 public:
  exitrow::server::Clock AsClock() {
    return [this] { return std::chrono::system_clock::time_point(std::chrono::milliseconds(millis_.load())); };
  }
  void Advance(std::chrono::milliseconds by) { millis_ += by.count(); }

 private:
  std::atomic<int64_t> millis_{1'700'000'000'000};
};

// What one call came back with, and in which frame.
template <typename Result>
struct Outcome {
  std::optional<Result> result;
  std::optional<platform::BackendError> error;
  int64_t frame = 0;
  bool Done() const { return result.has_value() || error.has_value(); }
};

// The title server on loopback in this process, and the real client pointed at it, with the engine's
// frame loop draining the main-thread queue.
class ClientTest : public SceneFixture {
 protected:
  ClientTest() : dataDir_(FreshFolder("client")) {}

  void SetUp() override { StartServer(Title()); }
  void TearDown() override {
    for (auto& client : clients_) client->Shutdown();
    server_.reset();
  }

  static exitrow::server::TitleConfig Title() {
    return exitrow::server::LoadTitleConfig(exitrow::server::DefaultTitleFile());
  }
  void StartServer(const exitrow::server::TitleConfig& title) {
    server_.reset();
    exitrow::server::EmbeddedOptions options;
    options.dataDir = dataDir_;
    options.title = title;
    options.clock = clock_.AsClock();
    options.faults = faults_;
    server_ = std::make_unique<exitrow::server::EmbeddedServer>(options);
  }

  platform::real::CurlBackendSettings Settings() const {
    platform::real::CurlBackendSettings settings;
    settings.titleId = server_->TitleId();
    settings.baseUrl = server_->BaseUrl();
    return settings;
  }
  platform::real::CurlBackendClient& NewClient() { return NewClient(Settings()); }
  platform::real::CurlBackendClient& NewClient(const platform::real::CurlBackendSettings& settings) {
    clients_.push_back(std::make_unique<platform::real::CurlBackendClient>(settings, engine.MainThread()));
    return *clients_.back();
  }

  // Steps frames until `done`; a frame is only stepped once a completion is waiting, so no frame is
  // wasted and nothing spins. A completion that never comes, or a `done` that never holds, fails the
  // test instead of hanging it.
  static constexpr std::chrono::seconds kCompletionWait{30};
  static constexpr int kMaxFrames = 10'000;
  bool StepUntil(const std::function<bool()>& done) {
    for (int frames = 0; !done(); ++frames) {
      if (frames == kMaxFrames) {
        ADD_FAILURE() << "still waiting after " << kMaxFrames << " frames";
        return false;
      }
      if (!engine.MainThread().WaitForPending(kCompletionWait)) {
        ADD_FAILURE() << "no completion came within " << kCompletionWait.count() << " s";
        return false;
      }
      StepFrame();
    }
    return true;
  }

  // Makes one call through `send(onSuccess, onError)` and steps frames until it is answered. Checks
  // the contract: nothing runs inside the call, the callback runs in a later frame.
  template <typename Result, typename Send>
  Outcome<Result> Call(Send send) {
    auto outcome = std::make_shared<Outcome<Result>>();
    const int64_t calledIn = engine.FrameCount();
    send(
        [this, outcome](const Result& result) {
          outcome->result = result;
          outcome->frame = engine.FrameCount();
        },
        [this, outcome](const platform::BackendError& error) {
          outcome->error = error;
          outcome->frame = engine.FrameCount();
        });
    EXPECT_FALSE(outcome->Done()) << "a callback ran inside the call";
    StepUntil([&] { return outcome->Done(); });
    EXPECT_GT(outcome->frame, calledIn);
    return *outcome;
  }

  // Logs a fresh device in (creating its account) and returns the login result.
  Outcome<platform::LoginResult> Login(platform::real::CurlBackendClient& client, const std::string& device,
                                       bool withProfile = true) {
    platform::LoginWithAndroidDeviceIDRequest request;
    request.AndroidDevice = "Pixel";
    request.OS = "Android 14";
    request.AndroidDeviceId = device;
    request.CreateAccount = true;
    if (withProfile) {
      request.InfoRequestParameters =
          platform::GetPlayerCombinedInfoRequestParams{true, platform::PlayerProfileViewConstraints{false, true}};
    }
    return Call<platform::LoginResult>(
        [&](auto ok, auto fail) { client.LoginWithAndroidDeviceID(request, std::move(ok), std::move(fail)); });
  }

  std::filesystem::path dataDir_;
  TestClock clock_;
  // Set before StartServer to make the server act out failures.
  exitrow::server::FaultHook faults_;
  std::unique_ptr<exitrow::server::EmbeddedServer> server_;
  std::vector<std::unique_ptr<platform::real::CurlBackendClient>> clients_;
};
