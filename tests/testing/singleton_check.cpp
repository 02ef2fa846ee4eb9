// Linked into the test binaries of the game's layers: after every scene fixture's teardown, no
// singleton instance may remain, or the next test would start with the last one's.
#include <gtest/gtest.h>

#include "support/singleton_census.h"
#include "testing/scene_fixture.h"

namespace {

const bool registered = [] {
  SceneFixture::AddTearDownCheck([] {
    for (const auto& [type, count] : exitrow::LiveSingletons()) {
      ADD_FAILURE() << count << " instance(s) of the singleton " << type << " outlived the engine";
    }
    // Clear them, so one leak fails one test and not every test after it.
    exitrow::LiveSingletons().clear();
  });
  return true;
}();

}  // namespace
