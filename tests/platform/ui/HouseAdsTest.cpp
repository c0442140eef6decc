// The house banner: its sizes, where its banners stand, the creative shown only where one is
// configured, the banner over the scene, and a tap on it opening its link.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/draw/DrawList.h"
#include "platform/Engine.h"
#include "platform/ui/HouseAds.h"
#include "platform/ui/UiControls.h"

namespace platform {
namespace {

// The tests recognise the creative in a draw list by this id, so it has to differ from the scene
// button's picture, which is 1, and from kNoSprite.
constexpr SpriteId kCreativeImage = 7;
const std::string kUnit = "house-pub-0000000000000000/0000000001";
const std::string kLink = "https://stackfall.example/more-games";

class HouseBanner : public testing::Test {
protected:
    // No advertising service is put into services_, and that is what makes the engine fall back to
    // its own house banner. Setting one here would leave OwnHouseAds() without the role these
    // tests check. The os pointer has to be in place before the Engine is built, because the
    // services are handed over in its constructor.
    HouseBanner() {
        services_.os = &os_;
        engine_ = std::make_unique<Engine>(services_, 1);
        engine_->Start();
    }
    // Asks the current engine on each call instead of keeping a reference, since one test replaces
    // engine_ while it runs.
    HouseAds& Ads() { return *engine_->OwnHouseAds(); }
    // Goes the way a game does: ask for a size, create a view of that size, then load it. With the
    // default limits this gives a strip of 1080 x 160 at the top, so y from 0 to 160. A creative
    // has to be set before this call for the banner to come up loaded. The size is worked out as
    // an argument, so its call is written down before the creation.
    BannerView Request(const std::string& unit = kUnit) {
        const BannerView view = Ads().CreateBannerView(
            unit, Ads().AdaptiveBannerSize(AdvertisingSdk::kFullWidth, AdOrientation::Portrait), AdPosition::Top);
        Ads().LoadAd(view, Ads().BuildRequest());
        return view;
    }
    std::vector<DrawItem> Drawn() {
        DrawList list;
        BuildDrawList(*engine_, list);
        return list;
    }
    // Down and up go into separate frames, so the pressed state exists for a whole frame before
    // the lift is handled.
    void Tap(float downX, float downY, float upX, float upY) {
        engine_->QueuePointer({1, PointerPhase::Down, downX, downY});
        engine_->RunFrame(0.03f);
        engine_->QueuePointer({1, PointerPhase::Up, upX, upY});
        engine_->RunFrame(0.03f);
    }

    // Declared before engine_, which holds its address through services_: members are destroyed in
    // reverse order, so the engine goes first.
    RecordingOsServices os_;
    EngineServices services_;
    std::unique_ptr<Engine> engine_;
};

TEST_F(HouseBanner, IsTheEnginesAdvertisingUnlessTheServicesBringAnother) {
    EXPECT_EQ(&engine_->Ads(), static_cast<AdvertisingSdk*>(engine_->OwnHouseAds()));
    ASSERT_EQ(engine_->Overlays().size(), 1u);
}

TEST_F(HouseBanner, SizesAreAsWideAsAskedWithTheHeightOfTheStrip) {
    struct Case {
        int width;
        AdOrientation orientation;
        int maxHeight;
        AdSize expected;
    };
    // The height follows the width: 540 is half of 1080, so the strip is 80 instead of 160 high.
    // Landscape gives 90 although 160 is allowed. kFullWidth is itself a negative number, -1, so
    // -7 shows that other negative widths yield an empty size and not the full one.
    const Case cases[] = {
        {AdvertisingSdk::kFullWidth, AdOrientation::Portrait, 160, {1080, 160}},
        {540, AdOrientation::Portrait, 160, {540, 80}},
        {AdvertisingSdk::kFullWidth, AdOrientation::Landscape, 160, {1080, 90}},
        {AdvertisingSdk::kFullWidth, AdOrientation::Portrait, 120, {1080, 120}},  // never taller than allowed
        {4000, AdOrientation::Portrait, 160, {1080, 160}},                        // never wider than the screen
        {0, AdOrientation::Portrait, 160, {0, 0}},
        {-7, AdOrientation::Portrait, 160, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // The limit stays in the same HouseAds from case to case, so it is set anew before the
        // size is asked for.
        Ads().SetMaxBannerHeight(c.maxHeight);
        const AdSize size = Ads().AdaptiveBannerSize(c.width, c.orientation);
        EXPECT_EQ(size.width, c.expected.width);
        EXPECT_EQ(size.height, c.expected.height);
    }
}

TEST_F(HouseBanner, BannersStandCentredAtTheirEdge) {
    // The sizes are passed directly here, so the places depend on nothing but the size and the
    // edge.
    const BannerView top = Ads().CreateBannerView(kUnit, {1080, 160}, AdPosition::Top);
    const BannerView bottom = Ads().CreateBannerView(kUnit, {540, 80}, AdPosition::Bottom);
    EXPECT_FALSE(top.IsEmpty());
    EXPECT_NE(top.id, bottom.id);
    ASSERT_EQ(Ads().Banners().size(), 2u);
    const Rect first = Ads().Banners()[0].place;
    const Rect second = Ads().Banners()[1].place;
    EXPECT_EQ((std::vector<float>{first.x, first.y, first.w, first.h}), (std::vector<float>{0, 0, 1080, 160}));
    // Centred means (1080 - 540) / 2 = 270 from the left; at the bottom edge the top of the strip
    // is at 1920 - 80 = 1840.
    EXPECT_EQ((std::vector<float>{second.x, second.y, second.w, second.h}), (std::vector<float>{270, 1840, 540, 80}));
}

TEST_F(HouseBanner, ShowsTheCreativeOnlyWhereOneIsConfigured) {
    struct Case {
        const char* what;
        bool configured;
        HouseCreative creative;
        std::string unit;
        bool shown;
    };
    const Case cases[] = {
        {"our creative", true, {kCreativeImage, kLink}, kUnit, true},
        {"no creative at all", false, {}, kUnit, false},
        {"another unit's creative", true, {kCreativeImage, kLink}, "house-pub-0000000000000000/0000000002", false},
        {"a creative with no picture", true, {kNoSprite, kLink}, kUnit, false},
        {"a creative with no link", true, {kCreativeImage, ""}, kUnit, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new engine per case, because a creative or a banner left by the case before would
        // change the result. It is not started: creating, loading and drawing a banner need no
        // frame here.
        engine_ = std::make_unique<Engine>(services_, 1);
        if (c.configured) Ads().SetCreative(kUnit, c.creative);
        Request(c.unit);
        // The view exists even when there is nothing to show in it; what differs is whether it
        // counts as loaded.
        ASSERT_EQ(Ads().Banners().size(), 1u);
        EXPECT_EQ(Ads().Banners()[0].loaded, c.shown);
        const std::vector<DrawItem> drawn = Drawn();
        // The list may be empty when nothing is shown, so that is checked before back() is read.
        const bool drawsCreative =
            !drawn.empty() && drawn.back().sprite == kCreativeImage && drawn.back().dst.w == 1080.0f;
        EXPECT_EQ(drawsCreative, c.shown);
        // The point (540, 80) is the middle of the strip. A banner without a creative must not
        // take touches there, or it would block the scene with something the player cannot see.
        EXPECT_EQ(engine_->Overlays().front()->PointerTargetAt(540.0f, 80.0f) != nullptr, c.shown);
    }
}

TEST_F(HouseBanner, LiesOverTheSceneAndATapOnItOpensItsLink) {
    Ads().SetCreative(kUnit, {kCreativeImage, kLink});
    // A button of the scene under the banner strip, drawn by the scene.
    SceneObject& under = engine_->GetScene().CreateCanvasObject("Under");
    // Centred at y 200 and 400 high, the button covers y from 0 to 400: the whole strip down to
    // 160 lies over it, and the rest below stays free for the last tap.
    under.SetPosition({540.0f, 200.0f, 0.0f});
    under.SetSize({1080.0f, 400.0f});
    under.AddComponent<Image>().SetSprite(1);
    int sceneClicks = 0;
    under.AddComponent<Button>().OnClick([&sceneClicks] { ++sceneClicks; });
    Request();
    const std::vector<DrawItem> drawn = Drawn();
    ASSERT_GE(drawn.size(), 2u);
    EXPECT_EQ(drawn.back().sprite, kCreativeImage) << "drawn after the scene";

    // The finger moves by 20 and 10 pixels between down and up but stays on the strip, which still
    // counts as a tap.
    Tap(540.0f, 80.0f, 560.0f, 90.0f);
    EXPECT_EQ(os_.openedUrls, std::vector<std::string>{kLink});
    EXPECT_EQ(sceneClicks, 0) << "the banner took the tap";

    Tap(540.0f, 80.0f, 540.0f, 300.0f);  // lifted off the banner: no tap
    EXPECT_EQ(os_.openedUrls.size(), 1u);
    Tap(540.0f, 300.0f, 540.0f, 300.0f);  // below the strip the scene has it
    // Exactly one click: the last tap counted, and the one before it, which began on the banner
    // and ended over the button, gave the scene nothing.
    EXPECT_EQ(sceneClicks, 1);
    EXPECT_EQ(os_.openedUrls.size(), 1u);
}

TEST_F(HouseBanner, LooksPressedWhileAFingerIsOnIt) {
    Ads().SetCreative(kUnit, {kCreativeImage, kLink});
    Request();
    const std::uint64_t before = engine_->GetScene().Revision();
    engine_->QueuePointer({1, PointerPhase::Down, 100.0f, 100.0f});
    engine_->RunFrame(0.03f);
    // A higher revision is what tells that the picture has to be drawn again; without it the
    // pressed look would not reach the screen.
    EXPECT_GT(engine_->GetScene().Revision(), before);
    EXPECT_NE(Drawn().back().tint, Color::White());
    engine_->QueuePointer({1, PointerPhase::Up, 100.0f, 100.0f});
    engine_->RunFrame(0.03f);
    EXPECT_EQ(Drawn().back().tint, Color::White());
}

TEST_F(HouseBanner, ADestroyedBannerIsGoneAndTakesNoTap) {
    Ads().SetCreative(kUnit, {kCreativeImage, kLink});
    const BannerView view = Request();
    engine_->QueuePointer({1, PointerPhase::Down, 540.0f, 80.0f});
    engine_->RunFrame(0.03f);
    // Destroyed between down and up, so the lift arrives for a press whose banner is gone.
    Ads().DestroyBannerView(view);
    engine_->QueuePointer({1, PointerPhase::Up, 540.0f, 80.0f});
    engine_->RunFrame(0.03f);
    EXPECT_TRUE(Ads().Banners().empty());
    EXPECT_TRUE(Drawn().empty());
    EXPECT_TRUE(os_.openedUrls.empty()) << "the finger lifted on a banner that is no more";
    Ads().DestroyBannerView(view);  // twice: nothing more happens
    Ads().DestroyBannerView(BannerView{});
    // Loading through a view already destroyed must not bring the banner back.
    Ads().LoadAd(view, Ads().BuildRequest());
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(HouseBanner, AnswersTheStartAtTheNextFrameAndWritesDownEveryCall) {
    int answers = 0;
    Ads().Initialize([&answers] { ++answers; });
    // The callback is not run inside Initialize, so a caller may still finish its own setup before
    // the answer comes with the next frame.
    EXPECT_EQ(answers, 0) << "nobody waits for it";
    engine_->RunFrame(0.03f);
    EXPECT_EQ(answers, 1);
    Ads().Initialize(nullptr);  // an empty answer is fine too
    engine_->RunFrame(0.03f);

    Request();
    std::vector<std::string> ops;
    for (const AdCall& call : Ads().Calls()) ops.push_back(call.op);
    EXPECT_EQ(ops, (std::vector<std::string>{"Initialize", "Initialize", "AdaptiveBannerSize", "CreateBannerView",
                                             "BuildRequest", "LoadAd"}));
    // The arguments are written down as they were passed: the width appears as -1, while the
    // result holds the resolved 1080x160.
    EXPECT_EQ(Ads().Calls()[2].args, (std::vector<std::string>{"-1", "portrait"}));
    EXPECT_EQ(Ads().Calls()[2].result, "1080x160");
    EXPECT_EQ(Ads().Calls()[3].args, (std::vector<std::string>{kUnit, "1080x160", "top"}));
    EXPECT_EQ(Ads().Calls()[3].result, "1");
}

}  // namespace
}  // namespace platform
