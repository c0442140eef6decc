// The share sheet's classes behind the bridge without Android: intents that keep what is set on
// them, a chooser that wraps its intent, an activity that hands a plain-text send on; every call
// it does not know doing nothing; every call written down.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/services/ShareSheetBridge.h"

namespace platform {
namespace {

// Keeps a copy of each request, so a test can count the shares and read them after the bridge call
// has returned.
class Shares : public ShareTarget {
public:
    void Share(const ShareRequest& request) override { requests.push_back(request); }
    std::vector<ShareRequest> requests;
};

// An intent made as the share steps make one, with what `fill` sets on it.
BridgeRef MakeIntent(AndroidBridge& bridge, const std::function<void(AndroidBridge&, const BridgeRef&)>& fill) {
    // This writes two entries in the bridge's call log, FindClass and NewObject, before `fill`
    // adds its own. The test of the log relies on that order.
    const BridgeRef intent = bridge.NewObject(bridge.FindClass("android.content.Intent"), {});
    fill(bridge, intent);
    return intent;
}

// Sets the three things a share needs: the send action, a text and the plain-text type. The action
// and the extra's key are read from the class's statics, as Android code would, so each GetStatic
// is logged before the Call that uses its value. That makes six log entries in all.
void SendText(AndroidBridge& bridge, const BridgeRef& intent) {
    const BridgeRef intentClass = bridge.FindClass("android.content.Intent");
    bridge.Call(intent, "setAction", {bridge.GetStatic(intentClass, "ACTION_SEND")});
    bridge.Call(intent, "putExtra", {bridge.GetStatic(intentClass, "EXTRA_TEXT"), "https://store.example/a?id=x"});
    bridge.Call(intent, "setType", {"text/plain"});
}

// Looks the activity up anew each time, adding a FindClass and a GetStatic to the log at every
// use.
BridgeValue Activity(AndroidBridge& bridge) { return bridge.GetStatic(bridge.FindClass(kPlayerClass), "currentActivity"); }

TEST(ShareSheetBridge, TheChooserWrapsTheIntentAndTheActivityHandsItsTextOn) {
    Shares shares;
    ShareSheetBridge bridge(&shares);
    const BridgeRef intentClass = bridge.FindClass("android.content.Intent");
    ASSERT_TRUE(intentClass);
    EXPECT_TRUE(intentClass->IsClass());
    EXPECT_EQ(bridge.FindClass("android.content.Intent"), intentClass) << "one class object per class";

    const BridgeRef intent = MakeIntent(bridge, SendText);
    // A BridgeRef may point to any kind of bridge object; the cast reaches the fields an intent
    // keeps, and gives null for any other kind.
    const auto* kept = dynamic_cast<const BridgeIntent*>(intent.get());
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->action, "android.intent.action.SEND");
    EXPECT_EQ(kept->type, "text/plain");
    // Text() gives a pointer, null when the value is no text, so it is asserted before the next
    // line reads through it.
    ASSERT_NE(kept->Extra("android.intent.extra.TEXT").Text(), nullptr);
    EXPECT_EQ(*kept->Extra("android.intent.extra.TEXT").Text(), "https://store.example/a?id=x");

    const BridgeRef chooser = bridge.CallStatic(intentClass, "createChooser", {intent, "Share"}).Object();
    const auto* wrapping = dynamic_cast<const BridgeIntent*>(chooser.get());
    ASSERT_NE(wrapping, nullptr);
    EXPECT_NE(chooser, intent);
    EXPECT_EQ(wrapping->action, "android.intent.action.CHOOSER");
    // The chooser holds the very intent it was given, not a copy: the comparison is of object
    // identity.
    EXPECT_EQ(wrapping->Extra("android.intent.extra.INTENT").Object(), intent);
    EXPECT_EQ(*wrapping->Extra("android.intent.extra.TITLE").Text(), "Share");
    EXPECT_TRUE(shares.requests.empty()) << "nothing is shared before the activity starts it";

    const BridgeRef activity = Activity(bridge).Object();
    ASSERT_TRUE(activity);
    EXPECT_EQ(activity->ClassName(), "io.stackfall.platform.GameActivity");
    EXPECT_EQ(Activity(bridge).Object(), activity) << "the one running activity";
    // startActivity returns nothing even when it shares, so the result cannot tell success from a
    // call that did nothing. Only the request that reached the target shows it.
    EXPECT_TRUE(bridge.Call(activity, "startActivity", {chooser}).IsNothing());
    ASSERT_EQ(shares.requests.size(), 1u);
    // The request is put together from two intents: the text and type come from the wrapped send,
    // the title from the chooser around it.
    EXPECT_EQ(shares.requests[0].text, "https://store.example/a?id=x");
    EXPECT_EQ(shares.requests[0].title, "Share");
    EXPECT_EQ(shares.requests[0].type, "text/plain");
}

// One count runs across all classes: the intent made first is #1, and the activity, first asked
// for afterwards, is #2. Class objects carry no number. Asking for the activity before making the
// intent would change both expected names.
TEST(ShareSheetBridge, TheSettersReturnTheIntentAndObjectsAreNumberedAsMade) {
    ShareSheetBridge bridge;
    const BridgeRef first = bridge.NewObject(bridge.FindClass("android.content.Intent"), {});
    EXPECT_EQ(bridge.Call(first, "setType", {"text/plain"}).Object(), first);
    EXPECT_EQ(first->Describe(), "android.content.Intent#1");
    EXPECT_EQ(Activity(bridge).Object()->Describe(), "io.stackfall.platform.GameActivity#2");
    EXPECT_EQ(bridge.FindClass(kPlayerClass)->Describe(), "io.stackfall.platform.GamePlayer");
}

// What starting an intent shares: only a plain-text send with its text, straight or in a chooser.
TEST(ShareSheetBridge, OnlyAPlainTextSendIsShared) {
    using Fill = std::function<void(AndroidBridge&, const BridgeRef&)>;
    // `fill` sets up the intent, `chooser` says whether it is started wrapped or straight, and
    // `shared` whether a request must reach the target.
    struct Case {
        const char* what;
        Fill fill;
        bool chooser;
        bool shared;
    };
    // Runs two fills in turn, so the second can overwrite one field of a complete send. The fills
    // are captured by value because the returned function outlives the parameters.
    const auto then = [](Fill first, Fill second) {
        return [first, second](AndroidBridge& b, const BridgeRef& i) {
            first(b, i);
            second(b, i);
        };
    };
    // The action and type are right here, so the missing text is the only reason not to share.
    const Fill noText = [](AndroidBridge& b, const BridgeRef& i) {
        b.Call(i, "setAction", {"android.intent.action.SEND"});
        b.Call(i, "setType", {"text/plain"});
    };
    const Case cases[] = {
        {"a send in a chooser", SendText, true, true},
        {"a send started straight", SendText, false, true},
        {"another action", then(SendText, [](AndroidBridge& b, const BridgeRef& i) { b.Call(i, "setAction", {"android.intent.action.VIEW"}); }), true, false},
        {"another type", then(SendText, [](AndroidBridge& b, const BridgeRef& i) { b.Call(i, "setType", {"image/png"}); }), true, false},
        {"no text", noText, true, false},
        {"an empty intent", [](AndroidBridge&, const BridgeRef&) {}, true, false},
    };
    // Each case gets its own target and bridge, so a share from one cannot be counted in the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Shares shares;
        ShareSheetBridge bridge(&shares);
        const BridgeRef intent = MakeIntent(bridge, c.fill);
        const BridgeValue started =
            c.chooser ? bridge.CallStatic(bridge.FindClass("android.content.Intent"), "createChooser", {intent, "Share"})
                      : BridgeValue(intent);
        bridge.Call(Activity(bridge).Object(), "startActivity", {started});
        EXPECT_EQ(shares.requests.size(), c.shared ? 1u : 0u);
        // EXPECT_EQ above lets the test go on after a failure, so the list is checked again before
        // its first element is read.
        if (c.shared && !shares.requests.empty()) {
            // Only a chooser brings a title; a send started straight arrives with an empty one.
            EXPECT_EQ(shares.requests[0].title, c.chooser ? "Share" : "");
        }
    }
}

// Whatever the bridge does not know does nothing and returns nothing; nothing crashes.
TEST(ShareSheetBridge, WhatItDoesNotKnowIsANoOp) {
    Shares shares;
    ShareSheetBridge bridge(&shares);
    const BridgeRef intentClass = bridge.FindClass("android.content.Intent");
    const BridgeRef intent = MakeIntent(bridge, SendText);
    const BridgeRef activity = Activity(bridge).Object();
    // An unknown class comes back as a null reference, which the calls below pass on as a class to
    // check that the bridge accepts it.
    const BridgeRef unknown = bridge.FindClass("android.net.Uri");
    EXPECT_FALSE(unknown);
    EXPECT_FALSE(bridge.FindClass(""));

    // The calls are wrapped in functions so that each runs inside the loop, next to the name
    // printed if it fails. They capture by reference and share one bridge, intent and activity, so
    // a change made by any of them is still there for the checks after the loop. A null object
    // from NewObject counts as nothing once it is wrapped in a BridgeValue.
    const std::vector<std::pair<const char*, std::function<BridgeValue()>>> calls = {
        {"a static of an unknown class", [&] { return bridge.GetStatic(unknown, "EMPTY"); }},
        {"an unknown static", [&] { return bridge.GetStatic(intentClass, "ACTION_DANCE"); }},
        {"a static of an object", [&] { return bridge.GetStatic(intent, "ACTION_SEND"); }},
        {"an unknown static method", [&] { return bridge.CallStatic(intentClass, "parseUri", {"x"}); }},
        {"a chooser of a text", [&] { return bridge.CallStatic(intentClass, "createChooser", {"x", "Share"}); }},
        {"a chooser with no title", [&] { return bridge.CallStatic(intentClass, "createChooser", {intent}); }},
        {"a chooser of nothing", [&] { return bridge.CallStatic(intentClass, "createChooser", {BridgeValue(), "Share"}); }},
        {"a static method of no class", [&] { return bridge.CallStatic(nullptr, "createChooser", {intent, "Share"}); }},
        {"an object of an unknown class", [&] { return BridgeValue(bridge.NewObject(unknown, {})); }},
        {"an intent with arguments", [&] { return BridgeValue(bridge.NewObject(intentClass, {"android.intent.action.SEND"})); }},
        {"an object of an object", [&] { return BridgeValue(bridge.NewObject(intent, {})); }},
        {"an unknown method", [&] { return bridge.Call(intent, "addFlags", {"1"}); }},
        {"a setter given an object", [&] { return bridge.Call(intent, "setAction", {intent}); }},
        {"a setter given nothing", [&] { return bridge.Call(intent, "setType", {}); }},
        {"an extra with no value", [&] { return bridge.Call(intent, "putExtra", {"android.intent.extra.TEXT"}); }},
        {"a method of a class", [&] { return bridge.Call(intentClass, "setType", {"text/plain"}); }},
        {"a method of nothing", [&] { return bridge.Call(nullptr, "startActivity", {intent}); }},
        {"starting a text", [&] { return bridge.Call(activity, "startActivity", {"https://x"}); }},
        {"starting nothing", [&] { return bridge.Call(activity, "startActivity", {}); }},
        {"an unknown method of the activity", [&] { return bridge.Call(activity, "finish", {}); }},
        {"the activity of an unknown class", [&] { return bridge.GetStatic(unknown, "currentActivity"); }},
    };
    for (const auto& [what, call] : calls) EXPECT_TRUE(call().IsNothing()) << what;
    EXPECT_TRUE(shares.requests.empty());
    const auto* kept = dynamic_cast<const BridgeIntent*>(intent.get());
    EXPECT_EQ(kept->action, "android.intent.action.SEND") << "the calls that did nothing left the intent as it was";
    EXPECT_EQ(kept->type, "text/plain");

    ShareSheetBridge nowhere;  // no share target: a share is only written down
    const BridgeRef unsent = MakeIntent(nowhere, SendText);
    EXPECT_TRUE(nowhere.Call(Activity(nowhere).Object(), "startActivity", {unsent}).IsNothing());
    // The bridge keeps its own list of shares, filled whether or not a target is attached.
    EXPECT_EQ(nowhere.Shared().size(), 1u);
}

TEST(ShareSheetBridge, WritesDownEveryCallInOrderAndTheTextsHandedOn) {
    Shares shares;
    ShareSheetBridge bridge(&shares);
    const BridgeRef intent = MakeIntent(bridge, SendText);
    bridge.Call(Activity(bridge).Object(), "startActivity", {intent});
    bridge.FindClass("android.net.Uri");

    // The twelve entries follow the steps above: two from MakeIntent, six from SendText, two from
    // Activity, then the start and the last lookup. Adding a bridge call to any of those helpers
    // shifts this list and the index used for putExtra below.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"FindClass", "android.content.Intent"}, {"NewObject", "android.content.Intent"},
        {"FindClass", "android.content.Intent"}, {"GetStatic", "ACTION_SEND"},
        {"Call", "setAction"},                   {"GetStatic", "EXTRA_TEXT"},
        {"Call", "putExtra"},                    {"Call", "setType"},
        {"FindClass", kPlayerClass.data()},      {"GetStatic", "currentActivity"},
        {"Call", "startActivity"},               {"FindClass", "android.net.Uri"},
    };
    // The sizes must match before the loop, which indexes both lists by the same number.
    ASSERT_EQ(bridge.Calls().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(bridge.Calls()[i].op, expected[i].first) << i;
        EXPECT_EQ(bridge.Calls()[i].name, expected[i].second) << i;
    }
    // Entry 6, counted from 0, is putExtra. It shows that a log entry keeps the object called on,
    // the arguments and the result; the key is logged as the static's value, not as the name
    // EXTRA_TEXT.
    const BridgeCall& putExtra = bridge.Calls()[6];
    EXPECT_EQ(putExtra.on, intent);
    ASSERT_EQ(putExtra.args.size(), 2u);
    EXPECT_EQ(*putExtra.args[0].Text(), "android.intent.extra.TEXT");
    EXPECT_EQ(*putExtra.args[1].Text(), "https://store.example/a?id=x");
    EXPECT_EQ(putExtra.result.Object(), intent);
    // The failed lookup is logged like the others, so the log also shows what was asked for and
    // not found.
    EXPECT_TRUE(bridge.Calls().back().result.IsNothing()) << "an unknown class is found as nothing";
    ASSERT_EQ(bridge.Shared().size(), 1u);
    EXPECT_EQ(bridge.Shared()[0].text, "https://store.example/a?id=x");
    EXPECT_EQ(shares.requests.size(), 1u) << "and handed on to the target";
}

}  // namespace
}  // namespace platform
