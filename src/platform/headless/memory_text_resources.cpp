/*
 * Serves texts from a map by full name, and lists the ones directly inside a folder.
 */
#include "platform/headless/memory_text_resources.h"

#include <algorithm>

namespace platform::headless {

std::vector<std::string> MemoryTextResources::List(std::string_view folder) const {
  std::string prefix(folder);
  // The slash keeps "levels" from matching "levels2/a"; an empty folder keeps an empty prefix and
  // lists names without a slash.
  if (!prefix.empty() && prefix.back() != '/') prefix += '/';
  std::vector<std::string> names;
  for (const auto& [name, text] : texts_) {
    // Only texts directly in the folder, not in folders below it.
    if (name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
        name.find('/', prefix.size()) == std::string::npos) {
      names.push_back(name);
    }
  }
  // The map yields byte order, in which "level10" comes before "level2", so the names are sorted
  // again with NaturalNameLess.
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return NaturalNameLess(a, b); });
  return names;
}

std::optional<std::string> MemoryTextResources::Read(std::string_view name) const {
  const auto found = texts_.find(name);
  if (found == texts_.end()) return std::nullopt;
  return found->second;
}

}  // namespace platform::headless
