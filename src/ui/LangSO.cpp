#include "ui/LangSO.h"

#define STACKFALL_PACK_FIELD(name) {#name, &LangSO::name}

const std::vector<std::pair<std::string_view, LangSO::TextField>>& LangSO::TextFields() {
    static const std::vector<std::pair<std::string_view, TextField>> fields = {
        STACKFALL_PACK_FIELD(packName),
        STACKFALL_PACK_FIELD(str_panelMainMenu_buttonContinue),
        STACKFALL_PACK_FIELD(str_panelMainMenu_buttonLoadGame),
        STACKFALL_PACK_FIELD(str_panelMainMenu_buttonNewGame),
        STACKFALL_PACK_FIELD(str_panelMainMenu_buttonOptions),
        STACKFALL_PACK_FIELD(str_panelMainMenu_buttonAbout),
        STACKFALL_PACK_FIELD(str_panelMainMenu_buttonExit),
        STACKFALL_PACK_FIELD(str_panelMainMenu_bestResult),
        STACKFALL_PACK_FIELD(str_panelMainMenu_version),
        STACKFALL_PACK_FIELD(str_panelOptions_buttonAudio),
        STACKFALL_PACK_FIELD(str_panelOptions_buttonLanguage),
        STACKFALL_PACK_FIELD(str_panelOptions_buttonControl),
        STACKFALL_PACK_FIELD(str_panelOptions_buttonBack),
        STACKFALL_PACK_FIELD(str_panelOptions_panelAudio_music),
        STACKFALL_PACK_FIELD(str_panelOptions_panelAudio_sound),
        STACKFALL_PACK_FIELD(str_panelOptions_panelAudio_soundtrack),
        STACKFALL_PACK_FIELD(str_panelOptions_panelLanguage_language),
        STACKFALL_PACK_FIELD(str_panelOptions_panelControl_control),
        STACKFALL_PACK_FIELD(str_panelOptions_panelControl_fixedJoystick),
        STACKFALL_PACK_FIELD(str_panelOptions_panelControl_floatedJoystick),
        STACKFALL_PACK_FIELD(str_panelOptions_panelControl_dynamicJoystick),
        STACKFALL_PACK_FIELD(str_panelAbout_about),
        STACKFALL_PACK_FIELD(str_panelAbout_createdByTarvik),
        STACKFALL_PACK_FIELD(str_panelAbout_gameDescription),
        STACKFALL_PACK_FIELD(str_panelAbout_buttonPrivacyPolicy),
        STACKFALL_PACK_FIELD(str_panelAbout_buttonRateTheGame),
        STACKFALL_PACK_FIELD(str_panelAbout_buttonShareTheGame),
        STACKFALL_PACK_FIELD(str_panelAbout_buttonBack),
        STACKFALL_PACK_FIELD(str_panelExitGame_ExitQuestion),
        STACKFALL_PACK_FIELD(str_panelExitGame_buttonYes),
        STACKFALL_PACK_FIELD(str_panelExitGame_buttonNo),
        STACKFALL_PACK_FIELD(str_panelGameOver_tapAnywhere),
        STACKFALL_PACK_FIELD(str_panelGameOver_GameOver),
        STACKFALL_PACK_FIELD(str_notice_linkCopied),
        STACKFALL_PACK_FIELD(str_notice_linkNotOpened),
        STACKFALL_PACK_FIELD(str_notice_settingsDamaged),
        STACKFALL_PACK_FIELD(str_notice_settingsNotKept),
        STACKFALL_PACK_FIELD(str_notice_settingsNotSaved),
        STACKFALL_PACK_FIELD(str_notice_settingsInUse),
    };
    return fields;
}
