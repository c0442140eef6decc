/*
 * Keeps typed preferences in memory and mirrors them to one JSON text item. Load sorts the item's
 * members into values_ or, as raw text, unusable_; a key is in at most one of the two, and
 * Serialise merges both when writing. A changed value reaches Changed, which sets dirty_, and
 * Flush then rewrites the whole item, clearing dirty_ only once the storage accepts it. An item
 * that cannot be read as an object is copied aside before it is replaced; if no copy can be made,
 * leftAsItIs_ blocks every later write.
 */
#include "platform/store/ItemPreferenceStore.h"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "platform/services/TextExcerpt.h"
#include "platform/Json.h"

namespace platform {

namespace {

using json::Value;

constexpr std::size_t kExcerptLength = 24;
constexpr int kMostAsideItems = 1000;

// Words for a warning, made to follow "but" or "it is". Signed and unsigned whole numbers both
// reach the default case.
const char* KindOf(const Value& value) {
    switch (value.type()) {
        case Value::value_t::null: return "null";
        case Value::value_t::boolean: return "a boolean";
        case Value::value_t::string: return "a text";
        case Value::value_t::array: return "a list";
        case Value::value_t::object: return "an object";
        case Value::value_t::number_float: return "a fraction";
        default: return "a whole number";
    }
}

// The value of one entry, or why it cannot be used.
std::string ReadEntry(const Value& entry, PreferenceValue& value) {
    // An empty return means success, and only then has `value` been filled in.
    if (!entry.is_object()) return std::string("not an object but ") + KindOf(entry);
    const auto type = entry.find("type");
    const auto stored = entry.find("value");
    if (type == entry.end() || !type->is_string()) return "no type";
    if (stored == entry.end()) return "no value";
    const std::string& name = type->get_ref<const std::string&>();
    if (name == "int") {
        if (!stored->is_number_integer()) return std::string("type int but ") + KindOf(*stored);
        // The two representations are compared in their own types: an unsigned number past the
        // signed 64-bit range would turn negative if read as signed. 3000000000 is above
        // 2147483647, so it is refused.
        const bool fits = stored->is_number_unsigned()
                              ? stored->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                              : stored->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                    stored->get<std::int64_t>() <= std::numeric_limits<int>::max();
        if (!fits) return "type int but out of range";
        value = static_cast<int>(stored->get<std::int64_t>());
        return {};
    }
    if (name == "float") {
        if (stored->is_null()) {
            value = std::numeric_limits<float>::quiet_NaN();
            return {};
        }
        if (!stored->is_number()) return std::string("type float but ") + KindOf(*stored);
        const double number = stored->get<double>();
        // Beyond a float's range (JSON has no infinity): as the SQLite store says it.
        if (!std::isfinite(number) || std::fabs(number) > static_cast<double>(std::numeric_limits<float>::max())) {
            return "type float but out of range";
        }
        // Narrowed only after the range check, since converting a double outside float's range is
        // undefined; 1e39 has already been refused, as a float ends near 3.4e38.
        value = static_cast<float>(number);
        return {};
    }
    if (name == "text") {
        if (!stored->is_string()) return std::string("type text but ") + KindOf(*stored);
        value = stored->get<std::string>();
        return {};
    }
    // The name comes from the stored text, so it is escaped and cut before it goes into a warning.
    return "unknown type " + QuotedExcerpt(name, kExcerptLength);
}

// The reverse of ReadEntry. The three type names must match the ones tested there, or a saved
// value would come back as an unknown type.
Value EntryJson(const PreferenceValue& value) {
    Value entry = Value::object();
    if (const int* whole = std::get_if<int>(&value)) {
        entry["type"] = "int";
        entry["value"] = *whole;
    } else if (const float* fraction = std::get_if<float>(&value)) {
        entry["type"] = "float";
        entry["value"] = json::Number(*fraction);
    } else {
        entry["type"] = "text";
        entry["value"] = std::get<std::string>(value);
    }
    return entry;
}

}  // namespace

// Unusable storage and a missing item give the same answer; Available() tells them apart.
std::optional<std::string> MemoryItemStorage::Get(const std::string& name) const {
    if (!available) return std::nullopt;
    const auto it = items.find(name);
    if (it == items.end()) return std::nullopt;
    return it->second;
}

// A refused call changes neither `items` nor `writes`, so `writes` counts successful calls only.
bool MemoryItemStorage::Set(const std::string& name, const std::string& text) {
    if (!available || refuseWrites) return false;
    items[name] = text;
    ++writes;
    return true;
}

ItemPreferenceStore::ItemPreferenceStore(ItemStorage& storage, std::string name, WarningHandler warn)
    : storage_(storage), name_(std::move(name)), warn_(std::move(warn)) {
    // Runs in the constructor, so `warn` may be called before the caller has the store; conditions
    // wait in the base class until they are taken.
    Load();
}

void ItemPreferenceStore::Warn(const std::string& warning) const {
    // The handler is optional, and calling an empty std::function would throw.
    if (warn_) warn_(warning);
}

void ItemPreferenceStore::Load() {
    if (!storage_.Available()) {
        Warn("the browser's storage cannot be used; the preferences are kept in memory for this page");
        ReportCondition(StoreCondition::NotKept);
        return;
    }
    const std::optional<std::string> text = storage_.Get(name_);
    // A first run: the store starts empty, and since dirty_ stays false nothing is written until a
    // value changes.
    if (!text) return;
    // Read member by member: a member that holds what no value holds (a number past a double's
    // range, half a surrogate pair) is only that entry's problem; the object itself must be JSON, within the depth (a deeper one would make
    // writing it back recurse past the stack).
    json::OutsideObject document = json::ParseOutsideObject(*text);
    if (document.problem != json::OutsideProblem::None) {
        MoveAside(*text, json::ProblemText(document.problem));
        return;
    }
    if (!document.notAnObject.is_discarded()) {
        MoveAside(*text, std::string("it is ") + KindOf(document.notAnObject) + ", not an object");
        return;
    }
    // A key that comes twice is the last one's, as the browser's own reading of JSON takes it.
    std::map<std::string, std::string> problems;
    for (json::OutsideMember& member : document.members) {
        PreferenceValue value;
        // The first problem found is the one reported; ReadEntry runs only when the key is UTF-8
        // and the value has neither of the two parse problems.
        const std::string problem = !IsValidUtf8(member.key) ? "a key that is not UTF-8"
                                    : member.value.problem == json::OutsideProblem::NumberPastRange
                                        ? "a number too large to read"
                                    : member.value.problem == json::OutsideProblem::HalfSurrogate
                                        ? "a text with half of a UTF-16 surrogate pair"
                                        : ReadEntry(member.value.value, value);
        // emplace does not replace an existing key, so traces of an earlier duplicate are removed
        // first. If a key comes first with a good value and then with a bad one, it ends up only
        // in unusable_, with one problem.
        values_.erase(member.key);
        unusable_.erase(member.key);
        problems.erase(member.key);
        if (problem.empty()) {
            values_.emplace(member.key, std::move(value));
            continue;
        }
        unusable_.emplace(member.key, std::string(member.text));
        problems.emplace(member.key, problem);
    }
    SkippedEntries skipped;
    // Noted after the loop so that a repeated key counts once, with its last problem. Skipping
    // entries does not set dirty_, so it causes no write by itself.
    for (const auto& [key, problem] : problems) skipped.Note(key, problem);
    if (skipped.Count() > 0) Warn(skipped.Warning(name_, "entry", "entries"));
}

// Called from Load before any member is read, while values_ and unusable_ are still empty.
void ItemPreferenceStore::MoveAside(const std::string& text, const std::string& reason) {
    for (int number = 1; number <= kMostAsideItems; ++number) {
        const std::string aside = name_ + ".damaged-" + std::to_string(number);
        if (storage_.Get(aside)) continue;
        // A refused write ends the search instead of moving on to the next number.
        if (!storage_.Set(aside, text)) break;
        Warn(name_ + " cannot be used (" + reason + "); it was copied to " + aside +
             " and the preferences start afresh");
        ReportCondition(StoreCondition::Damaged);
        // Flush does nothing unless dirty_ is set. With both maps empty it writes {} over the
        // damaged item, so the next start does not set the same text aside again.
        dirty_ = true;
        Flush();
        return;
    }
    // With no copy aside, the item itself is the only copy: it is left as it is.
    leftAsItIs_ = true;
    Warn(name_ + " cannot be used (" + reason + ") and cannot be copied aside; it is left as it is and the " +
         "preferences are kept in memory for this page");
    ReportCondition(StoreCondition::NotKept);
}

// Reached through the base class's setters when a key is added or its value differs. The raw entry
// kept from loading gives way to the game's value; the write itself waits for Flush.
void ItemPreferenceStore::Changed(const std::string& key) {
    unusable_.erase(key);
    dirty_ = true;
}

std::string ItemPreferenceStore::Serialise(const std::map<std::string, PreferenceValue, std::less<>>& values,
                                           const std::map<std::string, std::string>& keptAsTheyWere,
                                           std::vector<std::string>* leftOut) {
    // A sorted map, so kept entries and current values come out interleaved in key order.
    std::map<std::string, std::string> entries;  // key -> its entry's JSON text
    for (const auto& [key, value] : values) {
        const std::string* text = std::get_if<std::string>(&value);
        if (!IsValidUtf8(key) || (text != nullptr && !IsValidUtf8(*text))) {
            if (leftOut != nullptr) leftOut->push_back(key);
            continue;
        }
        entries.emplace(key, json::Line(EntryJson(value)));
    }
    // insert leaves existing keys alone, so a current value wins over a kept entry of the same
    // key.
    entries.insert(keptAsTheyWere.begin(), keptAsTheyWere.end());
    // The object's text is put together here: a JSON object that keeps its keys' order finds each key
    // by a search of those before it, which made a large board's save take a time that grows with
    // the square of its cells (a fifth of a second on 100 x 200, at every landing).
    std::string document = "{";
    for (const auto& [key, entry] : entries) {
        // A size above 1 means an entry already follows the opening brace, so the comma falls only
        // between entries.
        if (document.size() > 1) document += ',';
        document += json::Line(Value(key));
        document += ':';
        // Already JSON text; wrapping it in a Value would write it as a quoted string.
        document += entry;
    }
    document += '}';
    return document;
}

// Keys left out do not make the write fail: the result is only whether the storage took the item.
bool ItemPreferenceStore::Write() {
    std::vector<std::string> leftOut;
    const std::string text = Serialise(values_, unusable_, &leftOut);
    for (const std::string& key : leftOut) {
        // insert reports true only the first time a key is added, so later writes do not repeat
        // the warning.
        if (!toldNotUtf8_.insert(key).second) continue;
        Warn("the preference " + QuotedExcerpt(key, kExcerptLength) +
             " is not UTF-8 text, which the browser's storage cannot keep; it is kept in memory for this page");
    }
    return storage_.Set(name_, text);
}

void ItemPreferenceStore::Flush() {
    // These returns leave dirty_ as it is, so changes made while the storage is unavailable are
    // written by a later flush once it is back.
    if (!dirty_ || leftAsItIs_ || !storage_.Available()) return;
    // The countdown starts at kFlushesBetweenRetries, and the flush that brings it to 0 tries
    // again. Flushes that returned above do not count.
    if (failing_ && --flushesUntilRetry_ > 0) return;
    if (!Write()) {
        // One warning for each run of failures: failing_ is cleared by a successful write, so a
        // later refusal warns again.
        if (!failing_) {
            Warn("cannot save the preferences in " + name_ +
                 " (the browser's storage refuses it: full?); they are kept in memory and saved once it works again");
            ReportCondition(StoreCondition::NotSaved);
        }
        failing_ = true;
        flushesUntilRetry_ = kFlushesBetweenRetries;
        return;
    }
    failing_ = false;
    dirty_ = false;
}

}  // namespace platform
