/*
 * Answers a small set of Android calls from memory and logs each one. Every public operation
 * passes its work to a private helper and the helper's result to Record, which stores and returns
 * it. Intents gather an action, a type and extras through their setters; starting one on the
 * activity reads these back and, if they form a text share, keeps the text and passes it to the
 * target. Calls that do not fit give an empty value and are logged all the same.
 */
#include "platform/services/ShareSheetBridge.h"

#include <utility>

namespace platform {

namespace {

bool IsClassNamed(const BridgeRef& type, std::string_view name) {
    return type && type->IsClass() && type->ClassName() == name;
}

// The text at `index`, or nullptr when there is none there.
const std::string* TextAt(const BridgeArgs& args, std::size_t index) {
    return index < args.size() ? args[index].Text() : nullptr;
}

// The intent at `index`, or nullptr when there is none there.
const BridgeIntent* IntentAt(const BridgeArgs& args, std::size_t index) {
    // The returned pointer outlives this local reference because `args` still holds the object; it
    // is good only as long as something does.
    const BridgeRef object = index < args.size() ? args[index].Object() : BridgeRef();
    return object ? object->AsIntent() : nullptr;
}

}  // namespace

const BridgeValue& BridgeIntent::Extra(std::string_view name) const {
    // Shared empty value, so that a missing name can still be answered by reference.
    static const BridgeValue nothing;
    const auto found = extras.find(name);
    return found != extras.end() ? found->second : nothing;
}

BridgeRef ShareSheetBridge::FindClass(std::string_view name) {
    return Record("FindClass", {}, name, {}, Class(name)).Object();
}

BridgeValue ShareSheetBridge::GetStatic(const BridgeRef& type, std::string_view field) {
    return Record("GetStatic", type, field, {}, Static(type, field));
}

BridgeValue ShareSheetBridge::CallStatic(const BridgeRef& type, std::string_view method, const BridgeArgs& args) {
    // The helper runs while the arguments are evaluated, before Record adds its entry; the effects
    // of a call therefore come before its line in the log.
    return Record("CallStatic", type, method, args, Chooser(type, method, args));
}

BridgeRef ShareSheetBridge::NewObject(const BridgeRef& type, const BridgeArgs& args) {
    // An empty `type` is logged with an empty name instead of being dereferenced.
    const std::string_view name = type ? std::string_view(type->ClassName()) : std::string_view();
    return Record("NewObject", type, name, args, New(type, args)).Object();
}

BridgeValue ShareSheetBridge::Call(const BridgeRef& object, std::string_view method, const BridgeArgs& args) {
    return Record("Call", object, method, args, Invoke(object, method, args));
}

BridgeValue ShareSheetBridge::Record(std::string op, const BridgeRef& on, std::string_view name, const BridgeArgs& args,
                                     BridgeValue result) {
    // Copies references, not objects: the log keeps every object alive, and an intent changed
    // later shows its new state in earlier entries too.
    calls_.push_back(BridgeCall{std::move(op), on, std::string(name), args, result});
    return result;
}

BridgeRef ShareSheetBridge::Class(std::string_view name) {
    BridgeRef* known = name == kIntentClass   ? &intentClass_
                       : name == kPlayerClass ? &playerClass_
                                              : nullptr;
    if (known == nullptr) return {};
    // Made at the first request and kept, so later requests return the same object. Instance 0
    // marks it as a class.
    if (!*known) *known = std::make_shared<BridgeObject>(std::string(name), 0);
    return *known;
}

BridgeValue ShareSheetBridge::Static(const BridgeRef& type, std::string_view field) {
    if (IsClassNamed(type, kIntentClass)) {
        const std::pair<std::string_view, std::string_view> constants[] = {
            {"ACTION_SEND", kActionSend}, {"ACTION_CHOOSER", kActionChooser}, {"EXTRA_TEXT", kExtraText},
            {"EXTRA_INTENT", kExtraIntent}, {"EXTRA_TITLE", kExtraTitle}};
        for (const auto& [name, value] : constants) {
            if (field == name) return std::string(value);
        }
        return {};
    }
    if (IsClassNamed(type, kPlayerClass) && field == "currentActivity") {
        // The activity draws from the same counter as the intents: asked for first it is number 1,
        // and the next intent is number 2.
        if (!activity_) activity_ = std::make_shared<BridgeObject>(std::string(kActivityClass), nextInstance_++);
        return activity_;
    }
    return {};
}

BridgeValue ShareSheetBridge::Chooser(const BridgeRef& type, std::string_view method, const BridgeArgs& args) {
    if (!IsClassNamed(type, kIntentClass) || method != "createChooser" || args.size() != 2) return {};
    const BridgeIntent* target = IntentAt(args, 0);
    const std::string* title = TextAt(args, 1);
    if (target == nullptr || title == nullptr) return {};
    std::shared_ptr<BridgeIntent> chooser = NewIntent();
    chooser->action = kActionChooser;
    // The chooser shares the intent with the caller, so changes made to it before startActivity
    // still count.
    chooser->extras[std::string(kExtraIntent)] = args[0];
    chooser->extras[std::string(kExtraTitle)] = *title;
    // The explicit BridgeRef is needed: going from a BridgeIntent pointer to a BridgeValue would
    // otherwise take two user-defined conversions, and the language allows one.
    return BridgeRef(std::move(chooser));
}

BridgeRef ShareSheetBridge::New(const BridgeRef& type, const BridgeArgs& args) {
    if (!IsClassNamed(type, kIntentClass) || !args.empty()) return {};
    return NewIntent();
}

BridgeValue ShareSheetBridge::Invoke(const BridgeRef& object, std::string_view method, const BridgeArgs& args) {
    if (!object || object->IsClass()) return {};
    if (BridgeIntent* intent = object->AsIntent()) return CallIntent(*intent, object, method, args);
    // Compared by identity, so only the object handed out as currentActivity can start an intent.
    // The call returns nothing whether or not a share came of it.
    if (object == activity_ && method == "startActivity" && args.size() == 1) {
        if (const BridgeIntent* intent = IntentAt(args, 0)) StartActivity(*intent);
    }
    return {};
}

std::shared_ptr<BridgeIntent> ShareSheetBridge::NewIntent() {
    return std::make_shared<BridgeIntent>(std::string(kIntentClass), nextInstance_++);
}

BridgeValue ShareSheetBridge::CallIntent(BridgeIntent& intent, const BridgeRef& self, std::string_view method,
                                         const BridgeArgs& args) {
    const std::string* first = TextAt(args, 0);
    if (method == "setAction" && args.size() == 1 && first != nullptr) {
        intent.action = *first;
    } else if (method == "setType" && args.size() == 1 && first != nullptr) {
        intent.type = *first;
    } else if (method == "putExtra" && args.size() == 2 && first != nullptr && !args[1].IsNothing()) {
        // A repeated name replaces the earlier extra.
        intent.extras[*first] = args[1];
    } else {
        // A wrong name, count or kind of argument leaves the intent unchanged and returns nothing,
        // which also ends a chain of setters.
        return {};
    }
    return self;  // as Android's setters do, for chaining
}

void ShareSheetBridge::StartActivity(const BridgeIntent& intent) {
    std::string title;
    const BridgeIntent* send = &intent;
    // Unwraps one level only. A chooser holding another chooser fails the ACTION_SEND check below,
    // and one without an intent leaves `send` null.
    if (intent.action == kActionChooser) {
        const BridgeRef extra = intent.Extra(kExtraIntent).Object();
        send = extra ? extra->AsIntent() : nullptr;
        const std::string* chooserTitle = intent.Extra(kExtraTitle).Text();
        if (chooserTitle != nullptr) title = *chooserTitle;
    }
    if (send == nullptr || send->action != kActionSend || send->type != "text/plain") return;
    const std::string* text = send->Extra(kExtraText).Text();
    if (text == nullptr) return;
    // Stored before the target is told, so the share is on record even with no target. The
    // reference passed on points into the vector and holds only until the next share is added.
    shared_.push_back(ShareRequest{*text, title, send->type});
    if (target_ != nullptr) target_->Share(shared_.back());
}

}  // namespace platform
