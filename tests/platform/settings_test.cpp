/*
 * Checks how shipped settings, environment overrides and fallbacks combine: a variable named
 * EXITROW_ plus the setting's name replaces a shipped value.
 */
#include "platform/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace platform {
namespace {

TEST(SettingsTest, TheEnvironmentReplacesShippedValuesAndEmptyReadsAsMissing) {
  Settings settings({{"STORE_URL", "https://store.example/app"}, {"TENJIN_API_KEY", ""}, {"BACKEND_URL", "x"}});
  setenv("EXITROW_BACKEND_URL", "http://127.0.0.1:9/", 1);
  setenv("EXITROW_UNKNOWN_NAME", "ignored", 1);
  // The values are taken over during this call, so the variables can be removed right after it and
  // do not leak into other tests.
  settings.OverrideFromEnvironment();
  unsetenv("EXITROW_BACKEND_URL");
  unsetenv("EXITROW_UNKNOWN_NAME");
  EXPECT_EQ(settings.Get("BACKEND_URL"), "http://127.0.0.1:9/");
  EXPECT_EQ(settings.Get("STORE_URL"), "https://store.example/app");
  EXPECT_EQ(settings.Get("TENJIN_API_KEY", "fallback"), "fallback") << "an empty value is no value";
  EXPECT_EQ(settings.Find("TENJIN_API_KEY"), std::string());
  EXPECT_FALSE(settings.Find("UNKNOWN_NAME").has_value()) << "only names the file knows";
}

}  // namespace
}  // namespace platform
