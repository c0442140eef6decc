#pragma once
// The share sheet's classes answered without Android: the bridge of every backend that has no
// Android (the headless runs and the tests, the desktop, the browser). It knows exactly what
// sharing a link asks of it:
//
//   android.content.Intent   new Intent() with no arguments; the static texts ACTION_SEND and
//                            EXTRA_TEXT (and ACTION_CHOOSER, EXTRA_INTENT, EXTRA_TITLE, which a
//                            chooser is made of); setAction(text), putExtra(text, value),
//                            setType(text), each returning the intent; the static
//                            createChooser(intent, title): a new intent of action ACTION_CHOOSER
//                            carrying the intent (EXTRA_INTENT) and the title (EXTRA_TITLE)
//   the player class         (kPlayerClass) its static currentActivity: the running activity
//   the activity             startActivity(intent): a chooser of an ACTION_SEND intent of type
//                            "text/plain" that carries an EXTRA_TEXT, or such an intent itself,
//                            hands the text on to the backend's ShareTarget; any other intent
//                            starts nothing
//
// It writes down every call made through it, in order, with its arguments and its result, and
// every text handed on: `print state` shows them (docs/headless.md), the same on every backend.
// Where a text goes is the backend's: the headless runs keep it only (no target), the desktop
// puts it on the clipboard and says so (platform/ui/ClipboardShareTarget.h), and the browser
// hands it to the Web Share API (navigator.share), else to the clipboard as the desktop does.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/AndroidBridge.h"

namespace platform {

// What the share sheet is asked to offer.
struct ShareRequest {
    std::string text;
    std::string title;  // the chooser's; empty when the intent was started without one
    std::string type;   // "text/plain"
};

class ShareTarget {
public:
    virtual ~ShareTarget() = default;
    virtual void Share(const ShareRequest& request) = 0;
};

// An android.content.Intent as the bridge keeps it.
class BridgeIntent : public BridgeObject {
public:
    using BridgeObject::BridgeObject;

    // The extra of that name, or nothing.
    const BridgeValue& Extra(std::string_view name) const;

    BridgeIntent* AsIntent() override { return this; }
    const BridgeIntent* AsIntent() const override { return this; }

    std::string action;
    std::string type;
    std::map<std::string, BridgeValue, std::less<>> extras;
};

// One call made through the bridge.
struct BridgeCall {
    std::string op;      // "FindClass", "GetStatic", "CallStatic", "NewObject" or "Call"
    BridgeRef on;        // the class or object asked (none for FindClass, or when none was found)
    std::string name;    // the class, field or method
    BridgeArgs args;
    BridgeValue result;  // for FindClass and NewObject, the class found or the object made
};

class ShareSheetBridge : public AndroidBridge {
public:
    static constexpr std::string_view kIntentClass = "android.content.Intent";
    static constexpr std::string_view kActivityClass = "io.stackfall.platform.GameActivity";
    static constexpr std::string_view kActionSend = "android.intent.action.SEND";
    static constexpr std::string_view kActionChooser = "android.intent.action.CHOOSER";
    static constexpr std::string_view kExtraText = "android.intent.extra.TEXT";
    static constexpr std::string_view kExtraIntent = "android.intent.extra.INTENT";
    static constexpr std::string_view kExtraTitle = "android.intent.extra.TITLE";

    // `target` (may be null: then a share is only written down) must outlive the bridge.
    explicit ShareSheetBridge(ShareTarget* target = nullptr) : target_(target) {}

    BridgeRef FindClass(std::string_view name) override;
    BridgeValue GetStatic(const BridgeRef& type, std::string_view field) override;
    BridgeValue CallStatic(const BridgeRef& type, std::string_view method, const BridgeArgs& args) override;
    BridgeRef NewObject(const BridgeRef& type, const BridgeArgs& args) override;
    BridgeValue Call(const BridgeRef& object, std::string_view method, const BridgeArgs& args) override;
    const ShareSheetBridge* AsShareSheetBridge() const override { return this; }

    const std::vector<BridgeCall>& Calls() const { return calls_; }
    const std::vector<ShareRequest>& Shared() const { return shared_; }

private:
    BridgeValue Record(std::string op, const BridgeRef& on, std::string_view name, const BridgeArgs& args,
                       BridgeValue result);
    BridgeRef Class(std::string_view name);
    BridgeValue Static(const BridgeRef& type, std::string_view field);
    BridgeValue Chooser(const BridgeRef& type, std::string_view method, const BridgeArgs& args);
    BridgeRef New(const BridgeRef& type, const BridgeArgs& args);
    BridgeValue Invoke(const BridgeRef& object, std::string_view method, const BridgeArgs& args);
    std::shared_ptr<BridgeIntent> NewIntent();
    BridgeValue CallIntent(BridgeIntent& intent, const BridgeRef& self, std::string_view method, const BridgeArgs& args);
    void StartActivity(const BridgeIntent& intent);

    ShareTarget* target_;
    std::vector<BridgeCall> calls_;
    std::vector<ShareRequest> shared_;
    int nextInstance_ = 1;
    BridgeRef intentClass_;
    BridgeRef playerClass_;
    BridgeRef activity_;
};

}  // namespace platform
