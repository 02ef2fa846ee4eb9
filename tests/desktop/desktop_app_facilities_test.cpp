/*
 * Exercises the desktop host's device id, safe area and link opener against a real folder under
 * HOME. The tests build fresh DesktopAppFacilities objects on the same folder, so a value that
 * survives from one to the next must have come from disk. The link test runs a real child process
 * and reads back what it received.
 */
#include "desktop_app_facilities.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>

#include "base/log.h"

namespace exitrow::desktop {
namespace {

class DesktopAppFacilitiesTest : public ::testing::Test {
 protected:
  // HOME must be set, and its "device" folder is wiped before each test, so an id left by an
  // earlier one cannot be picked up.
  DesktopAppFacilitiesTest() : dir(std::filesystem::path(std::getenv("HOME")) / "device") {
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
};

TEST_F(DesktopAppFacilitiesTest, TheDeviceIdIsMadeOnceAndKeptForItsOwnerOnly) {
  const std::string id = DesktopAppFacilities(dir).DeviceId();
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(DesktopAppFacilities(dir).DeviceId(), id);
  // The mask keeps only the group and other bits, so the owner's own bits may vary.
  const auto perms = std::filesystem::status(dir / "device-id").permissions();
  EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
            std::filesystem::perms::none);
  // Another install has another id.
  EXPECT_NE(DesktopAppFacilities(dir / "other").DeviceId(), id);
}

TEST_F(DesktopAppFacilitiesTest, ASimulatedNotchTakesTheTopOfAPortraitScreenAndTheLeftOfALandscapeOne) {
  DesktopAppFacilities app(dir);
  app.SetScreen(540, 960);
  const auto expect = [&](platform::ScreenRect want) {
    const platform::ScreenRect got = app.SafeArea();
    EXPECT_EQ((std::array{got.x, got.y, got.width, got.height}), (std::array{want.x, want.y, want.width, want.height}));
  };
  expect({0, 0, 540, 960});
  app.SetNotch(40);
  expect({0, 0, 540, 920});
  app.SetScreen(960, 540);
  expect({40, 0, 920, 540});
  // Half of the short side 540 is 270, which leaves 960 - 270 = 690 of the width.
  app.SetNotch(5000);  // never more than half the short side
  expect({270, 0, 690, 540});
}

TEST_F(DesktopAppFacilitiesTest, AnUnreadableIdIsReplacedByAFreshOne) {
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "device-id") << "not an id\n";
  const std::string id = DesktopAppFacilities(dir).DeviceId();
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(DesktopAppFacilities(dir).DeviceId(), id);
}

TEST_F(DesktopAppFacilitiesTest, ALinkReachesTheOpenerAsOneArgumentAndOnlyHttpOrHttpsGoes) {
  eng::LogCapture log;
  DesktopAppFacilities app(dir);
  std::filesystem::create_directories(dir);
  const auto seen = dir / "opened";
  // The opener writes what it was given: its last argument, word for word.
  app.opener = {"/bin/sh", "-c", "printf '%s' \"$0\" > '" + seen.string() + "'"};
  // With sh -c, the argument after the script becomes $0. The &, $( ) and ; in the link would
  // change the result if a shell ever parsed it.
  const std::string link = "https://example.com/offers?uid=a%3Bb&x=$(touch%20pwned);echo";
  const int child = app.LaunchOpener(link);
  ASSERT_GT(child, 0);
  int status = 0;
  // The file is complete only once the child has exited, so wait before reading it.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  std::ifstream in(seen);
  const std::string given((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(given, link);
  EXPECT_FALSE(log.Contains(link)) << "the address may carry the player's id";

  // A web scheme alone is not enough: an address with a space or with nothing after the slashes is
  // refused too.
  for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "intent://x", "https://a b", "https://",
                              "market://details?id=x", ""}) {
    EXPECT_EQ(app.LaunchOpener(refused), -1) << refused;
  }
  EXPECT_TRUE(DesktopAppFacilities::IsWebAddress("HTTP://example.com/"));
}

}  // namespace
}  // namespace exitrow::desktop
