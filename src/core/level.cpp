#include "core/level.h"

#include "core/json_helper.h"
#include "engine/log.h"

namespace exitrow {
namespace {

// Parses `text` into the empty `records`; on a malformed text logs one line and leaves them empty.
template <typename T>
void ParseOnce(const std::string& text, std::vector<T>& records, std::optional<std::string>& rejected,
               std::string_view what, std::string_view outcome, const Level& level) {
  if (!records.empty()) return;
  if (rejected == text) return;
  try {
    std::vector<T> parsed = JsonHelper::FromJson<T>(text);
    records.insert(records.end(), parsed.begin(), parsed.end());
    rejected.reset();
  } catch (const JsonHelper::FormatError& error) {
    rejected = text;
    eng::Log::Error("{} of game mode {} level {} is malformed ({}); the level has {}.", what, level.gameMode,
                    level.levelStage, error.what(), outcome);
  }
}

}  // namespace

void Level::LoadBlock() { ParseOnce(data, levelData.blockInfors, rejectedData_, "Level text", "no blocks", *this); }

void Level::LoadHint() { ParseOnce(hintData, hintContainer.hints, rejectedHintData_, "Hint text", "no hints", *this); }

void Level::Load() {
  LoadHint();
  LoadBlock();
}

}  // namespace exitrow
