#pragma once
// The about screen: the privacy policy, the rating in the store, sharing the game through the
// share sheet, the maker's web site, and the way back to the main menu. The links make no sound.
#include <string>

#include "platform/scene/Component.h"

class GameManager;

class About : public platform::Component {
public:
    std::string_view TypeName() const override { return "About"; }
    void Awake() override;
    void Reflect(platform::Reflection& reflection) override;

    // Opens the privacy-policy page.
    void Button_PrivacyPolicy();
    // Opens the store app's page of this game: "market://details?id=" and the application id.
    void Button_RateTheGame();
    // Offers the game's store link through the share sheet, in a chooser titled "Share".
    void Button_ShareTheGame();
    // Opens the maker's web site.
    void Button_MySite();
    // Clicks; back to the main menu when the about panel is up.
    void Button_Back();

    // The store's web address of this game's page: the share text.
    std::string ShareText() const;

    GameManager* gameManager = nullptr;
    // Set in the scene.
    std::string str_urlPrivacyPolicy;
    std::string str_urlMySite;
    std::string str_storeWebHost;  // the host of the store's web pages ("play.example.com")
};
