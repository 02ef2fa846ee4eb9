/*
 * Parses a text into one JSON value or refuses it with JsonTextError. ParseJsonText looks for NUL
 * bytes, then lets nlohmann parse with a callback that watches the nesting, and translates the
 * parser's failures into a kind and a message. IsJsonText runs the same parse and drops the value.
 */
#include "base/json_text.h"

#include <fmt/format.h>

#include <string>

namespace eng {
namespace {

// Kept apart from nlohmann's exceptions so that ParseJsonText can tell the depth limit from a
// syntax error.
class NestedTooDeep : public std::exception {};

// nlohmann's messages start with an "[json.exception...] " tag that means nothing to a reader.
std::string WithoutTag(std::string_view message) {
  const auto end = message.find("] ");
  return std::string(end == std::string_view::npos ? message : message.substr(end + 2));
}

}  // namespace

nlohmann::json ParseJsonText(std::string_view text, int maxDepth) {
  if (const auto nul = text.find('\0'); nul != std::string_view::npos) {
    throw JsonTextError(JsonTextError::Kind::Syntax, fmt::format("a NUL byte at offset {}", nul));
  }
  try {
    return nlohmann::json::parse(text.begin(), text.end(),
                                 [maxDepth](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
                                   const bool opens = event == nlohmann::json::parse_event_t::object_start ||
                                                      event == nlohmann::json::parse_event_t::array_start;
                                   // The outermost value opens at depth 0: with maxDepth 2,
                                   // "[[1]]" passes, while the third bracket of "[[[1]]]" arrives
                                   // at depth 2 and ends the parse there.
                                   if (opens && depth >= maxDepth) throw NestedTooDeep();
                                   return true;
                                 });
  } catch (const NestedTooDeep&) {
    throw JsonTextError(JsonTextError::Kind::TooDeep, fmt::format("nested deeper than {}", maxDepth));
  } catch (const nlohmann::json::exception& error) {  // a syntax error or a number too large
    throw JsonTextError(JsonTextError::Kind::Syntax, WithoutTag(error.what()));
  }
}

bool IsJsonText(std::string_view text, int maxDepth) {
  try {
    ParseJsonText(text, maxDepth);
    return true;
  } catch (const JsonTextError&) {
    return false;
  }
}

}  // namespace eng
