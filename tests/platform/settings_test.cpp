/*
 * Exercises how environment variables prefixed with EXITROW_ replace values already held by a
 * Settings. A test fills a Settings, sets variables, calls OverrideFromEnvironment and then reads
 * the result back through Get and Find. The environment belongs to the whole process, so the
 * variables are unset straight after the call, before any check, and cannot reach a later case.
 */
#include "platform/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/log.h"

namespace platform {
namespace {

TEST(SettingsTest, TheEnvironmentReplacesShippedValuesAndEmptyReadsAsMissing) {
  Settings settings({{"STORE_URL", "https://store.example/app"}, {"TENJIN_API_KEY", ""}, {"BACKEND_URL", "x"}});
  setenv("EXITROW_BACKEND_URL", "http://127.0.0.1:9/", 1);
  // Without its prefix this is UNKNOWN_NAME, which the constructor was not given, so the override
  // must not add it.
  setenv("EXITROW_UNKNOWN_NAME", "ignored", 1);
  settings.OverrideFromEnvironment();
  unsetenv("EXITROW_BACKEND_URL");
  unsetenv("EXITROW_UNKNOWN_NAME");
  EXPECT_EQ(settings.Get("BACKEND_URL"), "http://127.0.0.1:9/");
  EXPECT_EQ(settings.Get("STORE_URL"), "https://store.example/app");
  EXPECT_EQ(settings.Get("TENJIN_API_KEY", "fallback"), "fallback") << "an empty value is no value";
  EXPECT_EQ(settings.Find("TENJIN_API_KEY"), std::string());
  EXPECT_FALSE(settings.Find("UNKNOWN_NAME").has_value()) << "only names the file knows";
}

TEST(SettingsTest, TheTitleIdsOldVariableStillSetsItWithAWarningUnlessTheCurrentOneIsSet) {
  struct Case {
    const char* name;
    const char* current;  // EXITROW_BACKEND_TITLE_ID, or none
    const char* expected;
    const char* warning;
  };
  for (const Case& c : {Case{"old alone", nullptr, "OLD1",
                             "Settings: EXITROW_TITLE_ID is an old name of EXITROW_BACKEND_TITLE_ID; set "
                             "EXITROW_BACKEND_TITLE_ID instead."},
                        Case{"both", "NEW1", "NEW1",
                             "Settings: EXITROW_TITLE_ID is an old name of EXITROW_BACKEND_TITLE_ID, which is set as "
                             "well; EXITROW_TITLE_ID is ignored."}}) {
    SCOPED_TRACE(c.name);
    Settings settings;
    settings.Set("BACKEND_TITLE_ID", "SHIPPED");
    setenv("EXITROW_TITLE_ID", "OLD1", 1);
    if (c.current != nullptr) setenv("EXITROW_BACKEND_TITLE_ID", c.current, 1);
    // A fresh capture for each case lets the exact comparison below prove that one warning, and no
    // second one, was logged.
    eng::LogCapture log;
    settings.OverrideFromEnvironment();
    unsetenv("EXITROW_TITLE_ID");
    unsetenv("EXITROW_BACKEND_TITLE_ID");
    EXPECT_EQ(settings.Get("BACKEND_TITLE_ID"), c.expected);
    EXPECT_EQ(log.Texts(eng::LogLevel::Warning), std::vector<std::string>{c.warning});
  }
  // Both variables were unset in the loop, so this run shows that the warning depends on the old
  // variable being present.
  eng::LogCapture log;
  Settings settings;
  settings.Set("BACKEND_TITLE_ID", "SHIPPED");
  settings.OverrideFromEnvironment();
  EXPECT_EQ(settings.Get("BACKEND_TITLE_ID"), "SHIPPED");
  EXPECT_TRUE(log.Lines().empty()) << "no variable, no warning";
}

}  // namespace
}  // namespace platform
