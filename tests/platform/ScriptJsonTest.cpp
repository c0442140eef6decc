// The script driver's JSON: decimals in the fewest digits that read back as the same float, whole
// values as whole numbers, texts escaped, everything on one line.
#include "platform/script/Json.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using platform::json::Line;
using platform::json::Number;
using platform::json::Value;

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

}  // namespace
