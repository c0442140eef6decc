// The system language by the game's names: from a language code, and from a browser's list of
// language tags (the first one the game has a name for).
#include "platform/services/Languages.h"

#include <gtest/gtest.h>

#include "platform/services/Links.h"

namespace {

TEST(SystemLanguage, TheFirstTagWithANamedLanguageIsTheSystemLanguage) {
    struct Case {
        std::vector<std::string> tags;
        const char* name;
    };
    const Case cases[] = {
        {{"de-AT", "en-US"}, "German"},
        {{"UK"}, "Ukrainian"},           // the case does not matter
        {{"pt_BR"}, "Portuguese"},
        {{"x-klingon", "", "fr"}, "French"},  // unknown and empty tags are passed over
        {{"eo", "tlh"}, ""},
        {{}, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::FirstNamedLanguage(c.tags), c.name) << testing::PrintToString(c.tags);
}

TEST(Links, StoreLinksBecomeTheStoresWebPage) {
    EXPECT_EQ(platform::StoreWebUrl("market://details?id=io.stackfall.game", "store.example"),
              "https://store.example/store/apps/details?id=io.stackfall.game");
    EXPECT_EQ(platform::StoreWebUrl("https://stackfall.example/", "store.example"), "https://stackfall.example/");
    EXPECT_EQ(platform::StoreWebUrl("market://details?id=x", ""), "market://details?id=x");
}

}  // namespace
