/*
 * Notes every requested link, then filters it before the backend's Open sees it.
 */
#include "platform/services/OsServices.h"

#include "platform/services/Links.h"
#include "platform/services/ProgramNames.h"

namespace platform {

void SystemOsServices::OpenUrl(const std::string& url) {
    // Noted before the check, so OpenedUrls also lists links that are refused or fail.
    openedUrls_.push_back(url);
    if (!IsOpenableUrl(url)) {
        WriteMessage("not opening a link that is not http, https or market");
        if (refused_ == RefusedLinks::Reported) unopenedUrls_.push_back(url);
        return;
    }
    if (!Open(url)) unopenedUrls_.push_back(url);
}

}  // namespace platform
