#pragma once
// The bridge to the phone's Android classes: a class by its full name, its static fields and
// methods, a new object of it, an object's methods, with text and object arguments and results.
// It is as small as the game's use of it (sharing a link through the share sheet, ui/About.cpp).
//
// Each backend answers for the classes it knows; whatever it does not know (a class, a field, a
// method, an argument of the wrong kind) is a no-op: the call does nothing and returns nothing.
// Nothing asked of the bridge ever fails or throws.
//
// The backends: on a phone, the calls go to the classes themselves; the backends without Android
// (headless, desktop, browser) answer for the share sheet's classes and write every call down
// (platform/services/ShareSheetBridge.h).
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

// Our platform's player class on Android: the activity that runs the game.
inline constexpr std::string_view kPlayerClass = "io.stackfall.platform.GamePlayer";

class BridgeIntent;
class ShareSheetBridge;

// An object on the other side of the bridge, or a class (the static side of one).
class BridgeObject {
public:
    // A class: `instance` 0. An object: its number among the objects the bridge made, from 1.
    BridgeObject(std::string className, int instance) : className_(std::move(className)), instance_(instance) {}
    virtual ~BridgeObject() = default;
    BridgeObject(const BridgeObject&) = delete;
    BridgeObject& operator=(const BridgeObject&) = delete;

    const std::string& ClassName() const { return className_; }
    bool IsClass() const { return instance_ == 0; }
    // "android.content.Intent" for the class, "android.content.Intent#2" for an object of it.
    std::string Describe() const;

    // The object as an intent the share sheet's bridge made (ShareSheetBridge.h), or nullptr.
    virtual BridgeIntent* AsIntent() { return nullptr; }
    virtual const BridgeIntent* AsIntent() const { return nullptr; }

private:
    std::string className_;
    int instance_;
};

using BridgeRef = std::shared_ptr<BridgeObject>;

// An argument or a result: nothing, a text, or an object (which may be empty: nothing too).
class BridgeValue {
public:
    BridgeValue() = default;
    BridgeValue(std::string text) : value_(std::move(text)) {}  // NOLINT: texts pass as they are
    BridgeValue(const char* text) : value_(std::string(text)) {}  // NOLINT
    BridgeValue(BridgeRef object) {                               // NOLINT: objects too
        if (object) value_ = std::move(object);
    }

    bool IsNothing() const { return std::holds_alternative<std::monostate>(value_); }
    // The text, or nullptr when the value is none.
    const std::string* Text() const { return std::get_if<std::string>(&value_); }
    // The object, or an empty reference when the value is none.
    BridgeRef Object() const {
        const BridgeRef* object = std::get_if<BridgeRef>(&value_);
        return object != nullptr ? *object : BridgeRef();
    }

private:
    std::variant<std::monostate, std::string, BridgeRef> value_;
};

using BridgeArgs = std::vector<BridgeValue>;

class AndroidBridge {
public:
    virtual ~AndroidBridge() = default;

    // The class of that full name ("android.content.Intent"); for a class the bridge does not
    // know, an empty reference.
    virtual BridgeRef FindClass(std::string_view name) = 0;
    virtual BridgeValue GetStatic(const BridgeRef& type, std::string_view field) = 0;
    virtual BridgeValue CallStatic(const BridgeRef& type, std::string_view method, const BridgeArgs& args) = 0;
    // A new object of the class, made with those constructor arguments.
    virtual BridgeRef NewObject(const BridgeRef& type, const BridgeArgs& args) = 0;
    virtual BridgeValue Call(const BridgeRef& object, std::string_view method, const BridgeArgs& args) = 0;

    // The bridge as the share sheet's bridge of the backends without Android, which writes every
    // call down (ShareSheetBridge.h), or nullptr.
    virtual const ShareSheetBridge* AsShareSheetBridge() const { return nullptr; }
};

}  // namespace platform
