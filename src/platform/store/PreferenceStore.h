#pragma once
// The key-value preference store: integer, float and text values under text keys.
// A missing key (or a key holding another type) reads as 0, 0.0 or the empty text.
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

using PreferenceValue = std::variant<int, float, std::string>;

// What keeps a store from keeping the values as a player expects, said to the player on screen
// (the engine's notice board) as well as on standard error.
enum class StoreCondition {
    Damaged,   // what was stored could not be used: it was set aside, and the values start afresh
    NotKept,   // there is no place to keep the values, or one that cannot be written: memory only
    NotSaved,  // a write failed; the values are kept in memory and written once it works again
    InUse,     // another running copy of the game keeps its values in the same place
};

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual int GetInt(std::string_view key) const = 0;
    virtual float GetFloat(std::string_view key) const = 0;
    virtual std::string GetString(std::string_view key) const = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    // Every key with its value, ordered by key.
    virtual std::vector<std::pair<std::string, PreferenceValue>> Entries() const = 0;
    // Makes the values so far survive a restart; the engine calls it after every frame and notice.
    virtual void Flush() {}
    // The values of `keys` belong together, as a saved game's do: after the next Flush the place the
    // store keeps them holds every one of them as it stands (and none of those not set), written in
    // one commit, changed or not, when another copy of the game may have written there meanwhile, so
    // that such a place never holds some of them from one copy and the rest from the other.
    virtual void WriteTogether(const std::vector<std::string>& /*keys*/) {}

    // Notes a condition for the player. Each is noted once in the store's life: a condition noted
    // again (a write failing once more) is dropped.
    void ReportCondition(StoreCondition condition);
    // The conditions noted since the last call, in the order noted (the engine asks after every
    // flush and shows them).
    std::vector<StoreCondition> TakeConditions();

private:
    std::vector<StoreCondition> reported_;
    std::vector<StoreCondition> pending_;
};

// The entries a store skipped as it read them (unusable ones), said in one warning: the first few,
// each as its key (quoted, escaped, cut) and what is wrong with it, and how many more there were.
class SkippedEntries {
public:
    static constexpr std::size_t kShown = 5;
    static constexpr std::size_t kKeyExcerptLength = 24;

    void Note(std::string_view key, const std::string& problem);
    std::size_t Count() const { return count_; }
    // "PLACE: skipped 2 ENTRIES that cannot be used: "a" (why); "b" (why)", then "; and N more" past
    // the ones shown; `one` and `many` name what the store keeps ("entry", "entries").
    std::string Warning(const std::string& place, std::string_view one, std::string_view many) const;

private:
    std::vector<std::string> shown_;
    std::size_t count_ = 0;
};

// The values kept in memory; the base of the stores that also keep them on disk.
class MemoryPreferenceStore : public PreferenceStore {
public:
    bool HasKey(std::string_view key) const override;
    int GetInt(std::string_view key) const override;
    float GetFloat(std::string_view key) const override;
    std::string GetString(std::string_view key) const override;
    void SetInt(std::string_view key, int value) override;
    void SetFloat(std::string_view key, float value) override;
    void SetString(std::string_view key, std::string_view value) override;
    std::vector<std::pair<std::string, PreferenceValue>> Entries() const override;

protected:
    // Called after every change of a value (not when a value is set to what it already holds);
    // stores that write to disk override it.
    virtual void Changed(const std::string& /*key*/) {}
    std::map<std::string, PreferenceValue, std::less<>> values_;

private:
    void Set(std::string_view key, PreferenceValue value);
};

}  // namespace platform
