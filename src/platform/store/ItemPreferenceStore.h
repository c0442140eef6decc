#pragma once
// The preference store kept as ONE text item of a key-value storage (the browser's localStorage):
// a JSON object of every key, each an object of its type and value,
//
//   {"isGameProcess": {"type": "int", "value": 1}, "musicVolume": {"type": "float", "value": 0.6},
//    "language": {"type": "text", "value": "German"}}
//
// ("float" takes any JSON number, and null for the not-a-number JSON cannot write). The whole item
// is written at once, so a closed page leaves the values of one flush or of the next, never a mix
// of them (a saved game is there whole or not at all). Every value is kept in memory: reads never
// touch the storage. Flush() writes the item when something changed since the last write, and
// nothing otherwise.
//
// Nothing of the player's is ever thrown away, and the player is told (the store's conditions)
// when the values are not kept as they should be: a damaged item set aside (Damaged), a storage
// that cannot be used or an item left as it is (NotKept), a refused write (NotSaved).
//
// In detail:
//   - an item that is not JSON, nests deeper than json::kOutsideDepth, or is JSON but not an
//     object, is copied aside under NAME.damaged-1 (or -2, -3 ... never over an earlier one), one
//     warning says so, and the store starts afresh (an empty object is written at once);
//   - entries that cannot be used (not an object of a known type and a value of that type, an int
//     out of range, JSON that no value holds: a number past a double's range, half of a surrogate
//     pair) are skipped with one warning that shows up to five of them, escaped; they are written
//     back as their text was, until the game sets their key; a key that comes twice is the last one's;
//   - a key or a text value that is not UTF-8 (which JSON cannot hold) is kept in memory only, said
//     once per key;
//   - a storage that cannot be used at all (switched off), or a write it refuses (full), leaves
//     the values in memory: one warning says so, and the write is tried again after some flushes
//     while something is left to write.
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <set>
#include <string_view>
#include <vector>

#include "platform/store/PreferenceStore.h"

namespace platform {

// Text items under names: what the store needs of the browser's localStorage.
class ItemStorage {
public:
    virtual ~ItemStorage() = default;
    // False when the storage cannot be used at all.
    virtual bool Available() const = 0;
    virtual std::optional<std::string> Get(const std::string& name) const = 0;
    // False when the storage refuses the item (full).
    virtual bool Set(const std::string& name, const std::string& text) = 0;
};

// Items in memory, for the tests; `refuseWrites` makes every Set fail, `available` false makes the
// storage unusable.
class MemoryItemStorage : public ItemStorage {
public:
    bool Available() const override { return available; }
    std::optional<std::string> Get(const std::string& name) const override;
    bool Set(const std::string& name, const std::string& text) override;

    std::map<std::string, std::string> items;
    bool available = true;
    bool refuseWrites = false;
    int writes = 0;
};

class ItemPreferenceStore final : public MemoryPreferenceStore {
public:
    using WarningHandler = std::function<void(const std::string&)>;
    // Flushes with something to write skipped after a refused write before the next try.
    static constexpr int kFlushesBetweenRetries = 60;

    // Reads the item `name` of `storage` (which must outlive the store); warnings go to `warn`.
    ItemPreferenceStore(ItemStorage& storage, std::string name, WarningHandler warn = {});

    void Flush() override;
    // True when the values are kept only in memory for now (no storage, or writes refused).
    bool InMemoryOnly() const { return !storage_.Available() || failing_ || leftAsItIs_; }
    bool HasUnsaved() const { return dirty_; }

    // The item's text for these values (and the entries kept as they were). JSON holds only UTF-8:
    // a key or a text that is not UTF-8 is left out, and named in `leftOut` when given.
    static std::string Serialise(const std::map<std::string, PreferenceValue, std::less<>>& values,
                                 const std::map<std::string, std::string>& keptAsTheyWere,
                                 std::vector<std::string>* leftOut = nullptr);

protected:
    void Changed(const std::string& key) override;

private:
    void Load();
    void MoveAside(const std::string& text, const std::string& reason);
    bool Write();
    void Warn(const std::string& warning) const;

    ItemStorage& storage_;
    const std::string name_;
    const WarningHandler warn_;
    std::map<std::string, std::string> unusable_;  // key -> its entry's JSON text, written back as it was
    std::set<std::string> toldNotUtf8_;
    bool dirty_ = false;
    bool failing_ = false;
    bool leftAsItIs_ = false;  // a damaged item that could not be copied aside is never written over
    int flushesUntilRetry_ = 0;
};

}  // namespace platform
