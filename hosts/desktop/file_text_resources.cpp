/*
 * Lists and reads text files below root_, addressed by relative names with forward slashes. List
 * gives names in the form Read takes, and both check a name before they build a path from it.
 * Neither keeps anything between calls, so a change on disk shows in the next call.
 */
#include "file_text_resources.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

#include "base/log.h"
#include "platform/files.h"

namespace exitrow::desktop {

std::vector<std::string> FileTextResources::List(std::string_view folder) const {
  std::vector<std::string> names;
  std::string prefix(folder);
  while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
  if (!prefix.empty() && !platform::IsSafeRelativeName(prefix)) return names;
  std::error_code error;
  const std::filesystem::path dir = prefix.empty() ? root_ : root_ / prefix;
  std::filesystem::directory_iterator it(dir, error);
  if (error) return names;
  const std::string base = prefix.empty() ? std::string() : prefix + "/";
  for (const auto& entry : it) {
    if (!entry.is_regular_file(error)) continue;
    // The folder goes back in front: for "levels/" an entry 1.json is listed as "levels/1.json".
    // Subfolders are skipped, not entered.
    names.push_back(base + entry.path().filename().string());
  }
  // Directory iteration has no set order, so the list is sorted before it is returned.
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return platform::NaturalNameLess(a, b); });
  return names;
}

std::optional<std::string> FileTextResources::Read(std::string_view name) const {
  if (!platform::IsSafeRelativeName(name)) {
    eng::Log::Error("Texts: refused the name \"{0}\": not a plain relative name.", name);
    return std::nullopt;
  }
  const std::filesystem::path file = root_ / std::string(name);
  std::error_code error;
  const auto status = std::filesystem::status(file, error);
  // A missing file is an ordinary answer and is not logged; a folder, or a file that will not
  // open, is.
  if (!std::filesystem::exists(status)) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  if (!std::filesystem::is_regular_file(status) || !in) {
    eng::Log::Error("Texts: cannot read {0}.", file.string());
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    eng::Log::Error("Texts: cannot read {0}.", file.string());
    return std::nullopt;
  }
  return std::move(text).str();
}

}  // namespace exitrow::desktop
