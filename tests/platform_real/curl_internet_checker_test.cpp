/*
 * Drives the curl-based connection checker against the fixture's local HTTP server. Each check is
 * started from the test, finishes while frames are stepped, and yields a ConnectionResult. The
 * cases cover a reachable server, a closed port, a non-web address and a shutdown with a check
 * pending.
 */
#include "platform/real/curl_internet_checker.h"

#include <gtest/gtest.h>

#include <optional>

#include "client_fixture.h"

namespace {

using platform::ConnectionResult;

class InternetCheckerTest : public ClientTest {
 protected:
  // One check through the worker, answered in a later frame.
  ConnectionResult Check(platform::real::CurlInternetChecker& checker) {
    // Stays empty until the completion runs, which lets the test tell "no answer yet" from any
    // result.
    std::optional<ConnectionResult> result;
    checker.CheckConnection([&](ConnectionResult r) { result = r; });
    EXPECT_FALSE(result.has_value()) << "a completion ran inside the call";
    StepUntil([&] { return result.has_value(); });
    return *result;
  }
};

TEST_F(InternetCheckerTest, AnyAnswerIsWorkingAndAClosedPortIsUnreachable) {
  platform::real::CurlInternetChecker checker(server_->BaseUrl() + "/", engine.MainThread());
  EXPECT_EQ(Check(checker), ConnectionResult::Working) << "the server answers 404 for /: still an answer";
  // Copied while server_ still exists, because the reset below leaves nothing to ask for the port.
  const std::string address = server_->BaseUrl() + "/";
  server_.reset();
  platform::real::CurlInternetChecker stopped(address, engine.MainThread());
  EXPECT_EQ(Check(stopped), ConnectionResult::WebsiteUnreachable);
}

TEST_F(InternetCheckerTest, OnlyWebAddressesAreProbed) {
  EXPECT_EQ(platform::real::CurlInternetChecker::Probe("file:///etc/hostname", 1000),
            ConnectionResult::WebsiteUnreachable);
}

TEST_F(InternetCheckerTest, NoCompletionRunsAfterShutdown) {
  bool ran = false;
  {
    platform::real::CurlInternetChecker checker(server_->BaseUrl() + "/", engine.MainThread());
    checker.CheckConnection([&](ConnectionResult) { ran = true; });
    checker.Shutdown();
  }
  // The checker is already destroyed here, so a completion left queued would run in these frames
  // and set the flag.
  StepFrames(3);
  EXPECT_FALSE(ran);
}

}  // namespace
