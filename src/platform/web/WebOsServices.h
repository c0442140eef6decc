#pragma once
// What the game asks of the system, answered by the browser: the language from
// navigator.languages (or navigator.language), links in a new tab (only http, https and market
// links; a store link opens the store's web page; a tab the browser does not open, a blocked
// pop-up, is reported as a link not opened), quitting (the loop stops after the frame that asked),
// and vibration through navigator.vibrate where the browser has it on a touch screen (asked once, at
// the start: a desktop browser's API has nothing to vibrate).
// Sharing goes to the Web Share API, or else onto the clipboard with a notice.
#include <optional>
#include <string>
#include <vector>

#include "platform/services/OsServices.h"
#include "platform/ui/ClipboardShareTarget.h"

namespace platform::web {

class WebOsServices : public SystemOsServices {
public:
    // `languageOverride` (?lang=) replaces what the browser reports.
    WebOsServices(std::optional<std::string> languageOverride, std::string applicationId, std::string version,
                  std::string storeWebHost);

    std::string SystemLanguage() const override;
    bool CanVibrate() const override { return canVibrate_; }

protected:
    bool Open(const std::string& url) override;
    void DeliverVibration(const std::vector<int>& pattern) override;

private:
    bool canVibrate_;
};

// The browser's share target: the system's share sheet where the browser has one (navigator.share);
// else, or when it fails for another reason than the player closing it, the link goes on the
// clipboard and a notice says so in the player's language, as on the desktop (ClipboardShareTarget).
class WebShare : public ClipboardShareTarget {
public:
    WebShare();
    ~WebShare() override;
    WebShare(const WebShare&) = delete;
    WebShare& operator=(const WebShare&) = delete;

    void Share(const ShareRequest& request) override;
    // The browser put the text of the latest share on the clipboard (or could not).
    void Copied(bool copied) { LinkCopied(copied); }
};

}  // namespace platform::web
