#pragma once

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string_view>

namespace eng {

// A text that is not one JSON value by the rules of ParseJsonText.
class JsonTextError : public std::runtime_error {
 public:
  enum class Kind { Syntax, TooDeep };
  JsonTextError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

// Deep enough for any text the game or the server writes; shallow enough that a hostile text
// costs nothing to refuse.
inline constexpr int kJsonTextMaxDepth = 32;

// The one strict JSON reader of the game, its tools and its server: the whole text must be one
// value with nothing after it but whitespace. nlohmann's lexer takes a NUL byte for the end of
// its input, so "{...}\0garbage" would otherwise read as the object; a NUL anywhere is refused.
// Objects and arrays may nest maxDepth levels (the outermost value is the first). Throws
// JsonTextError, whose message names no library.
nlohmann::json ParseJsonText(std::string_view text, int maxDepth = kJsonTextMaxDepth);

// Whether ParseJsonText would accept the text.
bool IsJsonText(std::string_view text, int maxDepth = kJsonTextMaxDepth);

}  // namespace eng
