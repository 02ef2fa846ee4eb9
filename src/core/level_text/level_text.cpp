/*
 * Converts level and hint texts to rule records and back, catching JsonHelper::FormatError so that
 * a malformed text comes back as an error result.
 */
#include "core/level_text/level_text.h"

#include "core/level_text/json_helper.h"

namespace exitrow {

ParsedLevel LevelText::Parse(std::string_view text) {
  try {
    // A text that parses can still be refused by ReadBoard, whose result is passed on unchanged.
    return ReadBoard(JsonHelper::FromJson<BlockInfor>(text));
  } catch (const JsonHelper::FormatError& error) {
    return {{}, LevelFault::kUnreadable, error.what()};
  }
}

std::string LevelText::Write(const Board& board) { return JsonHelper::ToJson(board.ToBlockList()); }

ParsedHints LevelText::ParseHints(std::string_view text) {
  try {
    return {JsonHelper::FromJson<HintInfor>(text), {}};
  } catch (const JsonHelper::FormatError& error) {
    return {{}, error.what()};
  }
}

std::string LevelText::WriteHints(const std::vector<HintInfor>& hints) { return JsonHelper::ToJson(hints); }

}  // namespace exitrow
