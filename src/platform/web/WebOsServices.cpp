#include "platform/web/WebOsServices.h"

#include <emscripten.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/services/Languages.h"
#include "platform/services/Links.h"
#include "platform/services/ProgramNames.h"

namespace platform::web {

namespace {
// Set by the constructor, and cleared by the destructor only if it still points to that object, so
// destroying an older target does not cut off a newer one.
WebShare* gShare = nullptr;

// navigator.languages, else navigator.language, one tag a line (freed by the caller).
EM_JS(char*, sf_browser_languages, (), {
    var tags = (navigator.languages && navigator.languages.length) ? navigator.languages : [navigator.language || ""];
    var text = Array.prototype.join.call(tags, '\n');
    var size = lengthBytesUTF8(text) + 1;
    var at = _malloc(size);
    stringToUTF8(text, at, size);
    return at;
});

// 1 when the browser opened the new tab, 0 when it did not (a blocked pop-up). "noopener" would make
// window.open answer null whatever happened, so the new tab's opener is cut by hand instead.
EM_JS(int, sf_open_url, (const char* url), {
    var opened = null;
    try { opened = window.open(UTF8ToString(url), '_blank'); } catch (e) { opened = null; }
    if (!opened) return 0;
    try { opened.opener = null; } catch (e) {}
    return 1;
});

// 1 where the browser has the vibration API on a touch screen: a desktop browser may have the API,
// with nothing to vibrate.
EM_JS(int, sf_can_vibrate, (), {
    return typeof navigator.vibrate === 'function' && navigator.maxTouchPoints > 0 ? 1 : 0;
});

// The pattern's `count` milliseconds (on, off, on, ...). A browser may refuse (no tap yet): nothing then.
EM_JS(void, sf_vibrate, (const int* pattern, int count), {
    var steps = [];
    for (var i = 0; i < count; ++i) steps.push(HEAP32[(pattern >> 2) + i]);
    try { navigator.vibrate(steps); } catch (e) {}
});

EM_JS(void, sf_share, (const char* text), {
    var shared = UTF8ToString(text);
    function copy() {
        function done(ok) { _sf_share_copied(ok ? 1 : 0); }
        if (navigator.clipboard && navigator.clipboard.writeText) {
            // A refused clipboard write still gets a second try through a selected text area.
            navigator.clipboard.writeText(shared).then(function () { done(true); }, function () { done(copyByHand()); });
        } else {
            done(copyByHand());
        }
    }
    function copyByHand() {
        var area = document.createElement('textarea');
        area.value = shared;
        area.style.position = 'fixed';
        area.style.opacity = '0';
        document.body.appendChild(area);
        area.select();
        var ok = false;
        try { ok = document.execCommand('copy'); } catch (e) { ok = false; }
        document.body.removeChild(area);
        return ok;
    }
    if (navigator.share) {
        navigator.share({text: shared}).then(function () {}, function (error) {
            // AbortError means the player closed the sheet, so nothing is copied then.
            if (!error || error.name !== 'AbortError') copy();
        });
    } else {
        copy();
    }
});
}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void sf_share_copied(int copied) {
    if (gShare != nullptr) gShare->Copied(copied != 0);
}

WebOsServices::WebOsServices(std::optional<std::string> languageOverride, std::string applicationId,
                             std::string version, std::string storeWebHost)
    : SystemOsServices(std::move(languageOverride), std::move(applicationId), std::move(version),
                       std::move(storeWebHost), RefusedLinks::Reported),
      canVibrate_(sf_can_vibrate() != 0) {}

void WebOsServices::DeliverVibration(const std::vector<int>& pattern) {
    if (canVibrate_ && !pattern.empty()) sf_vibrate(pattern.data(), static_cast<int>(pattern.size()));
}

std::string WebOsServices::SystemLanguage() const {
    if (languageOverride_) return *languageOverride_;
    char* text = sf_browser_languages();
    std::vector<std::string> tags;
    // One tag a line, the last line's "\n" optional.
    for (std::string_view rest(text); !rest.empty();) {
        const std::size_t end = rest.find('\n');
        tags.emplace_back(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    std::free(text);
    return FirstNamedLanguage(tags);
}

bool WebOsServices::Open(const std::string& url) {
    const std::string page = StoreWebUrl(url, storeWebHost_);
    if (sf_open_url(page.c_str()) != 0) return true;
    WriteMessage("the browser did not open " + page);
    return false;
}

WebShare::WebShare() { gShare = this; }

WebShare::~WebShare() {
    if (gShare == this) gShare = nullptr;
}

void WebShare::Share(const ShareRequest& request) {
    sf_share(request.text.c_str());
}

}  // namespace platform::web
