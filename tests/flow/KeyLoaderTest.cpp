// First-start defaults and the language taken from the system language.
#include <gtest/gtest.h>

#include "flow/FlowFixture.h"
#include "flow/KeyLoader.h"

namespace flow_test {
namespace {

// The tests fill the store and the system language first and then launch, because the defaults are
// settled during the start. A key that is missing gets its default, and a key that exists keeps
// its value. The write counts of the store show the difference between a value left alone and the
// same value written again.
class FirstStart : public FlowFixture {};

TEST_F(FirstStart, WritesEveryDefaultAndNoSavedGame) {
    os.systemLanguage = "German";
    Launch();
    EXPECT_EQ(store.GetString("language"), "DE");
    EXPECT_EQ(store.GetInt("control"), 0);
    EXPECT_EQ(store.GetInt("isGameProcess"), 0);
    EXPECT_EQ(store.GetInt("isMusic"), 1);
    EXPECT_EQ(store.GetInt("isSound"), 1);
    EXPECT_EQ(store.GetInt("bestResult"), 0);
    // The keys themselves must exist, beyond the right values being read back.
    for (const char* key : {"control", "isGameProcess", "isMusic", "isSound", "bestResult"}) {
        EXPECT_TRUE(store.HasKey(key)) << key;
    }
    EXPECT_FALSE(store.HasKey("currentScore"));
    EXPECT_FALSE(store.HasKey("nextFigure"));
    EXPECT_FALSE(store.HasKey("field_0_0"));
}

TEST_F(FirstStart, LanguageFromTheSystemLanguage) {
    const std::pair<const char*, const char*> cases[] = {
        {"French", "FR"},  {"German", "DE"},    {"Italian", "IT"}, {"Portuguese", "PT"}, {"Russian", "RU"},
        {"Spanish", "ES"}, {"Turkish", "TR"},   {"Ukrainian", "UA"}, {"English", "EN"},  {"Belarusian", "EN"},
        {"", "EN"},        {"german", "EN"},
    };
    // Names are matched exactly, so lower-case "german", an empty name and a language without a
    // translation code all give EN.
    for (const auto& [system, code] : cases) EXPECT_EQ(KeyLoader::LanguageCodeFor(system), code) << system;
}

TEST_F(FirstStart, ALaterStartKeepsEverySettingThatExists) {
    store.SetString("language", "TR");
    store.SetInt("control", 0);
    store.SetInt("isGameProcess", 1);
    store.SetInt("isMusic", 0);
    store.SetInt("isSound", 0);
    store.SetInt("bestResult", 4200);
    // Cleared after the setup, so that only the writes of the launch are counted.
    store.writes.clear();
    // Differs from the stored TR, so a start that took the language from the system again would
    // show FR.
    os.systemLanguage = "French";
    Launch();
    EXPECT_EQ(store.GetString("language"), "TR");
    EXPECT_EQ(store.GetInt("isMusic"), 0);
    EXPECT_EQ(store.GetInt("isSound"), 0);
    EXPECT_EQ(store.GetInt("isGameProcess"), 1);
    EXPECT_EQ(store.GetInt("bestResult"), 4200);
    // Only the options screen's start stores the control scheme it applies, the same value again.
    EXPECT_EQ(store.writes, (std::map<std::string, int>{{"control", 1}}));
    EXPECT_EQ(store.GetInt("control"), 0);
}

}  // namespace
}  // namespace flow_test
