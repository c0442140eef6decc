#pragma once
// One language pack: the pack's name, its flag and every fixed text of the menus and screens.
// The packs are data (src/content/lang/*.json), read when the content is made.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/draw/SpriteAtlas.h"

struct LangSO {
    std::string packName;
    platform::SpriteId flagIcon = platform::kNoSprite;
    std::string str_panelMainMenu_buttonContinue;
    std::string str_panelMainMenu_buttonLoadGame;
    std::string str_panelMainMenu_buttonNewGame;
    std::string str_panelMainMenu_buttonOptions;
    std::string str_panelMainMenu_buttonAbout;
    std::string str_panelMainMenu_buttonExit;
    std::string str_panelMainMenu_bestResult;
    std::string str_panelMainMenu_version;
    std::string str_panelOptions_buttonAudio;
    std::string str_panelOptions_buttonLanguage;
    std::string str_panelOptions_buttonControl;
    std::string str_panelOptions_buttonBack;
    std::string str_panelOptions_panelAudio_music;
    std::string str_panelOptions_panelAudio_sound;
    std::string str_panelOptions_panelAudio_soundtrack;
    std::string str_panelOptions_panelLanguage_language;
    std::string str_panelOptions_panelControl_control;
    std::string str_panelOptions_panelControl_fixedJoystick;
    std::string str_panelOptions_panelControl_floatedJoystick;
    std::string str_panelOptions_panelControl_dynamicJoystick;
    std::string str_panelAbout_about;
    std::string str_panelAbout_createdByTarvik;
    std::string str_panelAbout_gameDescription;
    std::string str_panelAbout_buttonPrivacyPolicy;
    std::string str_panelAbout_buttonRateTheGame;
    std::string str_panelAbout_buttonShareTheGame;
    std::string str_panelAbout_buttonBack;
    std::string str_panelExitGame_ExitQuestion;
    std::string str_panelExitGame_buttonYes;
    std::string str_panelExitGame_buttonNo;
    std::string str_panelGameOver_tapAnywhere;
    std::string str_panelGameOver_GameOver;
    // The notices of the system (platform::SystemNotice): one sentence each.
    std::string str_notice_linkCopied;
    std::string str_notice_linkNotOpened;
    std::string str_notice_settingsDamaged;
    std::string str_notice_settingsNotKept;
    std::string str_notice_settingsNotSaved;
    std::string str_notice_settingsInUse;

    // Every text field by its name, in the pack's order (packName first; the flag is not a text).
    using TextField = std::string LangSO::*;
    static const std::vector<std::pair<std::string_view, TextField>>& TextFields();
};
