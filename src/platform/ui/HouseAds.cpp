/*
 * Shows banners from creatives held in memory and opens a creative's link when its banner is
 * pressed. A creative is registered for a unit id, a banner is created empty for that id, and
 * LoadAd copies the creative in; until then the banner is neither drawn nor pressable. Pointer
 * presses are kept per pointer in pressedBy_, which both the tint and the release read. Service
 * calls are appended to calls_ with their arguments and result, even when the view is unknown.
 */
#include "platform/ui/HouseAds.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/scene/CanvasSize.h"
#include "platform/scene/EngineHost.h"
#include "platform/scene/Scene.h"
#include "platform/services/OsServices.h"

namespace platform {

namespace {

std::string SizeText(AdSize size) {
    std::string text = std::to_string(size.width);
    text += 'x';
    text += std::to_string(size.height);
    return text;
}

constexpr Color kPressedTint = Color::Rgb(0xC8C8C8);

}  // namespace

// Replacing a creative leaves loaded banners as they are, since each holds its own copy until the
// next LoadAd.
void HouseAds::SetCreative(const std::string& adUnitId, HouseCreative creative) {
    creatives_[adUnitId] = std::move(creative);
}

void HouseAds::Initialize(std::function<void()> onInitialized) {
    calls_.push_back({"Initialize", {}, {}});
    // Nothing to start: the answer comes at the next frame, as a service's answer on the main
    // thread would.
    if (onInitialized) engine_.QueueInput(std::move(onInitialized), {});
}

void HouseAds::DestroyBannerView(BannerView view) {
    calls_.push_back({"DestroyBannerView", {std::to_string(view.id)}, {}});
    const auto gone = std::remove_if(banners_.begin(), banners_.end(), [&](const Banner& b) { return b.id == view.id; });
    if (gone == banners_.end()) return;
    banners_.erase(gone, banners_.end());
    // Presses on the banner go with it, so a later release of those pointers finds nothing to
    // open.
    std::erase_if(pressedBy_, [&](const auto& entry) { return entry.second == view.id; });
    Changed();
}

AdSize HouseAds::AdaptiveBannerSize(int width, AdOrientation orientation) {
    const int canvasWidth = static_cast<int>(kCanvasWidth);
    AdSize size;
    // The full-width marker is tested before the clamp, which would otherwise treat it as an
    // ordinary width.
    size.width = width == kFullWidth ? canvasWidth : std::clamp(width, 0, canvasWidth);
    const float aspect = orientation == AdOrientation::Portrait ? kPortraitAspect : kLandscapeAspect;
    size.height = std::min(maxBannerHeight_, static_cast<int>(std::lround(static_cast<float>(size.width) / aspect)));
    calls_.push_back({"AdaptiveBannerSize",
                      {std::to_string(width), orientation == AdOrientation::Portrait ? "portrait" : "landscape"},
                      SizeText(size)});
    return size;
}

BannerView HouseAds::CreateBannerView(const std::string& adUnitId, AdSize size, AdPosition position) {
    Banner banner;
    banner.id = nextId_++;
    banner.adUnitId = adUnitId;
    const float w = static_cast<float>(std::max(size.width, 0));
    const float h = static_cast<float>(std::max(size.height, 0));
    banner.atBottom = position != AdPosition::Top;
    // Centred across the canvas; with a canvas height of 1000, a bottom banner 50 high gets y 950.
    banner.place = Rect{(kCanvasWidth - w) * 0.5f, banner.atBottom ? engine_.CanvasHeight() - h : 0.0f, w, h};
    banners_.push_back(std::move(banner));
    calls_.push_back({"CreateBannerView",
                      {adUnitId, SizeText(size), position == AdPosition::Top ? "top" : "bottom"},
                      std::to_string(banners_.back().id)});
    return BannerView{banners_.back().id};
}

// delta is the new height less the old: growing from 1000 to 1100 moves a bottom banner from 950
// to 1050, still touching the edge. Top banners stay at 0.
void HouseAds::CanvasHeightChanged(float delta) {
    for (Banner& banner : banners_) {
        if (banner.atBottom) banner.place.y += delta;
    }
    Changed();
}

AdRequest HouseAds::BuildRequest() {
    calls_.push_back({"BuildRequest", {}, {}});
    return AdRequest{};
}

void HouseAds::LoadAd(BannerView view, const AdRequest& /*request*/) {
    calls_.push_back({"LoadAd", {std::to_string(view.id)}, {}});
    Banner* banner = Find(view.id);
    if (banner == nullptr) return;
    const auto creative = creatives_.find(banner->adUnitId);
    // No creative for the unit (or one that cannot be shown): no ad, the banner stays empty.
    if (creative == creatives_.end() || creative->second.image == kNoSprite || creative->second.link.empty()) return;
    banner->creative = creative->second;
    banner->loaded = true;
    Changed();
}

void HouseAds::AppendDrawItems(DrawList& list) const {
    for (const Banner& banner : banners_) {
        if (!banner.loaded || banner.place.w <= 0.0f || banner.place.h <= 0.0f) continue;
        // Several pointers can hold one banner; it stays tinted until the last of them is
        // released.
        const bool pressed =
            std::any_of(pressedBy_.begin(), pressedBy_.end(), [&](const auto& entry) { return entry.second == banner.id; });
        list.push_back(DrawItem{DrawItem::Kind::Sprite, banner.place, pressed ? kPressedTint : Color::White(),
                                banner.creative.image, nullptr});
    }
}

PointerTarget* HouseAds::PointerTargetAt(float x, float y) { return ShownAt(x, y) != nullptr ? this : nullptr; }

bool HouseAds::AcceptsPointer(float x, float y) const { return ShownAt(x, y) != nullptr; }

void HouseAds::PointerDown(int pointer, float x, float y) {
    const Banner* banner = ShownAt(x, y);
    if (banner == nullptr) return;
    pressedBy_[pointer] = banner->id;
    Changed();
}

void HouseAds::PointerUp(int pointer, float x, float y) {
    const auto pressed = pressedBy_.find(pointer);
    if (pressed == pressedBy_.end()) return;
    // The id is copied out because erasing the entry invalidates the iterator.
    const int id = pressed->second;
    pressedBy_.erase(pressed);
    Changed();
    const Banner* banner = ShownAt(x, y);
    // The link opens only when the release lands on the banner where the press began; sliding off
    // cancels it, though the press is cleared either way.
    if (banner != nullptr && banner->id == id) engine_.Os().OpenUrl(banner->creative.link);
}

// The topmost banner with an ad under the point.
const HouseAds::Banner* HouseAds::ShownAt(float x, float y) const {
    // Later banners are drawn over earlier ones, so the search runs from the back.
    for (auto it = banners_.rbegin(); it != banners_.rend(); ++it) {
        if (it->loaded && it->place.Contains(x, y)) return &*it;
    }
    return nullptr;
}

// The pointer leads into banners_ and holds only until a banner is created or destroyed.
HouseAds::Banner* HouseAds::Find(int id) {
    for (Banner& banner : banners_) {
        if (banner.id == id) return &banner;
    }
    return nullptr;
}

void HouseAds::Changed() const { engine_.GetScene().MarkChanged(); }

}  // namespace platform
