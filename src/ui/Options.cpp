/*
 * Loads the stored settings, applies them, and writes them back as the player changes them. Start
 * reads the audio switches into Global and the checkmarks, then sends the stored control scheme
 * through ChangeToggleControl, the same path a later choice takes. Music changes are passed on to
 * MusicPlayer and language changes to LangController. The Button methods move between the list of
 * buttons and its three pages. Awake must have found the GameManager on the World object first, as
 * the handlers work through it.
 */
#include "ui/Options.h"

#include "core/GameManager.h"
#include "core/Global.h"
#include "flow/PanelSwitch.h"
#include "flow/PreferenceKeys.h"
#include "platform/Engine.h"
#include "platform/scene/Reflection.h"
#include "platform/ui/UiControls.h"
#include "platform/ui/VirtualJoystick.h"
#include "ui/LangController.h"
#include "ui/MusicPlayer.h"
#include "ui/SoundPlayer.h"
#include "ui/Vibration.h"

namespace {

// Schemes 0 to 2 play without a joystick; 3 to 5 each select one of the three joysticks.
constexpr int kFirstJoystickScheme = 3;
constexpr int kSchemeCount = 6;

void SetLabel(platform::TextLabel* label, const std::string& text) {
    if (label != nullptr) label->SetText(text);
}

void SetChecked(platform::Image* checkmark, bool on) {
    if (checkmark != nullptr) checkmark->SetEnabled(on);
}

}  // namespace

// (Assigned from a string, not a literal: GCC 12 at -O3 warns falsely about a literal's copy.)
const std::string& Options::NoTrackTitle() {
    static const std::string title = "-";
    return title;
}

const std::vector<std::string>& Options::LanguageCodes() {
    // The position of a code is also its index in LangController::languages and in
    // tougle_languages, so the three orders must agree: "DE" is 3, and languages[3] and
    // tougle_languages[3] belong to it. A new code needs its pack and its toggle at the same
    // place.
    static const std::vector<std::string> codes = {"EN", "FR", "IT", "DE", "ES", "PT", "TR", "UA", "RU"};
    return codes;
}

// Keeps a stored number usable as a scheme: 5 stays 5, while 6 or -1 becomes 0.
int Options::LoadableControl(int stored) { return stored >= 0 && stored < kSchemeCount ? stored : 0; }

void Options::Awake() {
    platform::SceneObject* world = GetObject().GetScene().Find("World");
    gameManager = world != nullptr ? world->GetComponent<GameManager>() : nullptr;
}

void Options::Start() {
    SetAudio();
    // Makes the next ChangeToggleControl silent, so that applying the stored scheme does not
    // click. That call clears the flag, and later ones are heard.
    isStart = true;
    ChangeToggleControl(LoadableControl(GetEngine().Preferences().GetInt(pref::kControl)));
}

void Options::Click() { gameManager->script_soundPlayer->Sound(); }

void Options::SetAudio() {
    const platform::PreferenceStore& store = GetEngine().Preferences();
    // Only a stored 1 counts as on; with other values the switch is off. The same holds for music
    // and vibration.
    Global::isSound = store.GetInt(pref::kIsSound) == 1;
    SetChecked(image_checkmarkSound, Global::isSound);
    Global::isMusic = store.GetInt(pref::kIsMusic) == 1;
    SetChecked(image_checkmarkMusic, Global::isMusic);
    SetChecked(image_checkmarkVibration, store.GetInt(pref::kIsVibration) == 1);
    // With music on, the title is left to MusicPlayer::UpdateMusic, which writes it when a track
    // starts.
    if (!Global::isMusic) {
        str_soundtrackName = NoTrackTitle();
        SetLabel(text_soundtrackName, str_soundtrackName);
    }
}

// Switching sound on is heard; switching it off is silent (the click comes after the switch).
void Options::ChangeToggleSound() {
    Global::isSound = !Global::isSound;
    SetChecked(image_checkmarkSound, Global::isSound);
    GetEngine().Preferences().SetInt(pref::kIsSound, Global::isSound ? 1 : 0);
    Click();
}

void Options::ChangeToggleMusic() {
    Global::isMusic = !Global::isMusic;
    platform::PreferenceStore& store = GetEngine().Preferences();
    if (!Global::isMusic) {
        store.SetInt(pref::kIsMusic, 0);
        SetChecked(image_checkmarkMusic, false);
        // Global::isMusic is already false here, so UpdateMusic cannot start a new track once this
        // one has stopped.
        gameManager->script_musicPlayer->StopPlaying();
    } else {
        store.SetInt(pref::kIsMusic, 1);
        SetChecked(image_checkmarkMusic, true);
        // Shows the name held so far; the new title follows when UpdateMusic next starts a track.
        SetLabel(text_soundtrackName, str_soundtrackName);
    }
    Click();
}

// Shown only where the system can vibrate (elsewhere there is no switch to change). Switching it on
// is felt at once, a short pulse.
void Options::ChangeToggleVibration() {
    if (!GetEngine().Os().CanVibrate()) return;
    platform::PreferenceStore& store = GetEngine().Preferences();
    // Anything but 1 counts as off, as in SetAudio, so the first change from such a value switches
    // vibration on.
    const bool on = store.GetInt(pref::kIsVibration) != 1;
    store.SetInt(pref::kIsVibration, on ? 1 : 0);
    SetChecked(image_checkmarkVibration, on);
    if (on) vibration::Play(GetEngine(), vibration::ForRowsCleared(1));
    Click();
}

void Options::ChangeTougleLanguage(const std::string& langCode) {
    // The code is stored as given, without a check. One that is not in LanguageCodes is shown as
    // English, and SetLanguage picks the first toggle for it.
    GetEngine().Preferences().SetString(pref::kLanguage, langCode);
    gameManager->script_langController->Translate(langCode);
    Click();
}

void Options::ChangeToggleControl(int numberControl) {
    if (isStart) {
        isStart = false;
    } else {
        Click();
    }
    // The first pass sets the toggles and stores the choice. A toggle list shorter than the
    // schemes is allowed, and a number that matches no scheme is not stored. At Start this also
    // writes back a corrected value: a stored 7 arrives as 0 and is saved as 0.
    const std::vector<platform::SceneObject*>& schemes = gameManager->GO_panelOptions_Controls_controlPanelButtons;
    for (std::size_t i = 0; i < schemes.size(); ++i) {
        platform::Toggle* toggle = i < toggle_controls.size() ? toggle_controls[i] : nullptr;
        if (static_cast<int>(i) == numberControl) {
            if (toggle != nullptr) toggle->SetIsOn(true);
            GetEngine().Preferences().SetInt(pref::kControl, numberControl);
        } else if (toggle != nullptr) {
            toggle->SetIsOn(false);
        }
    }
    // Guards the lookup in joysticks below. A number outside 0 to 5 leaves the shown scheme and
    // the joystick setting as they were.
    if (numberControl < 0 || numberControl >= kSchemeCount) return;
    for (std::size_t i = 0; i < schemes.size(); ++i) {
        if (schemes[i] != nullptr) schemes[i]->SetShown(static_cast<int>(i) == numberControl);
    }
    if (numberControl < kFirstJoystickScheme) {
        // gameManager->joystick keeps its earlier value, so Global::isJoystick is what tells
        // whether a joystick scheme is chosen.
        Global::isJoystick = false;
        return;
    }
    Global::isJoystick = true;
    platform::VirtualJoystick* const joysticks[] = {fixedJoystick, floatingJoystick, dynamicJoystick};
    // The order of the array is the order of the schemes: 3 gives fixedJoystick, 4 gives
    // joysticks[1], the floating one, and 5 the dynamic one.
    gameManager->joystick = joysticks[numberControl - kFirstJoystickScheme];
}

void Options::SetLanguage() {
    const std::string stored = GetEngine().Preferences().GetString(pref::kLanguage);
    // Stays 0, English, when the stored code is not in the list, the same answer as
    // LangController::PackIndex, so the toggle agrees with the texts.
    std::size_t index = 0;
    const std::vector<std::string>& codes = LanguageCodes();
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (codes[i] == stored) index = i;
    }
    if (index < tougle_languages.size() && tougle_languages[index] != nullptr) tougle_languages[index]->SetIsOn(true);
}

void Options::SetSoundtackName(const std::string& /*str_name*/) { SetLabel(text_soundtrackName, str_soundtrackName); }

void Options::Button_Audio() {
    Click();
    // The list is hidden whenever a page is opened, here and in the two methods below; Button_Back
    // relies on this to tell the list from a page.
    flow::Hide(gameManager->GO_panelOptions_Buttons);
    flow::Show(gameManager->GO_panelOptions_Audio);
    SetLabel(text_soundtrack, str_soundtrack);
}

void Options::Button_Language() {
    Click();
    flow::Hide(gameManager->GO_panelOptions_Buttons);
    flow::Show(gameManager->GO_panelOptions_Language);
    SetLanguage();
}

void Options::Button_Controls() {
    Click();
    flow::Hide(gameManager->GO_panelOptions_Buttons);
    flow::Show(gameManager->GO_panelOptions_Controls);
}

void Options::Button_Back() {
    GameManager& gm = *gameManager;
    Click();
    // Back goes up one level at a time: from the list it leaves for the main menu, from a page it
    // returns to the list. From the audio page it therefore takes two presses to reach the main
    // menu.
    if (flow::IsShown(gm.GO_panelOptions_Buttons)) {
        flow::BackToMainMenu(gm, gm.GO_panelOptions);
        return;
    }
    for (platform::SceneObject* page : {gm.GO_panelOptions_Audio, gm.GO_panelOptions_Language, gm.GO_panelOptions_Controls}) {
        if (flow::IsShown(page)) {
            flow::Hide(page);
            flow::Show(gm.GO_panelOptions_Buttons);
            return;
        }
    }
}

void Options::Reflect(platform::Reflection& r) {
    r.Field("isStart", isStart);
    r.Field("str_soundtrack", str_soundtrack);
    r.Field("str_soundtrackName", str_soundtrackName);
    r.Operation("SetAudio", [this] { SetAudio(); });
    r.Operation("ChangeToggleSound", [this] { ChangeToggleSound(); });
    r.Operation("ChangeToggleMusic", [this] { ChangeToggleMusic(); });
    r.Operation("ChangeToggleVibration", [this] { ChangeToggleVibration(); });
    r.OperationText("ChangeTougleLanguage", [this](const std::string& code) { ChangeTougleLanguage(code); });
    // The bounds passed are 0 to 5, the schemes that ChangeToggleControl carries through to the
    // end.
    r.OperationIntIn("ChangeToggleControl", [this](int scheme) { ChangeToggleControl(scheme); },
                     {0, kSchemeCount - 1, "a control scheme"});
    r.Operation("SetLanguage", [this] { SetLanguage(); });
    r.Operation("Button_Audio", [this] { Button_Audio(); });
    r.Operation("Button_Language", [this] { Button_Language(); });
    r.Operation("Button_Controls", [this] { Button_Controls(); });
    r.Operation("Button_Back", [this] { Button_Back(); });
    r.Image("image_checkmarkMusic", image_checkmarkMusic);
    r.Image("image_checkmarkSound", image_checkmarkSound);
    r.Image("image_checkmarkVibration", image_checkmarkVibration);
    r.Label("text_soundtrack", text_soundtrack);
    r.Label("text_soundtrackName", text_soundtrackName);
    r.Toggles("tougle_languages", tougle_languages);
    r.Toggles("toggle_controls", toggle_controls);
}
