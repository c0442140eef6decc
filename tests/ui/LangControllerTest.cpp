// The nine language packs: every label written in each, the version line, the shared texts, any
// other code as English, and packs that lack something falling back to English there.
#include <gtest/gtest.h>

#include "content/LanguagePacks.h"
#include "flow/FlowFixture.h"
#include "platform/ui/UiControls.h"
#include "scene/LanguagePackLoader.h"
#include "ui/LangController.h"
#include "ui/Options.h"

namespace flow_test {
namespace {

// Switches the running game from language to language and compares what the labels show with the
// pack each text comes from, then loads packs straight from their texts to see what stands in for
// missing ones. SetUp launches once with a known version, so a test that needs another stored
// language writes it to the store and launches again. Packs are found by position, English at 0,
// and the checks hold the loader and the controller to the same order.
class Languages : public FlowFixture {
protected:
    void SetUp() override {
        // Set before Launch, as the version line is expected to be the pack's own word, a space
        // and this number.
        os.applicationVersion = "2.5.1";
        os.canVibrate = true;  // every label there is: the Vibration switch's only where the system vibrates
        Launch();
    }
    LangController& Lang() { return *Manager().script_langController; }
    // Inside this class the name hides the Shown that other tests use for scene objects, so a
    // panel can't be checked with it here.
    const std::string& Shown(platform::TextLabel* LangController::*label) { return (Lang().*label)->Text(); }
};

TEST_F(Languages, EveryPackWritesEveryLabelTheFlagAndTheVersionLine) {
    for (const std::string& code : Options::LanguageCodes()) {
        SCOPED_TRACE(code);
        Lang().Translate(code);
        const LangSO& pack = *Lang().languages[LangController::PackIndex(code)];
        EXPECT_EQ(Lang().lang, &pack);
        for (const auto& [name, label] : LangController::LabelFields()) {
            // ASSERT, because the next line reads through the pointer; an unbound label ends the
            // test for the languages still to come as well.
            ASSERT_NE(Lang().*label, nullptr) << name << " is bound in the scene";
            EXPECT_FALSE((Lang().*label)->Text().empty()) << name;
        }
        EXPECT_EQ(Shown(&LangController::text_panelMainMenu_versionInfo), pack.str_panelMainMenu_version + " 2.5.1");
        EXPECT_EQ(Shown(&LangController::text_panelOptions_options), pack.str_panelMainMenu_buttonOptions);
        EXPECT_EQ(Shown(&LangController::text_panelOptions_panelAudio_audio), pack.str_panelOptions_buttonAudio);
        EXPECT_EQ(Lang().image_flagIcon->Sprite(), pack.flagIcon);
        // Without this, a pack with no flag could pass the line above with kNoSprite on both
        // sides.
        EXPECT_NE(pack.flagIcon, platform::kNoSprite);
    }
}

TEST_F(Languages, AnyOtherCodeIsEnglish) {
    for (const char* code : {"ru", "de", "XX", "", "UK", "EN "}) {
        // German first, so that English afterwards is the result of the next call and not left
        // over from the launch or the round before.
        Lang().Translate("DE");
        Lang().Translate(code);
        EXPECT_EQ(Lang().lang, Lang().languages[0]) << code;
        EXPECT_EQ(Shown(&LangController::text_panelMainMenu_buttonNewGame), Lang().languages[0]->str_panelMainMenu_buttonNewGame);
    }
}

TEST_F(Languages, TheStoredLanguageIsWrittenAtStart) {
    // SetUp has launched once already; the store outlives that launch, and the second one reads
    // the code from it. UA is pack 7.
    store.SetString("language", "UA");
    Launch();
    EXPECT_EQ(Lang().lang, Lang().languages[7]);
    EXPECT_EQ(Shown(&LangController::text_panelMainMenu_buttonExit), Lang().languages[7]->str_panelMainMenu_buttonExit);
}

TEST_F(Languages, ThePacksBuiltInLoadWithoutAWarning) {
    std::vector<std::string> warnings;
    const std::vector<LangSO> packs = LoadLanguagePacks(content::LanguagePackTexts(), SharedGameContent().sprites, warnings);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    ASSERT_EQ(packs.size(), 9u);
    EXPECT_EQ(packs[6].packName, "Türkçe");
    EXPECT_EQ(packs[7].packName, "Українська");
}

TEST_F(Languages, APackThatLacksAFieldOrIsBrokenShowsEnglishThereAndSaysSoOnce) {
    std::vector<content::LanguagePackText> texts = content::LanguagePackTexts();
    const std::string broken = "{ not json";
    const std::string partial = R"({"packName": "Deutsch", "flagIcon": "flag_DE", "str_panelMainMenu_buttonExit": "Beenden"})";
    // Three ways to fall short: FR can't be parsed, DE parses but holds three fields, and RU is
    // taken out below.
    for (content::LanguagePackText& text : texts) {
        if (text.code == "FR") text.json = broken;
        if (text.code == "DE") text.json = partial;
    }
    texts.erase(std::remove_if(texts.begin(), texts.end(), [](const auto& t) { return t.code == "RU"; }), texts.end());
    std::vector<std::string> warnings;
    const std::vector<LangSO> packs = LoadLanguagePacks(texts, SharedGameContent().sprites, warnings);
    // Eight texts go in and nine packs come out: the missing RU keeps its place at 8, so positions
    // stay valid.
    ASSERT_EQ(packs.size(), 9u);
    // One for each pack and not for each field: FR, DE and RU make 3, however many texts DE lacks.
    EXPECT_EQ(warnings.size(), 3u);
    EXPECT_EQ(packs[1].str_panelMainMenu_buttonNewGame, packs[0].str_panelMainMenu_buttonNewGame) << "broken FR";
    EXPECT_EQ(packs[3].str_panelMainMenu_buttonExit, "Beenden") << "what DE has stays";
    EXPECT_EQ(packs[3].str_panelMainMenu_buttonNewGame, packs[0].str_panelMainMenu_buttonNewGame) << "what DE lacks";
    EXPECT_EQ(packs[8].str_panelAbout_about, packs[0].str_panelAbout_about) << "missing RU";
    for (const std::string& warning : warnings) EXPECT_NE(warning.find("English"), std::string::npos) << warning;
}

}  // namespace
}  // namespace flow_test
