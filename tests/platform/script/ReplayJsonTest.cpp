// A replay's JSON lines are outside input: each one read within the depth the game writes, and a
// line that cannot be read refuses the replay with why, before anything is compared or shown (a
// deep end state overflowed the stack when the end was compared).
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/script/Replay.h"

namespace {

std::string Nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

TEST(ReplayJson, ALineOfJsonThatCannotBeReadRefusesTheReplay) {
    struct Case {
        std::string line;
        const char* said;
    };
    const Case cases[] = {
        {"#@ end-state {\"deep\":" + Nested(50000) + "}",
         "the recorded state at the end cannot be read: it is nested deeper"},
        {"#@ end-field " + Nested(50000), "the recorded field at the end cannot be read: it is nested deeper"},
        {"#@ end-state {\"score\":1e400}", "the recorded state at the end cannot be read: it holds a number too large"},
        {"#@ end-state {\"score\":1", "the recorded state at the end cannot be read: it is not JSON"},
        {"#@ end-field [1]", "the recorded field at the end cannot be read: it is no JSON object"},
        {"#@ pref [\"a\",\"int\"," + Nested(50000) + "]", "a preference that cannot be read"},
        {"#@ pref [\"a\",\"float\",1e400]", "a preference that cannot be read"},
        {"#@ system-language " + Nested(50000), "the system language is no quoted text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line.substr(0, 60));
        std::istringstream text("#@ replay 1\n#@ seed 1\n" + c.line + "\nframes 1\n");
        platform::Replay replay;
        std::string error;
        EXPECT_FALSE(platform::ReadReplay(text, replay, error));
        EXPECT_NE(error.find("replay line 3: " + std::string(c.said)), std::string::npos) << error;
        EXPECT_LT(error.size(), 300u);
    }
}

}  // namespace
