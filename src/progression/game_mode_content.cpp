/*
 * Builds the game modes from a JSON list and the level files it names. Load walks the list in
 * order, and SplitLevels fills each mode's level and hint texts from its file. An unusable entry
 * is logged and left out while the others still load, whereas an unusable line keeps its place as
 * an empty level.
 */
#include "progression/game_mode_content.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "base/json_text.h"
#include "base/log.h"

namespace exitrow {
namespace {

std::optional<std::string> StringMember(const nlohmann::json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

// A value of the wrong kind counts as absent: 2.5, "2" and 3000000000 (too large for an int) all
// give nothing, so the caller's fallback applies.
std::optional<int> IntMember(const nlohmann::json& object, const char* key) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_number_integer()) return std::nullopt;
  const auto value = found->get<long long>();
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(value);
}

}  // namespace

// Appends one entry to both lists for each line, so a level and its hint share an index.
// "a\tb\nc\n" adds levels "a" and "" with hints "b" and "", and returns 1.
int GameModeContent::SplitLevels(std::string_view file, GameModeInfor& mode) {
  int withoutTab = 0;
  size_t start = 0;
  while (start < file.size()) {
    size_t end = file.find('\n', start);
    if (end == std::string_view::npos) end = file.size();
    std::string_view line = file.substr(start, end - start);
    // Steps past the newline. A final newline therefore adds no level, but a blank line before the
    // end does.
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const size_t tab = line.find('\t');
    if (tab == std::string_view::npos) {
      ++withoutTab;
      // The empty pair holds the line's place; dropping it would shift the number of every later
      // level.
      mode.datas.emplace_back();
      mode.hintsData.emplace_back();
      continue;
    }
    mode.datas.emplace_back(line.substr(0, tab));
    // Only the first tab divides the line; later ones stay in the hint.
    mode.hintsData.emplace_back(line.substr(tab + 1));
  }
  return withoutTab;
}

std::vector<GameModeInfor> GameModeContent::Load(const platform::TextResources& texts, std::string_view modesName) {
  std::vector<GameModeInfor> modes;
  const std::optional<std::string> modesText = texts.Read(modesName);
  if (!modesText) {
    eng::Log::Error("Game modes: {} is missing; there are no levels to play.", modesName);
    return modes;
  }
  nlohmann::json root;
  try {
    root = eng::ParseJsonText(*modesText);
  } catch (const eng::JsonTextError&) {  // reported below with every other unusable list
  }
  // A failed parse leaves root null, so it ends in this error too.
  const auto list = root.is_object() ? root.find("modes") : root.end();
  if (!root.is_object() || list == root.end() || !list->is_array()) {
    eng::Log::Error("Game modes: {} has no \"modes\" array; there are no levels to play.", modesName);
    return modes;
  }

  int entry = 0;
  for (const nlohmann::json& item : *list) {
    const int position = entry++;
    if (!item.is_object()) {
      eng::Log::Error("Game modes: entry {} of {} is not an object; the mode is left out.", position, modesName);
      continue;
    }
    const std::optional<std::string> name = StringMember(item, "nameGameMode");
    const std::optional<std::string> levels = StringMember(item, "levels");
    if (!name || !levels) {
      eng::Log::Error("Game modes: entry {} of {} lacks \"nameGameMode\" or \"levels\"; the mode is left out.",
                      position, modesName);
      continue;
    }
    const std::optional<std::string> file = texts.Read(*levels);
    if (!file) {
      eng::Log::Error("Game modes: the levels file {} of mode \"{}\" is missing; the mode is left out.", *levels,
                      *name);
      continue;
    }

    GameModeInfor mode;
    // The id is the index in the result, not in the list: if entry 1 is left out, entry 2 becomes
    // mode 1, though log lines still call it entry 2.
    mode.idGameMode = static_cast<int>(modes.size());
    mode.nameGameMode = *name;
    mode.starRequest = IntMember(item, "starRequest").value_or(1);
    mode.bannerGameMode = StringMember(item, "bannerGameMode").value_or("");
    if (const std::optional<int> id = IntMember(item, "idGameMode"); id && *id != mode.idGameMode) {
      eng::Log::Warning("Game modes: mode \"{}\" says idGameMode {} but is mode {}; its position counts.", *name, *id,
                        mode.idGameMode);
    }
    if (const int bad = SplitLevels(*file, mode); bad > 0) {
      eng::Log::Error(
          "Game modes: {} has {} line(s) without a tab between level and hint; those levels are "
          "refused when played.",
          *levels, bad);
    }
    modes.push_back(std::move(mode));
  }
  return modes;
}

}  // namespace exitrow
