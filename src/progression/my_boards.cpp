/*
 * Holds the player's boards as one newline-separated string in the key-value store. Nothing is
 * cached: each call reads the string again, and Keep and Remove write the whole list back after a
 * change. Unreadable lines are filtered only in Codes, so a rewrite carries them along.
 */
#include "progression/my_boards.h"

#include <algorithm>

#include "base/log.h"
#include "core/boards/board_code.h"
#include "platform/key_value_store.h"
#include "platform/services.h"

namespace exitrow {

std::vector<std::string> MyBoards::Lines() {
  const std::string text = platform::Store().GetString(kKey);
  std::vector<std::string> lines;
  std::size_t from = 0;
  while (from < text.size()) {
    // A last line without a newline ends at the text's size, because min replaces npos. Empty
    // lines are dropped.
    const std::size_t end = std::min(text.find('\n', from), text.size());
    if (end > from) lines.emplace_back(text.substr(from, end - from));
    from = end + 1;
  }
  return lines;
}

void MyBoards::Store(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  platform::KeyValueStore& store = platform::Store();
  store.SetString(kKey, text);
  store.Save();
}

std::vector<std::string> MyBoards::Codes() {
  std::vector<std::string> codes;
  for (const std::string& line : Lines()) {
    if (boards::ReadCode(line).Ok()) {
      codes.push_back(line);
    } else {
      eng::Log::Warning("MyBoards: a kept board is not a readable code and is not listed.");
    }
  }
  return codes;
}

bool MyBoards::Keep(const Board& board) {
  const std::string code = boards::CodeOf(board);
  std::vector<std::string> lines = Lines();
  // Boards count as the same when their code texts match exactly; a repeat leaves the store
  // untouched.
  if (std::find(lines.begin(), lines.end(), code) != lines.end()) return false;
  lines.push_back(code);
  Store(lines);
  return true;
}

bool MyBoards::Remove(std::string_view code) {
  std::vector<std::string> lines = Lines();
  const auto found = std::find(lines.begin(), lines.end(), code);
  if (found == lines.end()) return false;
  lines.erase(found);
  Store(lines);
  return true;
}

}  // namespace exitrow
