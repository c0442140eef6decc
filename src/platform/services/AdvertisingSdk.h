#pragma once
// The mobile advertising service: the six operations a banner takes. The game asks for one banner
// at the top of the screen and does nothing else with advertising (ui/AdMob_Banner.cpp).
//
// Our implementation is the house banner (platform/ui/HouseAds.h): our own creative, configured in
// the program, drawn over the scene; it never touches the network and never tracks.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform {

struct AdSize {
    int width = 0;   // canvas pixels
    int height = 0;
};

enum class AdOrientation { Portrait, Landscape };
enum class AdPosition { Top, Bottom };

// What a banner is asked to show: no keywords and no extras make the default request.
struct AdRequest {
    std::vector<std::string> keywords;
    std::map<std::string, std::string> extras;
};

// A banner view made by the service; the empty one (id 0) is none.
struct BannerView {
    int id = 0;
    bool IsEmpty() const { return id == 0; }
};

class AdvertisingSdk {
public:
    // For AdaptiveBannerSize: the whole width of the screen.
    static constexpr int kFullWidth = -1;

    virtual ~AdvertisingSdk() = default;

    // Starts the service; `onInitialized` is called once it is ready, later, on the main thread.
    // Nothing has to wait for it.
    virtual void Initialize(std::function<void()> onInitialized) = 0;
    // The banner disappears; the view is no longer anything.
    virtual void DestroyBannerView(BannerView view) = 0;
    // A banner size as wide as `width` (or the screen, kFullWidth), its height chosen by the service.
    virtual AdSize AdaptiveBannerSize(int width, AdOrientation orientation) = 0;
    // A banner view for the ad unit, of that size, at that edge of the screen; shown once it has an ad.
    virtual BannerView CreateBannerView(const std::string& adUnitId, AdSize size, AdPosition position) = 0;
    virtual AdRequest BuildRequest() = 0;
    // The service fetches an ad for the view and shows it by itself.
    virtual void LoadAd(BannerView view, const AdRequest& request) = 0;
};

}  // namespace platform
