#include "desktop_app_facilities.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace exitrow::desktop {
namespace {

class DesktopAppFacilitiesTest : public ::testing::Test {
 protected:
  DesktopAppFacilitiesTest() : dir(std::filesystem::path(std::getenv("HOME")) / "device") {
    std::filesystem::remove_all(dir);
  }
  std::filesystem::path dir;
};

TEST_F(DesktopAppFacilitiesTest, TheDeviceIdIsMadeOnceAndKeptForItsOwnerOnly) {
  const std::string id = DesktopAppFacilities(dir).DeviceId();
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(DesktopAppFacilities(dir).DeviceId(), id);
  const auto perms = std::filesystem::status(dir / "device-id").permissions();
  EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
            std::filesystem::perms::none);
  // Another install has another id.
  EXPECT_NE(DesktopAppFacilities(dir / "other").DeviceId(), id);
}

TEST_F(DesktopAppFacilitiesTest, AnUnreadableIdIsReplacedByAFreshOne) {
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "device-id") << "not an id\n";
  const std::string id = DesktopAppFacilities(dir).DeviceId();
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(DesktopAppFacilities(dir).DeviceId(), id);
}

}  // namespace
}  // namespace exitrow::desktop
