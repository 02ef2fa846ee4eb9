/*
 * Pins what counts as acceptable JSON text: one whole value with nothing but whitespace around it,
 * nested no deeper than a cap. IsJsonText gives a yes or no, while ParseJsonText throws a
 * JsonTextError whose kind separates excess depth from other faults.
 */
#include "base/json_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using eng::JsonTextError;

// Adds the NUL by count, since a "\0" inside a literal would end the text when it is converted
// from a C string.
std::string WithNul(const std::string& before, const std::string& after) {
  return before + std::string(1, '\0') + after;
}

TEST(JsonText, OnlyWhitespaceMayFollowTheValue) {
  const struct {
    std::string text;
    bool accepted;
  } cases[] = {
      {R"({"a":5})", true},
      {" \t\r\n{\"a\":5} \t\r\n", true},
      {"3", true},
      {WithNul(R"({"a":5})", "garbage"), false},
      {WithNul(R"({"a":5})", ""), false},
      {WithNul("", R"({"a":5})"), false},
      {R"({"a":"x)" + WithNul("", R"(y"})"), false},
      {R"({"a":5} x)", false},
      {R"({"a":5}{})", false},
      {R"({"a":5},)", false},
      {"", false},
      {"   ", false},
  };
  for (const auto& c : cases) {
    // PrintToString escapes the NUL, so the failure message shows the whole text.
    EXPECT_EQ(eng::IsJsonText(c.text), c.accepted) << testing::PrintToString(c.text);
  }
}

TEST(JsonText, NestingIsCappedAndTheOutermostValueCounts) {
  // nested(3) is "[[[]]]".
  const auto nested = [](int levels) { return std::string(levels, '[') + std::string(levels, ']'); };
  EXPECT_TRUE(eng::IsJsonText(nested(eng::kJsonTextMaxDepth)));
  EXPECT_TRUE(eng::IsJsonText(nested(4), 4));
  EXPECT_FALSE(eng::IsJsonText(nested(5), 4));
  // Refused at the first level too many, whatever follows: a huge hostile text costs nothing.
  try {
    // These brackets never close, so TooDeep instead of Syntax shows that depth is checked before
    // the end is reached.
    eng::ParseJsonText(std::string(6 << 20, '['));
    ADD_FAILURE() << "accepted";
  } catch (const JsonTextError& error) {
    EXPECT_EQ(error.kind(), JsonTextError::Kind::TooDeep);
    EXPECT_STREQ(error.what(), "nested deeper than 32");
  }
}

TEST(JsonText, ErrorsSayWhatIsWrongWithoutTheLibrarysTag) {
  const struct {
    std::string text;
    const char* starts;
  } cases[] = {
      {WithNul("{}", "x"), "a NUL byte at offset 2"},
      {"{", "syntax error"},
      {"[1e999]", "number overflow"},
  };
  // Offsets count from 0: "{}" fills 0 and 1, so the NUL is at 2. A number too large for a double
  // also counts as Syntax.
  for (const auto& c : cases) {
    try {
      eng::ParseJsonText(c.text);
      ADD_FAILURE() << "accepted " << testing::PrintToString(c.text);
    } catch (const JsonTextError& error) {
      EXPECT_EQ(error.kind(), JsonTextError::Kind::Syntax);
      EXPECT_EQ(std::string(error.what()).find("json.exception"), std::string::npos) << error.what();
      EXPECT_NE(std::string(error.what()).find(c.starts), std::string::npos) << error.what();
    }
  }
}

}  // namespace
