#pragma once
// The banner across the top of the screen for the whole run: asked of the advertising service
// once, when the scene starts. The game handles no advertising events and never hides, refreshes
// or removes the banner; with no ad (no network, no creative) the strip simply stays empty.
#include <string>

#include "platform/services/AdvertisingSdk.h"
#include "platform/scene/Component.h"

class AdMob_Banner : public platform::Component {
public:
    std::string_view TypeName() const override { return "AdMob_Banner"; }
    // Starts the service (its answer is not waited for) and requests the banner at once.
    void Start() override;
    void Reflect(platform::Reflection& reflection) override;

    // A new banner, full width at the top of the screen, with an ad loaded into it; the banner
    // there before is destroyed first.
    void RequestBanner();

    // Set in the scene: the ad unit issued for this game.
    std::string str_adUnitId;
    platform::BannerView bannerView;  // empty until the first request
};
