#pragma once

#include <filesystem>

namespace exitrow::testing {

// While raised, the files SQLite opens by name (all of them, or those in one folder) are on a
// medium that refuses writes, as a read-only mount does: an existing file opens read-only, a new
// one cannot be made, none can be deleted. (Tests run as root, for whom file modes refuse nothing.)
// Connections opened under it keep working after it is lifted. One at a time.
class ReadOnlyMedium {
 public:
  explicit ReadOnlyMedium(const std::filesystem::path& folder = {});
  ~ReadOnlyMedium() { Lift(); }
  ReadOnlyMedium(const ReadOnlyMedium&) = delete;
  ReadOnlyMedium& operator=(const ReadOnlyMedium&) = delete;

  // The medium can be written again.
  void Lift();
};

}  // namespace exitrow::testing
