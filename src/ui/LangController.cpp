/*
 * Writes the menu texts from a language pack by walking one list of steps, each pairing a label
 * with the text it shows. Steps expands the shared table once; Translate picks a pack through
 * PackIndex, keeps it in lang and walks the steps, while LabelFields hands the same labels by name
 * to Reflect. NoticeFor reads lang too, so a Translate also changes the language of later notices.
 */
#include "ui/LangController.h"

#include "core/GameManager.h"
#include "flow/PreferenceKeys.h"
#include "platform/Engine.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/UiControls.h"
#include "ui/Options.h"

namespace {

// One step of Translate: a label and the pack text it shows; the version line and the flag are
// steps of their own.
struct TranslateStep {
    enum class Kind { Text, Version, Flag };
    Kind kind;
    std::string_view label;
    LangController::LabelField field;
    LangSO::TextField text;
};

// The labels in the order of the table in ui/LangTexts.h (the options title and the audio heading
// share the main menu's Options text and the Audio button's text).
const std::vector<TranslateStep>& Steps() {
// The name is the label's own, and the two member pointers let one loop serve all labels and
// packs. TEXT(text_panelAbout_about, str_panelAbout_about) becomes a Text step named
// "text_panelAbout_about" that points at those two members.
#define STACKFALL_STEP(kind, label, text) {TranslateStep::Kind::kind, #label, &LangController::label, &LangSO::text},
#define STACKFALL_TEXT_STEP(label, text) STACKFALL_STEP(Text, label, text)
#define STACKFALL_VERSION_STEP(label, text) STACKFALL_STEP(Version, label, text)
// A flag step has no label and no text, so its member pointers are null and must not be followed;
// code that walks the steps tests the kind first.
#define STACKFALL_FLAG_STEP(image) {TranslateStep::Kind::Flag, #image, nullptr, nullptr},
    static const std::vector<TranslateStep> steps = {
        STACKFALL_LANG_TEXTS(STACKFALL_LANG_NONE, STACKFALL_TEXT_STEP, STACKFALL_VERSION_STEP, STACKFALL_TEXT_STEP,
                             STACKFALL_FLAG_STEP)};
#undef STACKFALL_STEP
#undef STACKFALL_TEXT_STEP
#undef STACKFALL_VERSION_STEP
#undef STACKFALL_FLAG_STEP
    return steps;
}

}  // namespace

const std::vector<std::pair<std::string_view, LangController::LabelField>>& LangController::LabelFields() {
    // Flag steps are left out because they hold no label; the rest keep the order of the steps.
    static const std::vector<std::pair<std::string_view, LabelField>> fields = [] {
        std::vector<std::pair<std::string_view, LabelField>> made;
        for (const TranslateStep& step : Steps()) {
            if (step.kind != TranslateStep::Kind::Flag) made.emplace_back(step.label, step.field);
        }
        return made;
    }();
    return fields;
}

std::size_t LangController::PackIndex(const std::string& langCode) {
    const std::vector<std::string>& codes = Options::LanguageCodes();
    for (std::size_t i = 0; i < codes.size(); ++i) {
        // The match is exact, capitals included: "IT" gives 2, while "it" finds nothing and ends
        // at 0.
        if (codes[i] == langCode) return i;
    }
    return 0;
}

void LangController::Awake() {
    platform::SceneObject* world = GetObject().GetScene().Find("World");
    gameManager = world != nullptr ? world->GetComponent<GameManager>() : nullptr;
}

void LangController::Start() { Translate(GetEngine().Preferences().GetString(pref::kLanguage)); }

platform::Notice LangController::NoticeFor(platform::SystemNotice what) const {
    // Before the first Translate the front pack stands in. With no pack at all the empty kNone is
    // used, so a notice still has its icon and time but no words.
    const LangSO* pack = lang != nullptr ? lang : (languages.empty() ? nullptr : languages.front());
    static const LangSO kNone;
    const LangSO& words = pack != nullptr ? *pack : kNone;
    switch (what) {
        case platform::SystemNotice::LinkCopied: return {kCopiedIcon, words.str_notice_linkCopied, 2.5f};
        case platform::SystemNotice::LinkNotOpened: return {kWarningIcon, words.str_notice_linkNotOpened, 3.5f};
        case platform::SystemNotice::SettingsDamaged: return {kWarningIcon, words.str_notice_settingsDamaged, 5.0f};
        case platform::SystemNotice::SettingsNotKept: return {kWarningIcon, words.str_notice_settingsNotKept, 5.0f};
        case platform::SystemNotice::SettingsNotSaved: return {kWarningIcon, words.str_notice_settingsNotSaved, 5.0f};
        case platform::SystemNotice::SettingsInUse: return {kWarningIcon, words.str_notice_settingsInUse, 5.0f};
        case platform::SystemNotice::LinkRefused: return {kWarningIcon, words.str_notice_linkRefused, 4.0f};
    }
    // Reached only by a value outside the cases above. The switch has no default, so a compiler
    // can warn when a new notice is added without a case.
    return {kWarningIcon, {}, 2.0f};
}

void LangController::Translate(const std::string& langCode) {
    const std::size_t index = PackIndex(langCode);
    // A pack that is not there leaves lang and the labels as they were, with no fall back to
    // English: "RU" is 8, so with only five packs nothing changes.
    if (index >= languages.size() || languages[index] == nullptr) return;
    lang = languages[index];
    const std::string version = GetEngine().Os().ApplicationVersion();
    for (const TranslateStep& step : Steps()) {
        if (step.kind == TranslateStep::Kind::Flag) {
            if (image_flagIcon != nullptr) image_flagIcon->SetSprite(lang->flagIcon);
            continue;
        }
        platform::TextLabel* label = this->*step.field;
        // A label the scene did not set is skipped, and the steps after it still run.
        if (label == nullptr) continue;
        const std::string& text = lang->*step.text;
        label->SetText(step.kind == TranslateStep::Kind::Version ? text + " " + version : text);
    }
}

void LangController::Reflect(platform::Reflection& r) {
    r.OperationText("Translate", [this](const std::string& code) { Translate(code); });
    // The form without a code passes an empty string, which PackIndex turns into 0, English.
    r.Operation("Translate", [this] { Translate(std::string()); });
    for (const auto& [name, field] : LabelFields()) r.Label(name, this->*field);
    r.Image("image_flagIcon", image_flagIcon);
}
