/*
 * Parses a level's two texts on demand and keeps its best results in the key-value store.
 * LoadBlock and LoadHint share ParseOnce, each with its own record list and its own memory of a
 * rejected text.
 */
#include "core/level.h"

#include "base/log.h"
#include "core/level_text/json_helper.h"
#include "platform/key_value_store.h"
#include "platform/services.h"

namespace exitrow {
namespace {

// Parses `text` into the empty `records`; on a malformed text logs one line and leaves them empty.
template <typename T>
void ParseOnce(const std::string& text, std::vector<T>& records, std::optional<std::string>& rejected,
               std::string_view what, std::string_view outcome, const Level& level) {
  if (!records.empty()) return;
  // An empty optional equals no string, so a first attempt always goes through, and a text that
  // has changed since its rejection is tried again.
  if (rejected == text) return;
  try {
    std::vector<T> parsed = JsonHelper::FromJson<T>(text);
    // Reached only after the whole text has parsed, so a failure cannot leave half a list.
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

std::string Level::StarKey() const { return fmt::format("Star_{0}_{1}", gameMode, levelStage); }

std::string Level::MoveKey() const { return fmt::format("Move_{0}_{1}", gameMode, levelStage); }

int Level::GetStar() const { return platform::Store().GetInt(StarKey(), 0); }

void Level::SaveStar(int starEarn) {
  // Cleared before the early return, so a result that is no improvement does not keep the previous
  // gain. With 1 star stored, earning 3 sets it to 2.
  valueAddTotalStar = 0;
  const int old = GetStar();
  if (old >= starEarn) return;
  star = starEarn;
  valueAddTotalStar = starEarn - old;
  platform::Store().SetInt(StarKey(), starEarn);
}

void Level::SaveBestMove(int bestMove) { platform::Store().SetInt(MoveKey(), bestMove); }

int Level::LoadBestMove() const { return platform::Store().GetInt(MoveKey(), 0); }

}  // namespace exitrow
