/*
 * Checks a file name as text only, without touching the disk, by refusing certain characters and
 * then walking its '/'-separated parts.
 */
#include "platform/files.h"

#include <algorithm>

namespace platform {

bool IsSafeRelativeName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos) return false;
  if (name.find('\0') != std::string_view::npos || name.find(':') != std::string_view::npos) return false;
  size_t start = 0;
  // The <= lets a trailing slash be seen: for "maps/" start reaches 5, the size, and the empty
  // last part is refused. Without a trailing slash start ends at size + 1.
  while (start <= name.size()) {
    const size_t end = std::min(name.find('/', start), name.size());
    const std::string_view part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace platform
