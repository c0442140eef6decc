// The script driver's JSON: decimals in the fewest digits that read back as the same float, whole
// values as whole numbers, texts escaped, everything on one line. JSON from outside: read within a
// depth, with no recursion a deep text could drive; an object member by member.
#include "platform/Json.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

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

// The texts lines have always held for these values (replays and stored preferences hold them):
// the fewest digits within the double's rounding interval, narrowed by the error of scaling it, so
// that a few values get a digit more than they need (99.59131f is 99.59130999999999); a point from
// four places before the first digit to fifteen after it, else an exponent of two digits or more.
TEST(ScriptJson, FractionsKeepTheDigitsLinesHaveAlwaysHad) {
    const NumberCase floats[] = {
        {99.59131f, "99.59130999999999"},
        {-34.90747f, "-34.907470000000004"},
        {1.2800887e20f, "1.2800887000000001e+20"},
        {1e15f, "1e+15"},
        {0.1f, "0.1"},
        {std::numeric_limits<float>::max(), "3.4028235e+38"},
        {std::numeric_limits<float>::min(), "1.1754944e-38"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
    };
    for (const NumberCase& c : floats) {
        EXPECT_EQ(Line(Number(c.value)), c.printed) << c.printed;
    }
    struct DoubleCase {
        double value;
        const char* printed;
    };
    const DoubleCase doubles[] = {
        {34235997595.662922, "34235997595.662922"},
        {17360855002704.062, "17360855002704.063"},
        {-504.31013882268053, "-504.31013882268053"},
        {1e14, "100000000000000.0"},
        {1e15, "1e+15"},
        {123456789012345.6, "123456789012345.6"},
        {0.001, "0.001"},
        {0.00001234, "1.234e-05"},
        {1.0, "1.0"},
        {-0.0, "-0.0"},
        {0.30000000000000004, "0.30000000000000004"},
        {2.0 / 3.0, "0.6666666666666666"},
        {9007199254740993.0, "9.007199254740992e+15"},
        {1.5e300, "1.5e+300"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {std::numeric_limits<double>::min(), "2.2250738585072014e-308"},
        {std::numeric_limits<double>::denorm_min(), "5e-324"},
        {std::numeric_limits<double>::infinity(), "null"},
    };
    for (const DoubleCase& c : doubles) {
        EXPECT_EQ(Line(Value(c.value)), c.printed) << c.printed;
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

// Each start of a sequence that does not become a character is one U+FFFD; the byte that stopped
// it is read again as a start of its own.
TEST(ScriptJson, EachBrokenUtf8StartIsOneReplacementAndControlsAreEscaped) {
    const std::string mark = "\xEF\xBF\xBD";
    struct TextCase {
        std::string text;
        std::string printed;
    };
    const TextCase cases[] = {
        {"\xE0\x80", mark + mark},                          // overlong: the lead, then the byte as a start
        {"\xF0\x90\x80", mark},                             // cut short by the end
        {"\xED\xA0\x80", mark + mark + mark},               // a surrogate
        {"a\xF4\x90z", "a" + mark + mark + "z"},            // past U+10FFFF
        {"\xC0\xAF\x80", mark + mark + mark},
        {"\xF0\x9F\x98\x80\xEF\xBF\xBF\xE2\x80\xA8", "\xF0\x9F\x98\x80\xEF\xBF\xBF\xE2\x80\xA8"},
        {"\x1F\x7F\b\f\r/", "\\u001f\x7F\\b\\f\\r/"},
        {std::string("a\0b", 3), "a\\u0000b"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(Line(Value(c.text)), "\"" + c.printed + "\"") << c.printed;
    }
}

TEST(ScriptJson, ValuesAreBuiltAsTheScriptDriverBuildsThem) {
    // Pairs whose first is a text make an object; anything else a list.
    EXPECT_EQ(Line(Value{{"a", 1}, {"b", {1, 2}}}), R"({"a":1,"b":[1,2]})");
    EXPECT_EQ(Line(Value{{"a", 1}, {2, 3}}), R"([["a",1],[2,3]])");
    EXPECT_EQ(Line(Value::array({"int", 5})), R"(["int",5])");
    EXPECT_EQ(Line(Value(std::vector<std::string>{"x", "y"})), R"(["x","y"])");

    Value object;
    object["b"] = 1;
    object["a"]["deep"] = true;
    object["b"] = 2;  // a key set again keeps its place
    Value list;
    list[2] = "c";  // filled up with nulls
    object["list"] = list;
    list.push_back(4);  // a copy is a value of its own
    EXPECT_EQ(Line(object), R"({"b":2,"a":{"deep":true},"list":[null,null,"c"]})");
    EXPECT_EQ(object.erase("a"), 1u);
    EXPECT_EQ(Line(object), R"({"b":2,"list":[null,null,"c"]})");
    const Value& fixed = object;
    EXPECT_TRUE(fixed["missing"].is_null());
    EXPECT_TRUE(fixed["list"][7].is_null());
    EXPECT_FALSE(fixed.contains("missing"));
    EXPECT_EQ(Line(Value(Value::value_t::discarded)), "<discarded>");

    // Numbers are equal as numbers whatever their kind; objects only with their keys in the same order.
    EXPECT_EQ(Value(5u), Value(5));
    EXPECT_EQ(Value(5), Value(5.0));
    EXPECT_NE(Value(5), Value("5"));
    EXPECT_NE((Value{{"a", 1}, {"b", 2}}), (Value{{"b", 2}, {"a", 1}}));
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

// What is read prints back as the game reads it: a whole number in 64 bits keeps its kind (one
// past them is a fraction), escapes become their characters, a key given twice keeps its first
// place and its last value, and a zero byte ends the text as its end does.
TEST(OutsideJson, NumbersKeepTheirKindsAndTextsTheirCharacters) {
    const std::pair<std::string, const char*> cases[] = {
        {"[5, -5, 18446744073709551615, 18446744073709551616, -9223372036854775808, -9223372036854775809]",
         "[5,-5,18446744073709551615,1.8446744073709552e+19,-9223372036854775808,-9.223372036854776e+18]"},
        {"[1.0, 1E2, -0.0, 0e5, -0, 0.5e-3]", "[1.0,100.0,-0.0,0.0,0,0.0005]"},
        {"{\"a\":1,\"b\":2,\"a\":{\"c\":3}}", "{\"a\":{\"c\":3},\"b\":2}"},
        {"\"\\u00e9\\ud83d\\ude00\\/\\b\\u001F\"", "\"\xC3\xA9\xF0\x9F\x98\x80/\\b\\u001f\""},
        {"[1,\n\t2 ]\r\n", "[1,2]"},
        {std::string("{\"a\":1}\0trailing", 16), "{\"a\":1}"},
    };
    for (const auto& [text, printed] : cases) {
        SCOPED_TRACE(text);
        const platform::json::Outside read = ParseOutside(text);
        ASSERT_TRUE(read.Ok());
        EXPECT_EQ(Line(read.value), printed);
    }
    const Value kinds = ParseOutside("[5, -5, 1.0, true, \"t\", null]").value;
    EXPECT_TRUE(kinds[0].is_number_unsigned());
    EXPECT_TRUE(kinds[1].is_number_integer() && !kinds[1].is_number_unsigned());
    EXPECT_TRUE(kinds[2].is_number_float());
    EXPECT_EQ(kinds[1].get<int>(), -5);
    EXPECT_EQ(kinds[2].get<int>(), 1);
    EXPECT_TRUE(kinds[3].get<bool>());
    EXPECT_EQ(kinds[4].get<std::string>(), "t");
    EXPECT_EQ(ParseOutside(std::string("[1,\0]", 5)).problem, OutsideProblem::NotJson);
    EXPECT_EQ(ParseOutside("\xEF\xBB[1]").problem, OutsideProblem::NotJson);
    EXPECT_EQ(ParseOutside("\"\\ud800\\u00\"").problem, OutsideProblem::NotJson);
    EXPECT_EQ(ParseOutside("\"\\ud800\\n\"").problem, OutsideProblem::HalfSurrogate);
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
