/*
 * Starts the advertising service and asks for a banner, keeping the current view in bannerView so
 * that a later RequestBanner can replace it.
 */
#include "ui/AdMob_Banner.h"

#include "platform/Engine.h"
#include "platform/scene/Reflection.h"

void AdMob_Banner::Start() {
    GetEngine().Ads().Initialize([] {});
    RequestBanner();
}

void AdMob_Banner::RequestBanner() {
    platform::AdvertisingSdk& ads = GetEngine().Ads();
    // bannerView is the one handle kept to the old view, so the view is destroyed before the
    // handle is overwritten below.
    if (!bannerView.IsEmpty()) ads.DestroyBannerView(bannerView);
    const platform::AdSize adaptiveSize =
        ads.AdaptiveBannerSize(platform::AdvertisingSdk::kFullWidth, platform::AdOrientation::Portrait);
    bannerView = ads.CreateBannerView(str_adUnitId, adaptiveSize, platform::AdPosition::Top);
    const platform::AdRequest request = ads.BuildRequest();
    ads.LoadAd(bannerView, request);
}

void AdMob_Banner::Reflect(platform::Reflection& r) {
    r.Field("str_adUnitId", str_adUnitId);
    r.Field("bannerView", bannerView.id);
    r.Operation("RequestBanner", [this] { RequestBanner(); });
}
