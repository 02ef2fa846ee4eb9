/*
 * Keeps files in one map keyed by folder and name. Read and Write are the checked way in and
 * report refusals as failed results, while Put and Peek reach the map directly.
 */
#include "platform/headless/memory_files.h"

namespace platform::headless {

FileResult MemoryFiles::Read(Folder folder, std::string_view name) const {
  if (!IsSafeRelativeName(name)) return {false, {}, "refused file name: " + std::string(name)};
  const auto found = files_.find({folder, std::string(name)});
  if (found == files_.end()) return {false, {}, "no such file: " + FolderPath(folder) + "/" + std::string(name)};
  return {true, found->second, {}};
}

FileResult MemoryFiles::Write(Folder folder, std::string_view name, std::string_view data) {
  if (!IsSafeRelativeName(name)) return {false, {}, "refused file name: " + std::string(name)};
  // The name is checked first, so a refused name gives that error even for the assets folder.
  if (folder == Folder::Assets) return {false, {}, "the assets folder is read-only"};
  files_[{folder, std::string(name)}] = std::string(data);
  return {true, {}, {}};
}

void MemoryFiles::SetFolderPath(Folder folder, std::string path) {
  (folder == Folder::Assets ? assetsPath_ : dataPath_) = std::move(path);
}

void MemoryFiles::Put(Folder folder, std::string name, std::string data) {
  // Neither the name check nor the read-only rule applies here, which is how assets get into the
  // map at all.
  files_[{folder, std::move(name)}] = std::move(data);
}

std::optional<std::string> MemoryFiles::Peek(Folder folder, const std::string& name) const {
  const auto found = files_.find({folder, name});
  if (found == files_.end()) return std::nullopt;
  return found->second;
}

}  // namespace platform::headless
