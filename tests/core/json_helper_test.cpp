/*
 * Pins the text form shared by block and hint records: one JSON object whose private_ad array
 * holds an entry per record. Writing is checked against exact strings and then by a round trip, so
 * reader and writer are held to the same form. The reading tests separate what is forgiven,
 * unknown or missing members, from what throws a FormatError saying what is wrong.
 */
#include "core/level_text/json_helper.h"

#include <gtest/gtest.h>

#include "core/level_text/level_data.h"
#include "core/rules/block_infor.h"
#include "core/rules/hint_infor.h"

namespace exitrow {
namespace {

TEST(JsonHelper, WritesCompactTextWithMembersInRecordOrder) {
  LevelData data;
  data.blockInfors = {{true, 0, 3, 2, 1}, {false, 5, 0, 1, 3}};
  EXPECT_EQ(data.GetData(), R"({"private_ad":[{"blockMain":true,"x":0,"y":3,"width":2,"height":1},)"
                            R"({"blockMain":false,"x":5,"y":0,"width":1,"height":3}]})");

  // An empty list still writes the array, since a text without that member is refused on reading.
  EXPECT_EQ(JsonHelper::ToJson(std::vector<HintInfor>{{2, -1}, {0, 4}}),
            R"({"private_ad":[{"blockIndex":2,"numberMove":-1},{"blockIndex":0,"numberMove":4}]})");
  EXPECT_EQ(JsonHelper::ToJson(std::vector<HintInfor>{}), R"({"private_ad":[]})");
}

TEST(JsonHelper, ReadsWhatItWrites) {
  // The last record is all defaults and must come back as an entry of its own.
  const std::vector<BlockInfor> blocks = {{true, 1, 3, 2, 1}, {false, 4, 2, 1, 2}, {false, 0, 0, 3, 1}, {}};
  EXPECT_EQ(JsonHelper::FromJson<BlockInfor>(JsonHelper::ToJson(blocks)), blocks);
  const std::vector<HintInfor> hints = {{1, -2}, {0, 3}};
  EXPECT_EQ(JsonHelper::FromJson<HintInfor>(JsonHelper::ToJson(hints)), hints);
}

TEST(JsonHelper, IgnoresUnknownMembersAndReadsMissingOnesAsZero) {
  const auto blocks = JsonHelper::FromJson<BlockInfor>(
      R"({ "note": "by hand", "private_ad": [ {"x": 4, "colour": "red", "height": 2}, {} ] })");
  EXPECT_EQ(blocks, (std::vector<BlockInfor>{{false, 4, 0, 0, 2}, {false, 0, 0, 0, 0}}));
}

TEST(JsonHelper, MalformedTextsThrowAMessageSayingWhatIsWrong) {
  struct Case {
    std::string text;
    const char* message;
  };
  // The NUL is added as a one-character string because a plain literal would end there. 1e999
  // overflows a double and counts as bad JSON, while 4294967296 is sound JSON that would wrap to 0
  // in 32 bits, so it has to be reported as out of range.
  const Case cases[] = {
      {"", "not JSON: "},
      {std::string(R"({"private_ad":[]})") + std::string(1, '\0') + "garbage", "not JSON: a NUL byte"},
      {R"({"private_ad":[]} {})", "not JSON: "},
      {R"({"private_ad":[)", "not JSON: "},
      {R"({"private_ad":[{"x":1e999}]})", "not JSON: "},
      {"[]", "not a JSON object"},
      {R"({"blocks":[]})", "no \"private_ad\" member"},
      {R"({"private_ad":{}})", "\"private_ad\" is not an array"},
      {R"({"private_ad":[{}, 3]})", "entry 1 is not an object"},
      {R"({"private_ad":[{"x":"3"}]})", "entry 0: \"x\" is not an integer"},
      {R"({"private_ad":[{"y":2.5}]})", "entry 0: \"y\" is not an integer"},
      {R"({"private_ad":[{"width":null}]})", "entry 0: \"width\" is not an integer"},
      {R"({"private_ad":[{"height":4294967296}]})", "entry 0: \"height\" is out of range"},
      {R"({"private_ad":[{"x":-2147483649}]})", "entry 0: \"x\" is out of range"},
      {R"({"private_ad":[{"blockMain":1}]})", "entry 0: \"blockMain\" is not true or false"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      JsonHelper::FromJson<BlockInfor>(c.text);
      ADD_FAILURE() << "no error";
    } catch (const JsonHelper::FormatError& error) {
      // Searching backwards from position 0 can match only at the start, so the wording after the
      // expected prefix stays free.
      EXPECT_EQ(std::string(error.what()).rfind(c.message, 0), 0U) << error.what();
      EXPECT_EQ(std::string(error.what()).find("json.exception"), std::string::npos) << error.what();
    }
  }
}

TEST(JsonHelper, IntegersAtTheLimitsOfIntAreRead) {
  const auto blocks = JsonHelper::FromJson<BlockInfor>(R"({"private_ad":[{"x":2147483647,"y":-2147483648}]})");
  ASSERT_EQ(blocks.size(), 1U);
  EXPECT_EQ(blocks[0].x, 2147483647);
  // The lowest int is spelled as a subtraction because 2147483648 by itself does not fit in an
  // int.
  EXPECT_EQ(blocks[0].y, -2147483647 - 1);
}

}  // namespace
}  // namespace exitrow
