// The preference store kept as one JSON item (the browser's localStorage): values survive a
// reopening exactly, one write per flush that changed something, and nothing of the player's is
// thrown away (a damaged item is copied aside, unusable entries are kept as they were, a full or
// missing storage keeps the values in memory, each said once).
#include "platform/store/ItemPreferenceStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/Json.h"

namespace {

using platform::ItemPreferenceStore;
using platform::MemoryItemStorage;

// The damage tests build their copy names from this: the first copy is
// stackfall.preferences.damaged-1, the next one ends in -2.
constexpr const char* kItem = "stackfall.preferences";  // the browser's

struct Opened {
    // Declared before the store, so it is destroyed after it and a warning said during the store's
    // destruction still has a list to go to.
    std::vector<std::string> warnings;
    std::unique_ptr<ItemPreferenceStore> store;
};

Opened Open(MemoryItemStorage& storage) {
    Opened opened;
    opened.store = std::make_unique<ItemPreferenceStore>(
        storage, kItem, [&warnings = opened.warnings](const std::string& w) { warnings.push_back(w); });
    return opened;
}

// The values sit at the edges of what JSON carries: the lowest int, a very small float, NaN, which
// JSON has no number for, and text with quotes, a line break and Cyrillic letters.
TEST(ItemPreferenceStore, ValuesComeBackExactlyAfterReopening) {
    MemoryItemStorage storage;
    {
        // The inner scope destroys the first store before the second one opens, so what is read
        // below can come from the stored item alone.
        Opened first = Open(storage);
        first.store->SetInt("isGameProcess", 1);
        first.store->SetInt("lowest", -2147483647 - 1);
        first.store->SetFloat("volume", 0.6f);
        first.store->SetFloat("tiny", 1e-30f);
        first.store->SetFloat("nothing", std::nanf(""));
        first.store->SetString("language", "Українська \"quoted\"\n");
        first.store->Flush();
        EXPECT_TRUE(first.warnings.empty());
    }
    Opened again = Open(storage);
    EXPECT_TRUE(again.warnings.empty());
    EXPECT_EQ(again.store->GetInt("isGameProcess"), 1);
    EXPECT_EQ(again.store->GetInt("lowest"), -2147483647 - 1);
    EXPECT_EQ(again.store->GetFloat("volume"), 0.6f);
    EXPECT_EQ(again.store->GetFloat("tiny"), 1e-30f);
    // NaN is unequal to itself, so EXPECT_EQ would fail here even for a perfect round trip.
    EXPECT_TRUE(std::isnan(again.store->GetFloat("nothing")));
    EXPECT_EQ(again.store->GetString("language"), "Українська \"quoted\"\n");
    // Each key keeps its type: an int read as a float is 0.
    EXPECT_EQ(again.store->GetFloat("isGameProcess"), 0.0f);
}

TEST(ItemPreferenceStore, WritesTheWholeItemOncePerFlushThatChangedSomething) {
    MemoryItemStorage storage;
    Opened opened = Open(storage);
    opened.store->Flush();
    // The storage counts its writes. A flush of a store nobody has changed must leave the count at
    // 0, since a game may flush on every frame.
    EXPECT_EQ(storage.writes, 0);  // nothing changed yet
    opened.store->SetInt("a", 1);
    opened.store->SetInt("b", 2);
    opened.store->Flush();
    EXPECT_EQ(storage.writes, 1);
    opened.store->SetInt("a", 1);  // the same value: no change
    opened.store->Flush();
    EXPECT_EQ(storage.writes, 1);
    // The exact text is the stored format: one object, with the type written beside each value.
    // Changing it would make items already saved by players unreadable.
    EXPECT_EQ(storage.items.at(kItem), R"({"a":{"type":"int","value":1},"b":{"type":"int","value":2}})");
}

// Nested(2) is "[[]]". At a depth of 100000 the text is 200000 characters, valid JSON in form but
// far too deep.
std::string Nested(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// An existing but empty item counts as damage too, while a missing one, as in the tests above,
// opens without a word. The last text begins with a usable entry, yet the nesting after it spoils
// the item as a whole.
TEST(ItemPreferenceStore, AnItemThatIsNoObjectIsCopiedAsideNeverOverAnEarlierCopy) {
    // JSON nested deeper than the game writes is damage too: written back, or copied, it would
    // overflow the stack (the browser stopped at every reload with the game never started).
    const std::string damaged[] = {
        "not json {", "[1, 2]", "42", "\"text\"", "null", "", "{\"a\":1} trailing", "[1e400]",
        Nested(100000), R"({"a":{"type":"int","value":1},"deep":)" + Nested(100000) + "}",
    };
    for (const std::string& text : damaged) {
        // The trace is cut to 60 characters because the nested texts would flood the output of a
        // failing test.
        SCOPED_TRACE(text.substr(0, 60));
        MemoryItemStorage storage;
        storage.items[kItem] = text;
        // With number 1 taken, the copy must go to number 2. A store that did not look first would
        // overwrite what an earlier start had rescued.
        storage.items[std::string(kItem) + ".damaged-1"] = "an earlier copy";
        Opened opened = Open(storage);
        EXPECT_EQ(storage.items.at(std::string(kItem) + ".damaged-1"), "an earlier copy");
        EXPECT_EQ(storage.items.at(std::string(kItem) + ".damaged-2"), text);
        EXPECT_EQ(storage.items.at(kItem), "{}");  // afresh, at once: the next start finds no damage
        ASSERT_EQ(opened.warnings.size(), 1u);
        EXPECT_NE(opened.warnings[0].find(".damaged-2"), std::string::npos) << opened.warnings[0];
        EXPECT_TRUE(opened.store->Entries().empty());
        EXPECT_EQ(opened.store->TakeConditions(), std::vector{platform::StoreCondition::Damaged});
    }
}

// Writes are refused while the store opens, so the copy fails, and are allowed again afterwards.
// The later flush could therefore succeed, and the test shows that the store still holds back: the
// damaged text is the one copy of the player's data.
TEST(ItemPreferenceStore, ADamagedItemThatCannotBeCopiedAsideIsNeverWrittenOver) {
    MemoryItemStorage storage;
    storage.items[kItem] = "garbage";
    storage.refuseWrites = true;
    Opened opened = Open(storage);
    storage.refuseWrites = false;
    opened.store->SetInt("a", 1);
    opened.store->Flush();
    EXPECT_EQ(storage.items.at(kItem), "garbage");
    EXPECT_EQ(opened.store->GetInt("a"), 1);
    EXPECT_TRUE(opened.store->InMemoryOnly());
    EXPECT_EQ(opened.warnings.size(), 1u);
    // NotKept, not NotSaved: the store has given up on the item for this run, whereas NotSaved is
    // what a full storage reports while it is still being tried.
    EXPECT_EQ(opened.store->TakeConditions(), std::vector{platform::StoreCondition::NotKept});
}

TEST(ItemPreferenceStore, UnusableEntriesAreSkippedOnceAndKeptAsTheyWere) {
    struct Case {
        const char* entry;
        const char* said;
    };
    const Case cases[] = {
        {R"(5)", "not an object"},
        {R"({"value":1})", "no type"},
        {R"({"type":"int"})", "no value"},
        {R"({"type":"bool","value":true})", "unknown type"},
        {R"({"type":"int","value":"7"})", "type int but a text"},
        {R"({"type":"int","value":1.5})", "type int but a fraction"},
        {R"({"type":"int","value":2147483648})", "out of range"},
        {R"({"type":"int","value":-2147483649})", "out of range"},
        {R"({"type":"float","value":"x"})", "type float but a text"},
        {R"({"type":"float","value":0.81e39})", "type float but out of range"},  // past a float: it was infinity
        {R"({"type":"float","value":-1e300})", "type float but out of range"},
        {R"({"type":"text","value":3})", "type text but a whole number"},
        // Valid JSON, but past a double's range: no value holds it, the entry is kept as its text.
        {R"({"type":"float","value":1e400})", "a number too large to read"},
        {R"({ "type": "int", "value": [-1e400] })", "a number too large to read"},
        {R"({"type":"text","value":"\ud800"})", "a text with half of a UTF-16 surrogate pair"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        MemoryItemStorage storage;
        storage.items[kItem] = std::string(R"({"bad\u001b[31m":)") + c.entry + R"(,"good":{"type":"int","value":3}})";
        Opened opened = Open(storage);
        EXPECT_EQ(opened.store->GetInt("good"), 3);
        EXPECT_FALSE(opened.store->HasKey("bad\x1b[31m"));
        ASSERT_EQ(opened.warnings.size(), 1u);
        EXPECT_NE(opened.warnings[0].find(c.said), std::string::npos) << opened.warnings[0];
        EXPECT_TRUE(opened.store->TakeConditions().empty()) << "the rest is kept: nothing to tell the player";
        EXPECT_NE(opened.warnings[0].find("\\x1B[31m"), std::string::npos) << opened.warnings[0];  // escaped
        // Written back as it was; gone once the game sets the key itself.
        opened.store->SetInt("good", 4);
        // The change to "good" makes this flush write. The item is written whole, so an entry the
        // store merely skipped would vanish here. It must return character for character,
        // including the odd spaces in one of the cases.
        opened.store->Flush();
        EXPECT_NE(storage.items.at(kItem).find(std::string(R"("bad\u001b[31m":)") + c.entry), std::string::npos)
            << storage.items.at(kItem);
        // A value set by the game takes the place of the kept entry, so the reopened store finds
        // nothing unusable and warns of nothing.
        opened.store->SetString("bad\x1b[31m", "now text");
        opened.store->Flush();
        Opened again = Open(storage);
        EXPECT_TRUE(again.warnings.empty());
        EXPECT_EQ(again.store->GetString("bad\x1b[31m"), "now text");
        EXPECT_EQ(again.store->GetInt("good"), 4);
    }
}

// The last entry counts even when it is the worse one. In the second case a bad entry is replaced
// by a good one and there is no warning; in the third the good 2 gives way to an unreadable
// number, so the key reads 0 with one warning.
TEST(ItemPreferenceStore, AKeyThatComesTwiceIsTheLastOnes) {
    struct Case {
        const char* item;
        int value;
        std::size_t warnings;
    };
    const Case cases[] = {
        {R"({"a":{"type":"int","value":1},"a":{"type":"int","value":2}})", 2, 0},
        {R"({"a":5,"a":{"type":"int","value":2}})", 2, 0},
        {R"({"a":{"type":"int","value":2},"a":[1e400]})", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        MemoryItemStorage storage;
        storage.items[kItem] = c.item;
        Opened opened = Open(storage);
        EXPECT_EQ(opened.store->GetInt("a"), c.value);
        EXPECT_EQ(opened.warnings.size(), c.warnings);
    }
}

TEST(ItemPreferenceStore, AFullStorageKeepsTheValuesInMemoryAndTriesAgain) {
    MemoryItemStorage storage;
    Opened opened = Open(storage);
    storage.refuseWrites = true;
    opened.store->SetInt("score", 10);
    // Three retry intervals pass while the storage refuses, so the failure comes up more than
    // once, yet it may be reported a single time.
    for (int i = 0; i < 3 * ItemPreferenceStore::kFlushesBetweenRetries; ++i) opened.store->Flush();
    EXPECT_EQ(opened.warnings.size(), 1u);  // said once
    EXPECT_EQ(opened.store->TakeConditions(), std::vector{platform::StoreCondition::NotSaved});
    EXPECT_TRUE(opened.store->InMemoryOnly());
    storage.refuseWrites = false;
    // One interval of flushes is enough to reach the next attempt once there is room. InMemoryOnly
    // then turns false again, unlike in the damaged item test, where it lasts.
    for (int i = 0; i < ItemPreferenceStore::kFlushesBetweenRetries; ++i) opened.store->Flush();
    EXPECT_FALSE(opened.store->InMemoryOnly());
    EXPECT_FALSE(opened.store->HasUnsaved());
    EXPECT_EQ(Open(storage).store->GetInt("score"), 10);
}

TEST(ItemPreferenceStore, TextThatIsNotUtf8StaysInMemoryOnlySaidOncePerKey) {
    MemoryItemStorage storage;
    Opened opened = Open(storage);
    // In UTF-8 the byte E9 would begin a sequence of three bytes, and here the text ends after it.
    opened.store->SetString("name", "caf\xE9");  // Latin-1, not UTF-8
    opened.store->SetString("key\xFF", "x");
    opened.store->SetInt("score", 5);
    opened.store->Flush();
    // Another change makes the second flush write again, so a warning given per flush instead of
    // per key would raise the count above 2.
    opened.store->SetInt("score", 6);
    opened.store->Flush();
    EXPECT_EQ(opened.store->GetString("name"), "caf\xE9");
    EXPECT_EQ(opened.warnings.size(), 2u);
    Opened again = Open(storage);
    // Silence on reopening shows that neither the bad value nor the bad key reached the item,
    // where they would have been met as damage.
    EXPECT_TRUE(again.warnings.empty());
    EXPECT_FALSE(again.store->HasKey("name"));
    EXPECT_EQ(again.store->GetInt("score"), 6);
}

// Unlike a full storage, a missing one reports NotKept. The game must still get its values back
// from memory.
TEST(ItemPreferenceStore, NoStoragePlaysOnInMemorySaidOnce) {
    MemoryItemStorage storage;
    storage.available = false;
    Opened opened = Open(storage);
    opened.store->SetInt("score", 10);
    opened.store->Flush();
    EXPECT_EQ(opened.store->GetInt("score"), 10);
    EXPECT_TRUE(opened.store->InMemoryOnly());
    EXPECT_EQ(opened.warnings.size(), 1u);
    EXPECT_EQ(opened.store->TakeConditions(), std::vector{platform::StoreCondition::NotKept});
}

}  // namespace
