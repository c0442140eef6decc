#pragma once
// The house banner: our advertising service (AdvertisingSdk). A banner shows our own creative (a
// picture of the sprite atlas) and a tap on it opens the creative's link; both are configured in
// the program for an ad unit (SetCreative). It never touches the network and never tracks
// anyone. A banner whose ad unit has no creative, or a creative without a picture or a link,
// stays empty, as a banner that got no ad does.
//
// Banners are drawn over the scene (an Overlay of the engine) at the top or the bottom edge of
// the canvas, centred, with a pressed look while a finger is on one; a tap (down and up on the
// same banner) opens its link through the OS services. Every call made of the service is written
// down, for `print state` and the tests.
#include <map>
#include <string>
#include <vector>

#include "platform/services/AdvertisingSdk.h"
#include "platform/Math.h"
#include "platform/ui/Overlay.h"
#include "platform/draw/SpriteAtlas.h"

namespace platform {

class EngineHost;

struct HouseCreative {
    SpriteId image = kNoSprite;
    std::string link;
};

// One call made of the service: its name, its arguments and its result, as texts.
struct AdCall {
    std::string op;
    std::vector<std::string> args;
    std::string result;  // empty when the operation returns nothing
};

class HouseAds : public AdvertisingSdk, public Overlay, private PointerTarget {
public:
    // A portrait banner is at most this tall for its width (the canvas's 1080 x 160 strip) ...
    static constexpr float kPortraitAspect = 6.75f;
    static constexpr float kLandscapeAspect = 12.0f;

    explicit HouseAds(EngineHost& engine) : engine_(engine) {}

    void SetCreative(const std::string& adUnitId, HouseCreative creative);
    // ... and never taller than this (canvas pixels).
    void SetMaxBannerHeight(int height) { maxBannerHeight_ = height; }

    void Initialize(std::function<void()> onInitialized) override;
    void DestroyBannerView(BannerView view) override;
    AdSize AdaptiveBannerSize(int width, AdOrientation orientation) override;
    BannerView CreateBannerView(const std::string& adUnitId, AdSize size, AdPosition position) override;
    AdRequest BuildRequest() override;
    void LoadAd(BannerView view, const AdRequest& request) override;

    struct Banner {
        int id = 0;
        std::string adUnitId;
        Rect place;  // canvas pixels
        bool atBottom = false;  // at the canvas's foot, which moves with its height
        bool loaded = false;
        HouseCreative creative;  // what it shows, once loaded
    };
    // The banner views that exist, in the order made.
    const std::vector<Banner>& Banners() const { return banners_; }
    const std::vector<AdCall>& Calls() const { return calls_; }

    void AppendDrawItems(DrawList& list) const override;
    PointerTarget* PointerTargetAt(float x, float y) override;
    void CanvasHeightChanged(float delta) override;

private:
    bool AcceptsPointer(float x, float y) const override;
    void PointerDown(int pointer, float x, float y) override;
    void PointerMove(int /*pointer*/, float /*x*/, float /*y*/) override {}
    void PointerUp(int pointer, float x, float y) override;

    const Banner* ShownAt(float x, float y) const;
    Banner* Find(int id);
    void Changed() const;

    EngineHost& engine_;
    int maxBannerHeight_ = 160;
    std::map<std::string, HouseCreative> creatives_;
    std::vector<Banner> banners_;
    std::vector<AdCall> calls_;
    std::map<int, int> pressedBy_;  // pointer -> the banner it came down on
    int nextId_ = 1;
};

}  // namespace platform
