/*
 * Decides by scheme and characters whether a link may be opened, and rewrites store links as web
 * pages.
 */
#include "platform/services/Links.h"

#include <algorithm>

namespace platform {

namespace {
constexpr std::string_view kStoreLink = "market://details?id=";
constexpr std::string_view kStorePage = "/store/apps/details?id=";
}  // namespace

bool IsOpenableUrl(std::string_view url) {
    const bool knownScheme = url.starts_with("https://") || url.starts_with("http://") || url.starts_with("market://");
    // Without the cast, bytes above 0x7F would be negative where char is signed and be refused as
    // control characters.
    return knownScheme && std::none_of(url.begin(), url.end(), [](char c) {
               return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F;
           });
}

std::string StoreWebUrl(const std::string& url, std::string_view storeWebHost) {
    if (storeWebHost.empty() || !url.starts_with(kStoreLink)) return url;
    std::string page = "https://";
    page.append(storeWebHost);
    page.append(kStorePage);
    // Everything after the prefix is copied unchanged, further parameters included.
    page.append(std::string_view(url).substr(kStoreLink.size()));
    return page;
}

}  // namespace platform
