/*
 * Checks that LogCapture takes over the log's sink for its scope and gives it back, and that
 * Redact shortens secrets.
 */
#include "base/log.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(Log, CaptureReadsLinesByLevelAndRestoresTheSink) {
  // Stands in for a sink installed earlier; it must receive only "after".
  std::vector<std::string> outer;
  Log::SetSink([&](LogLevel, std::string_view text) { outer.emplace_back(text); });
  {
    LogCapture capture;
    Log::Info("plain");
    Log::Warning("Star_{0}_{1}", 2, 7);
    Log::Error("bad {}", "thing");
    EXPECT_EQ(capture.Texts(), (std::vector<std::string>{"plain", "Star_2_7", "bad thing"}));
    EXPECT_EQ(capture.Texts(LogLevel::Warning), std::vector<std::string>{"Star_2_7"});
    EXPECT_TRUE(capture.Contains("bad thing"));
    EXPECT_EQ(capture.Count("plain"), 1U);
  }
  Log::Info("after");
  // Removed before outer is destroyed, because the sink holds a reference to it.
  Log::SetSink({});
  EXPECT_EQ(outer, std::vector<std::string>{"after"});
}

TEST(Log, RedactNeverShowsMoreThanAPrefix) {
  EXPECT_EQ(Redact("0123456789ABCDEF"), "0123…(16 chars)");
  // Short secrets show nothing at all: a prefix of four would be most of them.
  EXPECT_EQ(Redact("abcdef"), "…(6 chars)");
  EXPECT_EQ(Redact(""), "<empty>");
}

}  // namespace
}  // namespace eng
