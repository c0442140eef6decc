#include "platform/services/TextExcerpt.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::IsValidUtf8;
using platform::QuotedExcerpt;

TEST(TextExcerptTest, ShowsPrintableTextAndEscapesEverythingATerminalWouldActOn) {
    struct Case {
        std::string text;
        const char* shown;
    };
    const Case cases[] = {
        {"field_3_17", "\"field_3_17\""},
        {"", "\"\""},
        {"say \"hi\" \\ there", "\"say \\\"hi\\\" \\\\ there\""},
        {"one\ntwo\r\tthree", "\"one\\ntwo\\r\\tthree\""},
        {"\x1b[31mred\x1b[0m", "\"\\x1B[31mred\\x1B[0m\""},
        {std::string("a\0b", 3), "\"a\\x00b\""},
        {"\x07\x7f", "\"\\x07\\x7F\""},
        {"Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xF0\x9F\x98\x80", "\"Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xF0\x9F\x98\x80\""},
        {"\xC2\x9B" "2J", "\"\\xC2\\x9B2J\""},                       // C1 control: CSI
        {"abc\xE2\x80\xAE" "fed", "\"abc\\xE2\\x80\\xAEfed\""},      // right-to-left override
        {"\xEF\xBB\xBF" "bom", "\"\\xEF\\xBB\\xBFbom\""},
        {"bad \xFF byte", "\"bad \\xFF byte\""},
        {"cut \xE2\x82", "\"cut \\xE2\\x82\""},                      // a sequence cut short
        {"\xC0\xAF", "\"\\xC0\\xAF\""},                              // overlong '/'
        {"\xED\xA0\x80", "\"\\xED\\xA0\\x80\""},                     // a surrogate
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(QuotedExcerpt(c.text), c.shown);
    }
}

TEST(TextExcerptTest, LongTextsAreCutAfterTheGivenNumberOfCharacters) {
    EXPECT_EQ(QuotedExcerpt("abcdefgh", 8), "\"abcdefgh\"");
    EXPECT_EQ(QuotedExcerpt("abcdefghi", 8), "\"abcdefgh\"...");
    EXPECT_EQ(QuotedExcerpt("\x1b\x1b\x1b", 2), "\"\\x1B\\x1B\"...");  // an escape counts as one
    EXPECT_EQ(QuotedExcerpt("\xC3\xBC\xC3\xBC\xC3\xBC", 2), "\"\xC3\xBC\xC3\xBC\"...");  // whole characters
    EXPECT_EQ(QuotedExcerpt(std::string(100000, 'x')).size(), 40u + 2u + 3u);
}

// In single quotes (the driver's and the options' messages) a single quote is escaped, a double one
// is not; without quotes (a path in a sentence) neither is; the rest is escaped the same.
TEST(TextExcerptTest, OtherQuotesAndNoneEscapeTheSame) {
    EXPECT_EQ(QuotedExcerpt("it's \"x\"", 40, '\''), "'it\\'s \"x\"'");
    EXPECT_EQ(QuotedExcerpt("\x1b]0;t\x07", 40, '\''), "'\\x1B]0;t\\x07'");
    EXPECT_EQ(platform::Excerpt("/tmp/it's \"x\"\n", 40), "/tmp/it's \"x\"\\n");
    EXPECT_EQ(platform::Excerpt("abcdef", 3), "abc...");
}

// The last guard of a line: only what a terminal acts on or hides is escaped, nothing is cut, and
// text already escaped stands as it is.
TEST(TextExcerptTest, PrintableTextEscapesOnlyWhatATerminalActsOn) {
    EXPECT_EQ(platform::PrintableText("a \\x1B \"q\" 'q' \xC3\xBC"), "a \\x1B \"q\" 'q' \xC3\xBC");
    EXPECT_EQ(platform::PrintableText("\x1b[2J\xC2\x9B\xFF\tend"), "\\x1B[2J\\xC2\\x9B\\xFF\\x09end");
    EXPECT_EQ(platform::PrintableText(std::string(1000, 'x')).size(), 1000u);
}

// A line of a message: escaped as PrintableText, and cut after kMessageLineLength characters (an
// escape counting as one), so that a value of a hundred megabytes is never shown whole.
TEST(TextExcerptTest, MessageLineIsEscapedAndCut) {
    const std::size_t most = platform::kMessageLineLength;
    EXPECT_EQ(platform::MessageLine("a\x1b]0;t\x07" "b"), "a\\x1B]0;t\\x07b");
    EXPECT_EQ(platform::MessageLine(std::string(most, 'x')), std::string(most, 'x'));
    EXPECT_EQ(platform::MessageLine(std::string(most + 1, 'x')), std::string(most, 'x') + "...");
    EXPECT_EQ(platform::MessageLine(std::string(100 * most, '\x1b')), [&] {
        std::string escaped;
        for (std::size_t i = 0; i < most; ++i) escaped += "\\x1B";
        return escaped + "...";
    }());
}

TEST(TextExcerptTest, Utf8IsValidOnlyWhenWellFormed) {
    struct Case {
        std::string text;
        bool valid;
    };
    const Case cases[] = {
        {"", true},
        {"plain ASCII \x01\x7f", true},
        {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBF", true},  // up to U+10FFFF
        {"\x80", false},                                                 // a lone continuation byte
        {"\xC3", false},                                                 // cut short
        {"\xE2\x82", false},
        {"\xC1\xBF", false},                                             // overlong
        {"\xE0\x80\xAF", false},
        {"\xED\xBF\xBF", false},                                         // a surrogate
        {"\xF4\x90\x80\x80", false},                                     // above U+10FFFF
        {"\xFE\xFF", false},
        {"ok\xC3(", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QuotedExcerpt(c.text));
        EXPECT_EQ(IsValidUtf8(c.text), c.valid);
    }
}

}  // namespace
