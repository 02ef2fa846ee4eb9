/*
 * Reads the list of game modes and the level file each one names into a vector of packs. Load
 * parses modes.json, checks each mode's members in turn, then passes the text of its pack file to
 * ReadLines, which cuts every line with SplitLine. The first fault ends the whole load with a
 * ContentError, and each layer adds what it knows to the message: the line number, then the file.
 */
#include "content_catalog.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "base/json_text.h"

namespace exitrow::levels {

namespace {

// Binary mode keeps the bytes as they are on every platform; SplitLine deals with carriage
// returns.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ContentError(fmt::format("{}: cannot be read", path.string()));
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Turns both a missing member and a failed conversion into a ContentError that begins with
// `where`.
template <typename T>
T Member(const nlohmann::json& mode, const char* key, const std::string& where) {
  const auto found = mode.find(key);
  if (found == mode.end()) throw ContentError(fmt::format("{}: no \"{}\"", where, key));
  try {
    return found->get<T>();
  } catch (const nlohmann::json::exception&) {
    throw ContentError(fmt::format("{}: \"{}\" has the wrong type", where, key));
  }
}

}  // namespace

bool ContentCatalog::SplitLine(std::string line, PackLevel& out) {
  if (!line.empty() && line.back() == '\r') line.pop_back();
  // The first tab divides the line, so any later tab stays in the hint.
  const auto tab = line.find('\t');
  if (tab == std::string::npos) return false;
  out.level = line.substr(0, tab);
  out.hint = line.substr(tab + 1);
  return true;
}

std::vector<PackLevel> ContentCatalog::ReadLines(std::istream& in) {
  std::vector<PackLevel> entries;
  std::string line;
  // An empty line has no tab and is an error too, but a newline ending the last line does not
  // start another.
  for (int number = 1; std::getline(in, line); ++number) {
    PackLevel entry;
    if (!SplitLine(line, entry)) throw ContentError(fmt::format("line {}: no tab between level and hint", number));
    entry.line = number;
    entries.push_back(std::move(entry));
  }
  return entries;
}

std::vector<Pack> ContentCatalog::Load(const std::filesystem::path& contentDir) {
  const std::filesystem::path modesPath = contentDir / "modes.json";
  nlohmann::json root;
  try {
    root = eng::ParseJsonText(ReadFile(modesPath));
  } catch (const eng::JsonTextError& error) {
    throw ContentError(fmt::format("{}: not JSON ({})", modesPath.string(), error.what()));
  }
  // On a value that is not an object, find returns end(), so the checks can wait until the next
  // line.
  const auto modes = root.find("modes");
  if (!root.is_object() || modes == root.end() || !modes->is_array()) {
    throw ContentError(fmt::format("{}: no \"modes\" array", modesPath.string()));
  }
  std::vector<Pack> packs;
  for (const nlohmann::json& mode : *modes) {
    // One pack is added per mode, so the size so far is this mode's position, counted from 0.
    const std::string where = fmt::format("{}: mode {}", modesPath.string(), packs.size());
    if (!mode.is_object()) throw ContentError(where + ": not an object");
    Pack pack;
    pack.idGameMode = Member<int>(mode, "idGameMode", where);
    pack.nameGameMode = Member<std::string>(mode, "nameGameMode", where);
    pack.starRequest = Member<int>(mode, "starRequest", where);
    pack.minMoves = Member<int>(mode, "minMoves", where);
    // No ceiling for the last pack: as hard as the generator gets.
    pack.maxMoves = mode.contains("maxMoves") ? Member<int>(mode, "maxMoves", where) : kNoCeiling;
    pack.levels = Member<std::string>(mode, "levels", where);
    // Pack files live inside the content folder; a path that climbs out of it is refused.
    const std::filesystem::path relative(pack.levels);
    // The dots are looked for anywhere in the text, so a file name such as a..b is refused as
    // well.
    if (relative.is_absolute() || relative.empty() || pack.levels.find("..") != std::string::npos) {
      throw ContentError(fmt::format("{}: \"levels\" must be a path inside the content folder", where));
    }
    if (pack.idGameMode != static_cast<int>(packs.size())) {
      throw ContentError(fmt::format("{}: idGameMode is {}, not its position", where, pack.idGameMode));
    }
    const std::filesystem::path packPath = contentDir / relative;
    // Read outside the try because ReadFile's own message already names the file; ReadLines knows
    // only the line, so the catch adds the path.
    std::istringstream lines(ReadFile(packPath));
    try {
      pack.entries = ReadLines(lines);
    } catch (const ContentError& error) {
      throw ContentError(fmt::format("{}: {}", packPath.string(), error.what()));
    }
    packs.push_back(std::move(pack));
  }
  return packs;
}

}  // namespace exitrow::levels
