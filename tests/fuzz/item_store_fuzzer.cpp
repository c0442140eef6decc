// Fuzzes what the browser's store finds in its localStorage item: any text (mostly near the item's
// JSON shape, from the corpus and the dictionary: nested past the depth the store reads, numbers
// past a double's range, keys that come twice, byte order marks). The store reads it, the game's
// kind of values are set over it and written back, and the written item is read again: no crash,
// no sanitizer report; a damaged item is copied aside exactly as it was; every value reads back as
// it was set (a text that is not UTF-8 is kept in memory only), and entries that could not be used
// are kept as they were.
//
//   build/fuzz/item_store_fuzzer -max_total_time=600 tests/fuzz/corpus/item_store
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/store/ItemPreferenceStore.h"
#include "platform/services/TextExcerpt.h"

namespace {

void Check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "item_store_fuzzer: %s\n", what);
    std::abort();
}

bool SameValue(const platform::PreferenceValue& a, const platform::PreferenceValue& b) {
    const float* x = std::get_if<float>(&a);
    const float* y = std::get_if<float>(&b);
    if (x != nullptr && y != nullptr && std::isnan(*x) && std::isnan(*y)) return true;
    return a == b;
}

constexpr const char* kItem = "preferences";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    platform::MemoryItemStorage storage;
    storage.items[kItem] = text;
    platform::ItemPreferenceStore store(storage, kItem);
    const auto aside = storage.items.find(std::string(kItem) + ".damaged-1");
    if (aside != storage.items.end()) {
        Check(aside->second == text, "the damaged item was not copied aside as it was");
        Check(store.Entries().empty(), "a damaged item left values behind");
    }
    store.SetInt("isGameProcess", static_cast<int>(size));
    store.SetFloat("timeMoveDelay", size % 3 == 0 ? std::nanf("") : 0.8f / static_cast<float>(size + 1));
    store.SetString("language", text.substr(0, 16));
    store.Flush();
    const auto written = storage.items.at(kItem);
    platform::ItemPreferenceStore again(storage, kItem);
    Check(!again.HasUnsaved(), "reading the written item changed it");
    Check(storage.items.size() == (aside != storage.items.end() ? 2u : 1u), "reading the written item moved it aside");
    auto before = store.Entries();
    if (!platform::IsValidUtf8(text.substr(0, 16))) {  // JSON holds UTF-8 only: kept in memory alone
        std::erase_if(before, [](const auto& entry) { return entry.first == "language"; });
    }
    const auto after = again.Entries();
    Check(before.size() == after.size(), "a value was lost in writing");
    for (std::size_t i = 0; i < before.size(); ++i) {
        Check(before[i].first == after[i].first && SameValue(before[i].second, after[i].second), "a value changed");
    }
    again.SetInt("isGameProcess", 0);
    again.Flush();
    platform::ItemPreferenceStore third(storage, kItem);
    Check(third.Entries().size() == after.size(), "the kept entries changed");
    return 0;
}
