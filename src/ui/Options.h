#pragma once
// The options screen: music and sound effects on and off (with the title of the track playing),
// vibration on and off where the system can vibrate, the language, and the control scheme (on-screen buttons in three layouts, or one of three
// on-screen joysticks). Every choice takes effect at once and is stored; the stored audio and
// control settings are applied when the scene starts.
#include <string>
#include <vector>

#include "platform/scene/Component.h"

namespace platform {
class Image;
class TextLabel;
class Toggle;
class ToggleGroup;
class VirtualJoystick;
}  // namespace platform

class GameManager;

class Options : public platform::Component {
public:
    std::string_view TypeName() const override { return "Options"; }
    void Awake() override;
    void Start() override;
    void Reflect(platform::Reflection& reflection) override;

    void SetAudio();
    void ChangeToggleSound();
    void ChangeToggleMusic();
    void ChangeToggleVibration();
    void ChangeTougleLanguage(const std::string& langCode);
    void ChangeToggleControl(int numberControl);
    void SetLanguage();
    void SetSoundtackName(const std::string& str_name);
    void Button_Audio();
    void Button_Language();
    void Button_Controls();
    // From a page back to the button list; from the button list back to the main menu.
    void Button_Back();

    // The title shown while no track plays: "-".
    static const std::string& NoTrackTitle();
    // The stored control scheme as the start applies it: one outside 0..5 (a damaged or foreign
    // store) is the default scheme 0, not every layout and a joystick at once.
    static int LoadableControl(int stored);
    // The language codes in the order of the language toggles.
    static const std::vector<std::string>& LanguageCodes();

    GameManager* gameManager = nullptr;
    bool isStart = false;
    // Set in the scene.
    platform::Image* image_checkmarkMusic = nullptr;
    platform::Image* image_checkmarkSound = nullptr;
    platform::Image* image_checkmarkVibration = nullptr;  // none where the system cannot vibrate
    std::string str_soundtrack;
    platform::TextLabel* text_soundtrack = nullptr;
    std::string str_soundtrackName = "-";
    platform::TextLabel* text_soundtrackName = nullptr;
    platform::ToggleGroup* toggleGroup_languages = nullptr;
    std::vector<platform::Toggle*> tougle_languages;  // EN, FR, IT, DE, ES, PT, TR, UA, RU
    std::vector<platform::Toggle*> toggle_controls;   // schemes 0..5
    platform::VirtualJoystick* fixedJoystick = nullptr;
    platform::VirtualJoystick* floatingJoystick = nullptr;
    platform::VirtualJoystick* dynamicJoystick = nullptr;

private:
    void Click();
};
