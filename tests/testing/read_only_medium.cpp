/*
 * Makes SQLite treat the files in a folder as read-only, by registering a copy of the default VFS
 * as the new default with its open, delete and access calls replaced. Calls for other files, and
 * those made after Lift, pass straight on to the real VFS. The prefix, the flag and the copy are
 * shared by the whole process, so a second medium would take over the first one's state.
 */
#include "read_only_medium.h"

#include <sqlite3.h>

#include <atomic>
#include <string>

namespace exitrow::testing {
namespace {

// Static: a connection opened under the medium still calls through it once the medium is lifted.
sqlite3_vfs* base = nullptr;
sqlite3_vfs shim{};
std::string prefix;  // empty: every file
std::atomic<bool> raised{false};

bool Inside(const char* name) { return raised && name != nullptr && std::string(name).rfind(prefix, 0) == 0; }

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
  if (Inside(name) && (flags & SQLITE_OPEN_READWRITE) != 0) {
    // A missing file cannot be created here, while an existing one still opens, but for reading
    // only.
    if (!std::filesystem::exists(name)) return SQLITE_CANTOPEN;
    flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
  }
  return base->xOpen(base, name, file, flags, outFlags);
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
  if (Inside(name)) return SQLITE_IOERR_DELETE;
  return base->xDelete(base, name, syncDir);
}

int Access(sqlite3_vfs*, const char* name, int flags, int* result) {
  if (Inside(name) && flags == SQLITE_ACCESS_READWRITE) {
    *result = 0;
    return SQLITE_OK;
  }
  return base->xAccess(base, name, flags, result);
}

}  // namespace

ReadOnlyMedium::ReadOnlyMedium(const std::filesystem::path& folder) {
  if (base == nullptr) base = sqlite3_vfs_find(nullptr);
  // The slash at the end keeps a folder "db" from also matching "db2/file".
  prefix = folder.empty() ? std::string() : folder.string() + "/";
  // Copying keeps the base's file size and its other methods, so the file objects opened through
  // the copy are the base's own.
  shim = *base;
  shim.zName = "read-only-medium";
  shim.xOpen = &Open;
  shim.xDelete = &Delete;
  shim.xAccess = &Access;
  sqlite3_vfs_register(&shim, 1);
  raised = true;
}

void ReadOnlyMedium::Lift() {
  if (!raised) return;
  raised = false;
  sqlite3_vfs_unregister(&shim);
  // Registering the base again with 1 makes it the default for new connections.
  sqlite3_vfs_register(base, 1);
}

}  // namespace exitrow::testing
