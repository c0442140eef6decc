#pragma once
// The one table of the language packs' texts and the labels that show them: each text and each
// label is named here once, and both the pack (LangSO: its fields, read from src/content/lang/*.json
// by these names) and the controller (LangController: its labels, written by Translate in this
// order) are made from it.
//
// STACKFALL_LANG_TEXTS(PACK, TEXT, VERSION, ALSO, FLAG) calls, in order:
//   PACK(text)             a pack text that no label shows (the pack's name, the notices' sentences)
//   TEXT(label, text)      a pack text and the label that shows it
//   VERSION(label, text)   a pack text and the label that shows it followed by the game's version
//   ALSO(label, text)      a label that shows a text listed before it
//   FLAG(image)            the pack's flag, set on the image at this step of Translate
// A pack's file names its texts as they stand here (a text it lacks is warned of and shown in English).
#define STACKFALL_LANG_TEXTS(PACK, TEXT, VERSION, ALSO, FLAG)                                                    \
    PACK(packName)                                                                                               \
    TEXT(text_panelMainMenu_buttonContinue, str_panelMainMenu_buttonContinue)                                    \
    TEXT(text_panelMainMenu_buttonLoadGame, str_panelMainMenu_buttonLoadGame)                                    \
    TEXT(text_panelMainMenu_buttonNewGame, str_panelMainMenu_buttonNewGame)                                      \
    TEXT(text_panelMainMenu_buttonOptions, str_panelMainMenu_buttonOptions)                                      \
    TEXT(text_panelMainMenu_buttonAbout, str_panelMainMenu_buttonAbout)                                          \
    TEXT(text_panelMainMenu_buttonExit, str_panelMainMenu_buttonExit)                                            \
    TEXT(text_panelMainMenu_bestResult, str_panelMainMenu_bestResult)                                            \
    VERSION(text_panelMainMenu_versionInfo, str_panelMainMenu_version)                                           \
    ALSO(text_panelOptions_options, str_panelMainMenu_buttonOptions)                                             \
    TEXT(text_panelOptions_buttonAudio, str_panelOptions_buttonAudio)                                            \
    TEXT(text_panelOptions_buttonLanguage, str_panelOptions_buttonLanguage)                                      \
    TEXT(text_panelOptions_buttonControl, str_panelOptions_buttonControl)                                        \
    TEXT(text_panelOptions_buttonBack, str_panelOptions_buttonBack)                                              \
    ALSO(text_panelOptions_panelAudio_audio, str_panelOptions_buttonAudio)                                       \
    TEXT(text_panelOptions_panelAudio_music, str_panelOptions_panelAudio_music)                                  \
    TEXT(text_panelOptions_panelAudio_sound, str_panelOptions_panelAudio_sound)                                  \
    TEXT(text_panelOptions_panelAudio_vibration, str_panelOptions_panelAudio_vibration)                          \
    TEXT(text_panelOptions_panelAudio_soundtrack, str_panelOptions_panelAudio_soundtrack)                        \
    TEXT(text_panelOptions_panelLanguage_language, str_panelOptions_panelLanguage_language)                      \
    FLAG(image_flagIcon)                                                                                         \
    TEXT(text_panelOptions_panelControl_control, str_panelOptions_panelControl_control)                          \
    TEXT(text_panelOptions_panelControl_fixedJoystick, str_panelOptions_panelControl_fixedJoystick)              \
    TEXT(text_panelOptions_panelControl_floatedJoystick, str_panelOptions_panelControl_floatedJoystick)          \
    TEXT(text_panelOptions_panelControl_dynamicJoystick, str_panelOptions_panelControl_dynamicJoystick)          \
    TEXT(text_panelAbout_about, str_panelAbout_about)                                                            \
    TEXT(text_panelAbout_createdByTarvik, str_panelAbout_createdByTarvik)                                        \
    TEXT(text_panelAbout_gameDescription, str_panelAbout_gameDescription)                                        \
    TEXT(text_panelAbout_buttonPrivacyPolicy, str_panelAbout_buttonPrivacyPolicy)                                \
    TEXT(text_panelAbout_buttonRateTheGame, str_panelAbout_buttonRateTheGame)                                    \
    TEXT(text_panelAbout_buttonShareTheGame, str_panelAbout_buttonShareTheGame)                                  \
    TEXT(text_panelAbout_buttonBack, str_panelAbout_buttonBack)                                                  \
    TEXT(text_panelExitGame_ExitQuestion, str_panelExitGame_ExitQuestion)                                        \
    TEXT(text_panelExitGame_buttonYes, str_panelExitGame_buttonYes)                                              \
    TEXT(text_panelExitGame_buttonNo, str_panelExitGame_buttonNo)                                                \
    TEXT(text_panelGameOver_tapAnywhere, str_panelGameOver_tapAnywhere)                                          \
    TEXT(text_panelGameOver_GameOver, str_panelGameOver_GameOver)                                                \
    PACK(str_notice_linkCopied)                                                                                  \
    PACK(str_notice_linkNotOpened)                                                                               \
    PACK(str_notice_settingsDamaged)                                                                             \
    PACK(str_notice_settingsNotKept)                                                                             \
    PACK(str_notice_settingsNotSaved)                                                                            \
    PACK(str_notice_settingsInUse)                                                                               \
    PACK(str_notice_linkRefused)

// For a callback that leaves a kind of entry out.
#define STACKFALL_LANG_NONE(...)
