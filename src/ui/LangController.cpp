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

#define STACKFALL_TEXT(label, text) {TranslateStep::Kind::Text, #label, &LangController::label, &LangSO::text}

// The labels in the order they are written; the options title and the audio heading share the
// main menu's Options text and the Audio button's text.
const std::vector<TranslateStep>& Steps() {
    static const std::vector<TranslateStep> steps = {
        STACKFALL_TEXT(text_panelMainMenu_buttonContinue, str_panelMainMenu_buttonContinue),
        STACKFALL_TEXT(text_panelMainMenu_buttonLoadGame, str_panelMainMenu_buttonLoadGame),
        STACKFALL_TEXT(text_panelMainMenu_buttonNewGame, str_panelMainMenu_buttonNewGame),
        STACKFALL_TEXT(text_panelMainMenu_buttonOptions, str_panelMainMenu_buttonOptions),
        STACKFALL_TEXT(text_panelMainMenu_buttonAbout, str_panelMainMenu_buttonAbout),
        STACKFALL_TEXT(text_panelMainMenu_buttonExit, str_panelMainMenu_buttonExit),
        STACKFALL_TEXT(text_panelMainMenu_bestResult, str_panelMainMenu_bestResult),
        {TranslateStep::Kind::Version, "text_panelMainMenu_versionInfo", &LangController::text_panelMainMenu_versionInfo,
         &LangSO::str_panelMainMenu_version},
        STACKFALL_TEXT(text_panelOptions_options, str_panelMainMenu_buttonOptions),
        STACKFALL_TEXT(text_panelOptions_buttonAudio, str_panelOptions_buttonAudio),
        STACKFALL_TEXT(text_panelOptions_buttonLanguage, str_panelOptions_buttonLanguage),
        STACKFALL_TEXT(text_panelOptions_buttonControl, str_panelOptions_buttonControl),
        STACKFALL_TEXT(text_panelOptions_buttonBack, str_panelOptions_buttonBack),
        STACKFALL_TEXT(text_panelOptions_panelAudio_audio, str_panelOptions_buttonAudio),
        STACKFALL_TEXT(text_panelOptions_panelAudio_music, str_panelOptions_panelAudio_music),
        STACKFALL_TEXT(text_panelOptions_panelAudio_sound, str_panelOptions_panelAudio_sound),
        STACKFALL_TEXT(text_panelOptions_panelAudio_soundtrack, str_panelOptions_panelAudio_soundtrack),
        STACKFALL_TEXT(text_panelOptions_panelLanguage_language, str_panelOptions_panelLanguage_language),
        {TranslateStep::Kind::Flag, "image_flagIcon", nullptr, nullptr},
        STACKFALL_TEXT(text_panelOptions_panelControl_control, str_panelOptions_panelControl_control),
        STACKFALL_TEXT(text_panelOptions_panelControl_fixedJoystick, str_panelOptions_panelControl_fixedJoystick),
        STACKFALL_TEXT(text_panelOptions_panelControl_floatedJoystick, str_panelOptions_panelControl_floatedJoystick),
        STACKFALL_TEXT(text_panelOptions_panelControl_dynamicJoystick, str_panelOptions_panelControl_dynamicJoystick),
        STACKFALL_TEXT(text_panelAbout_about, str_panelAbout_about),
        STACKFALL_TEXT(text_panelAbout_createdByTarvik, str_panelAbout_createdByTarvik),
        STACKFALL_TEXT(text_panelAbout_gameDescription, str_panelAbout_gameDescription),
        STACKFALL_TEXT(text_panelAbout_buttonPrivacyPolicy, str_panelAbout_buttonPrivacyPolicy),
        STACKFALL_TEXT(text_panelAbout_buttonRateTheGame, str_panelAbout_buttonRateTheGame),
        STACKFALL_TEXT(text_panelAbout_buttonShareTheGame, str_panelAbout_buttonShareTheGame),
        STACKFALL_TEXT(text_panelAbout_buttonBack, str_panelAbout_buttonBack),
        STACKFALL_TEXT(text_panelExitGame_ExitQuestion, str_panelExitGame_ExitQuestion),
        STACKFALL_TEXT(text_panelExitGame_buttonYes, str_panelExitGame_buttonYes),
        STACKFALL_TEXT(text_panelExitGame_buttonNo, str_panelExitGame_buttonNo),
        STACKFALL_TEXT(text_panelGameOver_tapAnywhere, str_panelGameOver_tapAnywhere),
        STACKFALL_TEXT(text_panelGameOver_GameOver, str_panelGameOver_GameOver),
    };
    return steps;
}

}  // namespace

const std::vector<std::pair<std::string_view, LangController::LabelField>>& LangController::LabelFields() {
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
    }
    return {kWarningIcon, {}, 2.0f};
}

void LangController::Translate(const std::string& langCode) {
    const std::size_t index = PackIndex(langCode);
    if (index >= languages.size() || languages[index] == nullptr) return;
    lang = languages[index];
    const std::string version = GetEngine().Os().ApplicationVersion();
    for (const TranslateStep& step : Steps()) {
        if (step.kind == TranslateStep::Kind::Flag) {
            if (image_flagIcon != nullptr) image_flagIcon->SetSprite(lang->flagIcon);
            continue;
        }
        platform::TextLabel* label = this->*step.field;
        if (label == nullptr) continue;
        const std::string& text = lang->*step.text;
        label->SetText(step.kind == TranslateStep::Kind::Version ? text + " " + version : text);
    }
}

void LangController::Reflect(platform::Reflection& r) {
    r.OperationText("Translate", [this](const std::string& code) { Translate(code); });
    r.Operation("Translate", [this] { Translate(std::string()); });
    for (const auto& [name, field] : LabelFields()) r.Label(name, this->*field);
    r.Image("image_flagIcon", image_flagIcon);
}
