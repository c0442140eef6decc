#pragma once
// Which links a backend opens, and the store's web page for a store link where nothing takes
// "market:" links (a desktop without a store program, a browser).
#include <string>
#include <string_view>

namespace platform {

// The links the game opens at all: http, https and market, with no space or control character.
bool IsOpenableUrl(std::string_view url);
// "market://details?id=ID" as the store's web page "https://" + `storeWebHost` +
// "/store/apps/details?id=" + ID; any other link (or any link when no host is given) as it is.
std::string StoreWebUrl(const std::string& url, std::string_view storeWebHost);

}  // namespace platform
