/*
 * Turns level text into a checked Puzzle and back, and reads and writes hints with no check beyond
 * their format. Reading goes from JSON to a list of BlockInfor and then through the rules in
 * FromBlocks, which makes one piece per placed entry. Writing goes the other way, through ToBlocks
 * into LevelData. A broken format or rule comes back in the result's error instead of as an
 * exception, so callers test Ok() before they use the puzzle.
 */
#include "level_text.h"

#include <algorithm>

#include <fmt/format.h>

#include "core/json_helper.h"
#include "core/level_data.h"

namespace exitrow::levels {

ParsedLevel LevelText::Parse(std::string_view text) {
  try {
    return FromBlocks(JsonHelper::FromJson<BlockInfor>(text));
  } catch (const JsonHelper::FormatError& error) {
    return {{}, error.what()};
  }
}

ParsedLevel LevelText::FromBlocks(const std::vector<BlockInfor>& blocks) {
  ParsedLevel parsed;
  auto fail = [&](std::string reason) {
    // Pieces placed before the fault are dropped, so a failed result does not carry half a board.
    parsed.puzzle.pieces.clear();
    parsed.error = std::move(reason);
    return parsed;
  };
  if (blocks.size() < 2) return fail("no main block at entry 0 (the last entry stands for no block)");
  const std::size_t placed = blocks.size() - 1;
  if (placed > static_cast<std::size_t>(kMaxPieces))
    return fail(fmt::format("{} blocks do not fit on the board", placed));

  const BlockInfor& main = blocks[0];
  if (!main.blockMain) return fail("entry 0 is not marked as the main block");
  if (main.width != 2 || main.height != 1 || main.y != kMainRow) {
    return fail(fmt::format("the main block must be 2 x 1 along x in row {}", kMainRow));
  }
  std::uint64_t occupied = 0;
  std::vector<std::uint64_t> masks;
  for (std::size_t i = 0; i < placed; ++i) {
    const BlockInfor& block = blocks[i];
    if (i > 0 && block.blockMain) return fail(fmt::format("entry {} is a second main block", i));
    // Zero and negative sizes fail here as well, because the smaller side must be exactly 1.
    const int shortSide = std::min(block.width, block.height);
    const int longSide = std::max(block.width, block.height);
    if (shortSide != 1) return fail(fmt::format("block {} is not 1 wide", i));
    if (longSide != 2 && longSide != 3) return fail(fmt::format("block {} is not 2 or 3 cells long", i));
    if (block.x < 0 || block.y < 0 || block.x + block.width > kBoardSize || block.y + block.height > kBoardSize) {
      return fail(fmt::format("block {} is off the board", i));
    }
    Piece piece;
    piece.alongX = block.width > block.height;
    piece.line = static_cast<std::int8_t>(piece.alongX ? block.y : block.x);
    piece.pos = static_cast<std::int8_t>(piece.alongX ? block.x : block.y);
    piece.length = static_cast<std::int8_t>(longSide);
    piece.entry = static_cast<int>(i);
    const std::uint64_t mask = piece.Mask();
    if (occupied & mask) {
      // The union only tells that something overlaps; this loop finds the lowest entry that does,
      // to name both in the message.
      for (std::size_t j = 0; j < masks.size(); ++j) {
        if (masks[j] & mask) return fail(fmt::format("blocks {} and {} overlap", j, i));
      }
    }
    occupied |= mask;
    masks.push_back(mask);
    parsed.puzzle.pieces.push_back(piece);
  }
  if (parsed.puzzle.Solved()) return fail("the main block is already at the exit");
  return parsed;
}

std::vector<BlockInfor> LevelText::ToBlocks(const Puzzle& puzzle) {
  std::vector<BlockInfor> blocks;
  blocks.reserve(puzzle.pieces.size() + 1);
  for (std::size_t i = 0; i < puzzle.pieces.size(); ++i) {
    const Piece& piece = puzzle.pieces[i];
    blocks.push_back({i == 0, piece.X(), piece.Y(), piece.Width(), piece.Height()});
  }
  // FromBlocks drops the last entry unseen, so without this one a real block would be lost on
  // reading back.
  blocks.push_back({});
  return blocks;
}

std::string LevelText::Write(const Puzzle& puzzle) {
  LevelData data;
  data.blockInfors = ToBlocks(puzzle);
  return data.GetData();
}

ParsedHints LevelText::ParseHints(std::string_view text) {
  try {
    return {JsonHelper::FromJson<HintInfor>(text), {}};
  } catch (const JsonHelper::FormatError& error) {
    return {{}, error.what()};
  }
}

std::string LevelText::WriteHints(const std::vector<HintInfor>& hints) { return JsonHelper::ToJson(hints); }

}  // namespace exitrow::levels
