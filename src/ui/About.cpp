/*
 * Answers the buttons of the about screen. The links go out through the system's URL opener,
 * sharing builds an Android intent through the bridge, and going back works through the
 * controller's panels. Only the way back uses the controller, which Awake must have found by then;
 * the addresses are filled in from outside through Reflect.
 */
#include "ui/About.h"

#include "core/GameManager.h"
#include "flow/PanelSwitch.h"
#include "platform/services/AndroidBridge.h"
#include "platform/Engine.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/Scene.h"
#include "ui/SoundPlayer.h"

// The pointer stays null when there is no "World" object or it has no GameManager; Button_Back
// relies on it being set.
void About::Awake() {
    platform::SceneObject* world = GetObject().GetScene().Find("World");
    gameManager = world != nullptr ? world->GetComponent<GameManager>() : nullptr;
}

void About::Button_PrivacyPolicy() { GetEngine().Os().OpenUrl(str_urlPrivacyPolicy); }

void About::Button_RateTheGame() {
    // The market scheme is handled by a store app, not a browser. The id is read at run time, so a
    // build with another application id asks for its own page.
    std::string url = "market://details?id=";
    url += GetEngine().Os().ApplicationId();
    GetEngine().Os().OpenUrl(url);
}

// Unlike the rating link, this is a web address, so whoever receives it can open it in a browser.
std::string About::ShareText() const {
    std::string text = "https://";
    text += str_storeWebHost;
    text += "/store/apps/details?id=";
    text += GetEngine().Os().ApplicationId();
    return text;
}

void About::Button_ShareTheGame() {
    platform::AndroidBridge& bridge = GetEngine().Bridge();
    // 1, 2: the intent class, and the player class whose static field holds the running activity.
    const platform::BridgeRef intentClass = bridge.FindClass("android.content.Intent");
    const platform::BridgeRef playerClass = bridge.FindClass(platform::kPlayerClass);
    // 3: a new intent, with no constructor arguments.
    const platform::BridgeRef intentObject = bridge.NewObject(intentClass, {});
    // 4, 5, 6: a send intent of plain text carrying the share text.
    bridge.Call(intentObject, "setAction", {bridge.GetStatic(intentClass, "ACTION_SEND")});
    // The action, text and type may be set in any order, but all before createChooser wraps the
    // intent.
    bridge.Call(intentObject, "putExtra", {bridge.GetStatic(intentClass, "EXTRA_TEXT"), ShareText()});
    bridge.Call(intentObject, "setType", {"text/plain"});
    // 7: the running activity.
    const platform::BridgeValue currentActivity = bridge.GetStatic(playerClass, "currentActivity");
    // 8: the chooser, titled "Share" in every language.
    const platform::BridgeValue chooser = bridge.CallStatic(intentClass, "createChooser", {intentObject, "Share"});
    // 9: the activity starts it.
    bridge.Call(currentActivity.Object(), "startActivity", {chooser});
}

void About::Button_MySite() { GetEngine().Os().OpenUrl(str_urlMySite); }

// The click sounds before the check, so it is heard even when the panel is not up and nothing else
// happens.
void About::Button_Back() {
    gameManager->script_soundPlayer->Sound();
    if (!flow::IsShown(gameManager->GO_panelAbout)) return;
    flow::BackToMainMenu(*gameManager, gameManager->GO_panelAbout);
}

// The operations capture `this`, so they may be run only while the component exists.
void About::Reflect(platform::Reflection& r) {
    r.Field("str_urlPrivacyPolicy", str_urlPrivacyPolicy);
    r.Field("str_urlMySite", str_urlMySite);
    r.Field("str_storeWebHost", str_storeWebHost);
    r.Operation("Button_PrivacyPolicy", [this] { Button_PrivacyPolicy(); });
    r.Operation("Button_RateTheGame", [this] { Button_RateTheGame(); });
    r.Operation("Button_ShareTheGame", [this] { Button_ShareTheGame(); });
    r.Operation("Button_MySite", [this] { Button_MySite(); });
    r.Operation("Button_Back", [this] { Button_Back(); });
}
