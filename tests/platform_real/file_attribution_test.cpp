/*
 * Sends attribution events for two services through one object and reads the file back. Events
 * from both go to the same file as one JSON object per line, in the order sent, and a later object
 * on that path adds to it. A path that cannot be written leads to a single log message.
 */
#include "platform/real/file_attribution.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "client_fixture.h"

namespace {

// Returns the lines without their newlines; a file that cannot be opened gives an empty list.
std::vector<std::string> Lines(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(FileAttributionTest, EventsOfBothServicesAreAppendedAsJsonLinesWithoutTheKey) {
  const auto file = FreshFolder("attribution") / "attribution.jsonl";
  {
    platform::real::FileAttribution attribution(file);
    auto tenjin = attribution.GetTenjinInstance("SECRETKEY0123456789ABCDEFGHIJKLM");
    // Asking again with the same key must return the same instance.
    EXPECT_EQ(attribution.GetTenjinInstance("SECRETKEY0123456789ABCDEFGHIJKLM"), tenjin);
    tenjin->Connect();
    tenjin->SendEvent("level_3_completed", "3");
    attribution.Singular().SendEvent("level_3_completed_plumvesk");
    // The quotes and the newline have to be escaped, or this event would spread over two lines.
    tenjin->SendEvent("say \"hi\"\n");
  }
  platform::real::FileAttribution again(file);  // a later run appends
  again.Singular().SendEvent("level_4_completed_plumvesk");
  EXPECT_EQ(Lines(file), (std::vector<std::string>{
                             R"({"event":"connect","service":"tenjin"})",
                             R"({"event":"level_3_completed","service":"tenjin","value":"3"})",
                             R"({"event":"level_3_completed_plumvesk","service":"singular"})",
                             R"({"event":"say \"hi\"\n","service":"tenjin"})",
                             R"({"event":"level_4_completed_plumvesk","service":"singular"})",
                         }));
}

TEST(FileAttributionTest, AFileThatCannotBeWrittenIsReportedOnce) {
  eng::LogCapture log;
  // The two inner folders are not created, so the file cannot be opened.
  const auto folder = FreshFolder("attribution-missing") / "no" / "such";
  platform::real::FileAttribution attribution(folder / "attribution.jsonl");
  attribution.Singular().SendEvent("a");
  attribution.Singular().SendEvent("b");
  EXPECT_EQ(log.CountContaining("Attribution: cannot write"), 1u);
}

}  // namespace
