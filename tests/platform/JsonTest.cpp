// The script driver's JSON: decimals in the fewest digits that read back as the same float, whole
// values as whole numbers, texts escaped, everything on one line. JSON from outside: read within a
// depth, with no recursion a deep text could drive; an object member by member.
#include "platform/Json.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

using platform::json::kOutsideDepth;
using platform::json::Line;
using platform::json::Number;
using platform::json::OutsideProblem;
using platform::json::ParseOutside;
using platform::json::ParseOutsideObject;
using platform::json::Value;

std::string Nested(int depth) {
    const auto levels = static_cast<std::size_t>(depth);
    return std::string(levels, '[') + std::string(levels, ']');
}

struct NumberCase {
    float value;
    const char* printed;
};

TEST(ScriptJson, NumbersArePrintedShortestAndRoundTrip) {
    const NumberCase cases[] = {
        {0.8f, "0.8"},         {0.35000002f, "0.35000002"}, {0.04f, "0.04"},  {0.0f, "0"},
        {-0.25f, "-0.25"},     {1.0f / 30.0f, "0.033333335"}, {100.0f, "100"}, {128.0f, "128"},
        {1.5f, "1.5"},         {0.0001f, "0.0001"},           {0.00001f, "1e-05"}, {1e20f, "1e+20"},
        {16777216.0f, "16777216"},
        {std::numeric_limits<float>::infinity(), "null"},   {std::numeric_limits<float>::quiet_NaN(), "null"},
    };
    for (const NumberCase& c : cases) {
        EXPECT_EQ(Line(Number(c.value)), c.printed) << c.value;
    }
}

TEST(ScriptJson, ALineHasNoSpacesKeepsKeyOrderAndEscapesTexts) {
    Value value;
    value["z"] = 1;
    value["a"] = Value::array({true, nullptr, "say \"hi\"\n\t\\"});
    value["m"] = Value::object();
    value["bell"] = std::string("\x07");
    EXPECT_EQ(Line(value), R"({"z":1,"a":[true,null,"say \"hi\"\n\t\\"],"m":{},"bell":"\u0007"})");
}

TEST(ScriptJson, BytesThatAreNotUtf8DoNotStopALine) {
    EXPECT_EQ(Line(Value(std::string("caf\xC3\xA9 \xFF"))), "\"caf\xC3\xA9 \xEF\xBF\xBD\"");
}

struct OutsideCase {
    std::string text;
    OutsideProblem problem;
};

TEST(OutsideJson, IsReadWithinItsDepthAndWholeOrNotAtAll) {
    const OutsideCase cases[] = {
        {Nested(kOutsideDepth), OutsideProblem::None},
        {Nested(kOutsideDepth + 1), OutsideProblem::TooDeep},
        {Nested(100000), OutsideProblem::TooDeep},
        {std::string(100000, '{'), OutsideProblem::NotJson},  // an object's key is missing before the depth
        {"{\"a\":" + Nested(kOutsideDepth) + "}", OutsideProblem::TooDeep},
        {"\xEF\xBB\xBF {\"a\": [1, 2]}\n", OutsideProblem::None},
        {"{} {}", OutsideProblem::NotJson},
        {"[1] x", OutsideProblem::NotJson},
        {"", OutsideProblem::NotJson},
        {"[1,]", OutsideProblem::NotJson},
        {"{\"a\":1 /* note */}", OutsideProblem::NotJson},
        {"\"\\ud800\"", OutsideProblem::HalfSurrogate},
        {"[\"\\udc00 \\ud83d\\ude00\"]", OutsideProblem::HalfSurrogate},
        {"\"\\ud800\\u0041\"", OutsideProblem::HalfSurrogate},
        {"[\"\\ud83d\\ude00 \\\\ud800\"]", OutsideProblem::None},
        {"[\"\\ud800\", x]", OutsideProblem::NotJson},
        {"\"\xFF\"", OutsideProblem::NotJson},
        {"[-0, 1e-400, 9007199254740993, 18446744073709551616, \"\\u0000\"]", OutsideProblem::None},
        {"1e400", OutsideProblem::NumberPastRange},
        {"[-1e400, {\"a\": 1" + std::string(400, '0') + "}]", OutsideProblem::NumberPastRange},
        // Past such a number, the rest must still be JSON within the depth.
        {"[1e400, x]", OutsideProblem::NotJson},
        {"[1e400, 01e400]", OutsideProblem::NotJson},
        {"[1e400, \"1e400\\\"\", " + Nested(kOutsideDepth) + "]", OutsideProblem::TooDeep},
    };
    for (const OutsideCase& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        const platform::json::Outside read = ParseOutside(c.text);
        EXPECT_EQ(read.problem, c.problem);
        EXPECT_EQ(read.value.is_discarded(), c.problem != OutsideProblem::None);
    }
    EXPECT_EQ(Line(ParseOutside("[-0, 1e-400, \"a\\u0000b\"]").value), "[0,0.0,\"a\\u0000b\"]");
    EXPECT_EQ(ParseOutside(Nested(3), 2).problem, OutsideProblem::TooDeep);
}

TEST(OutsideJson, AnObjectIsReadMemberByMemberEachWithItsOwnText) {
    const std::string text = " {\"a\" : {\"b\": \"}\\\"]\"} ,\"big\":[1e400],\"a\":-0.5e1, \"\\u0000\":true}  ";
    const platform::json::OutsideObject object = ParseOutsideObject(text);
    ASSERT_EQ(object.problem, OutsideProblem::None);
    ASSERT_EQ(object.members.size(), 4u);
    const char* keys[] = {"a", "big", "a", ""};
    const char* texts[] = {"{\"b\": \"}\\\"]\"}", "[1e400]", "-0.5e1", "true"};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(object.members[i].key, std::string(keys[i], i == 3 ? 1 : std::char_traits<char>::length(keys[i])));
        EXPECT_EQ(object.members[i].text, texts[i]);
    }
    EXPECT_EQ(object.members[0].value.value, Value({{"b", "}\"]"}}));
    EXPECT_EQ(object.members[1].value.problem, OutsideProblem::NumberPastRange);
    EXPECT_EQ(object.members[2].value.value, -5.0);

    const OutsideCase whole[] = {
        {"{}", OutsideProblem::None},
        {"\xEF\xBB\xBF{\"a\":1}", OutsideProblem::None},
        {"{\"a\":1 2}", OutsideProblem::NotJson},
        {"{\"a\":1,}", OutsideProblem::NotJson},
        {"{\"a\":[}", OutsideProblem::NotJson},
        {"{\"a\":[1}]}", OutsideProblem::NotJson},
        {"{\"a\":\"open}", OutsideProblem::NotJson},
        {"{\"a\":\xEF\xBB\xBF" "1}", OutsideProblem::NotJson},
        {"{\"a\":1}}", OutsideProblem::NotJson},
        {"{\"a\\ud800\":1}", OutsideProblem::NotJson},
        {"{a:1}", OutsideProblem::NotJson},
        {"{\"a\":" + Nested(kOutsideDepth - 1) + "}", OutsideProblem::None},
        {"{\"a\":" + Nested(kOutsideDepth) + "}", OutsideProblem::TooDeep},
        {"{\"a\":" + Nested(100000) + "}", OutsideProblem::TooDeep},
        {Nested(100000), OutsideProblem::TooDeep},
        {"[1e400]", OutsideProblem::NumberPastRange},
        {"{\"a\":\"\\ud800\"}", OutsideProblem::None},  // that member's problem alone
    };
    for (const OutsideCase& c : whole) {
        SCOPED_TRACE(c.text.substr(0, 80));
        EXPECT_EQ(ParseOutsideObject(c.text).problem, c.problem);
    }
    EXPECT_EQ(ParseOutsideObject("[1, 2]").notAnObject, Value({1, 2}));
}

}  // namespace
