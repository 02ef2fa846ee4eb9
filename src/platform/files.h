#pragma once

#include <string>
#include <string_view>

namespace platform {

enum class Folder {
  Assets,  // read-only, shipped with the app
  Data,    // writable, the app's own
};

struct FileResult {
  bool ok = false;
  std::string data;   // the file's bytes, for a read
  std::string error;  // what went wrong, when not ok
};

// Whole-file reads and writes inside the app's two folders. A name is a relative '/'-separated path
// inside the folder; an empty name, an absolute one, or one with a "." or ".." part is refused with an
// error, so no name can reach outside its folder. Main thread; files are small.
class Files {
 public:
  virtual ~Files() = default;

  // The folder as text, for building addresses ("file://" + path). Packaged assets may be a URL
  // containing "://", which is read with an HTTP GET rather than with Read.
  virtual std::string FolderPath(Folder folder) const = 0;
  virtual FileResult Read(Folder folder, std::string_view name) const = 0;
  // Replaces the whole file atomically (a crash leaves the old file or the new one); missing parent
  // folders are made. Writing into Assets is refused.
  virtual FileResult Write(Folder folder, std::string_view name, std::string_view data) = 0;
};

// Whether `name` is acceptable to Files (see above).
bool IsSafeRelativeName(std::string_view name);

}  // namespace platform
