// The banner: requested once when the scene starts, right after the service is started and
// without waiting for its answer; a later request destroys the banner there first.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "core/Global.h"
#include "platform/services/AdvertisingSdk.h"
#include "support/SharedContent.h"
#include "ui/AdMob_Banner.h"

namespace {

// An advertising service that writes down what it is asked and never answers the start.
class ScriptedAds : public platform::AdvertisingSdk {
public:
    // The callback is kept, not called, so a banner that waited for the answer would never be
    // requested.
    void Initialize(std::function<void()> onInitialized) override {
        calls.push_back("Initialize");
        pendingAnswer = std::move(onInitialized);
    }
    void DestroyBannerView(platform::BannerView view) override { calls.push_back("Destroy " + std::to_string(view.id)); }
    // The size is fixed whatever width is asked, so "1080x150" in the Create entry shows that the
    // answer was passed on.
    platform::AdSize AdaptiveBannerSize(int width, platform::AdOrientation orientation) override {
        calls.push_back("Size " + std::to_string(width) +
                        (orientation == platform::AdOrientation::Portrait ? " portrait" : " landscape"));
        return {1080, 150};
    }
    platform::BannerView CreateBannerView(const std::string& adUnitId, platform::AdSize size,
                                          platform::AdPosition position) override {
        std::string call = "Create ";
        call += adUnitId;
        call += ' ';
        call += std::to_string(size.width) + "x" + std::to_string(size.height);
        call += position == platform::AdPosition::Top ? " top" : " bottom";
        calls.push_back(call);
        // Ids count up from 1, which lets Destroy and Load entries tell the first banner from its
        // replacement.
        return platform::BannerView{++made};
    }
    platform::AdRequest BuildRequest() override {
        calls.push_back("Request");
        platform::AdRequest request;
        request.keywords.push_back("from-the-service");  // so the test sees which request is loaded
        return request;
    }
    void LoadAd(platform::BannerView view, const platform::AdRequest& request) override {
        // The keyword is appended only if there is one, so "Load 1 from-the-service" proves that
        // the request built by the service is the one loaded.
        calls.push_back("Load " + std::to_string(view.id) + (request.keywords.empty() ? "" : " " + request.keywords[0]));
    }

    std::vector<std::string> calls;
    std::function<void()> pendingAnswer;
    int made = 0;
};

class Banner : public testing::Test {
protected:
    void SetUp() override {
        platform::EngineServices services;
        services.ads = &ads;
        // Building the session already starts the scene: the tests find the banner's calls
        // recorded before they run a frame.
        session = std::make_unique<GameSession>(services, 1, SharedGameContent());
    }
    AdMob_Banner& Component() {
        AdMob_Banner* found = nullptr;
        // Walks the scene's components and keeps the first match, so no test depends on the name
        // of the object that holds the banner.
        session->GetEngine().GetScene().ForEachComponent([&found](platform::Component& component) {
            if (found == nullptr) found = dynamic_cast<AdMob_Banner*>(&component);
        });
        EXPECT_NE(found, nullptr);
        return *found;
    }

    // Declared before the session, which is given its address: members are destroyed in reverse
    // order, so the service outlives the session.
    ScriptedAds ads;
    std::unique_ptr<GameSession> session;
};

const std::string kUnit = "house-pub-0000000000000000/0000000001";

TEST_F(Banner, IsRequestedOnceWhenTheSceneStartsWithoutWaitingForTheService) {
    // One comparison of the full list fixes the order as well as the content. The load is there
    // although the start has not been answered.
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"Initialize", "Size -1 portrait", "Create " + kUnit + " 1080x150 top",
                                                   "Request", "Load 1 from-the-service"}));
    ASSERT_TRUE(ads.pendingAnswer) << "a completion callback is given";
    ads.pendingAnswer();  // it does nothing
    // Sixty frames of 1/30 s are two seconds of game time, after both the request and the late
    // answer, and the list must still hold its five entries.
    for (int i = 0; i < 60; ++i) session->GetEngine().RunFrame(1.0f / 30.0f);
    EXPECT_EQ(ads.calls.size(), 5u) << "nothing more is asked: no refresh, no hiding";
    EXPECT_EQ(Component().bannerView.id, 1);
    EXPECT_EQ(Component().str_adUnitId, kUnit);
}

TEST_F(Banner, ALaterRequestDestroysTheBannerThereFirst) {
    // Drops the five calls of the scene's start, so the list begins with the second request.
    ads.calls.clear();
    Component().RequestBanner();
    // "Destroy 1" has to come before the new banner is created, and the new one is then loaded
    // under id 2.
    EXPECT_EQ(ads.calls, (std::vector<std::string>{"Destroy 1", "Size -1 portrait", "Create " + kUnit + " 1080x150 top",
                                                   "Request", "Load 2 from-the-service"}));
    EXPECT_EQ(Component().bannerView.id, 2);
}

TEST(BannerAlone, WithNoBannerYetNothingIsDestroyed) {
    ScriptedAds ads;
    platform::EngineServices services;
    services.ads = &ads;
    // A bare engine without the game's scene, so the component has made no request before the one
    // below.
    platform::Engine engine(services, 1);
    platform::SceneObject& object = engine.GetScene().CreateCanvasObject("Canvas");
    AdMob_Banner& banner = object.AddComponent<AdMob_Banner>();
    // Set by hand, since this component is added directly and not by the game's scene.
    banner.str_adUnitId = "unit";
    banner.RequestBanner();
    // The first entry is the size question, so no Destroy came ahead of it.
    EXPECT_EQ(ads.calls.front(), "Size -1 portrait");
    EXPECT_EQ(banner.bannerView.id, 1);
}

}  // namespace
