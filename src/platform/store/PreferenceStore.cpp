/*
 * Holds preference values in an ordered map and tells derived stores, through Changed, when one is
 * added or altered. The typed setters all go through Set, which drops repeats of the same value;
 * the typed getters never convert between types. Conditions for the player travel separately,
 * queued by ReportCondition until TakeConditions empties the queue.
 */
#include "platform/store/PreferenceStore.h"

#include <algorithm>
#include <utility>

#include "platform/services/TextExcerpt.h"

namespace platform {

void PreferenceStore::ReportCondition(StoreCondition condition) {
    // reported_ is never cleared, so a condition already taken is not queued a second time.
    if (std::find(reported_.begin(), reported_.end(), condition) != reported_.end()) return;
    reported_.push_back(condition);
    pending_.push_back(condition);
}

std::vector<StoreCondition> PreferenceStore::TakeConditions() { return std::exchange(pending_, {}); }

void SkippedEntries::Note(std::string_view key, const std::string& problem) {
    // Every entry is counted but only the first kShown are kept as text: after seven, Warning
    // lists five and ends with "; and 2 more".
    if (++count_ <= kShown) shown_.push_back(QuotedExcerpt(key, kKeyExcerptLength) + " (" + problem + ")");
}

// Meant for a Count() above 0; with none noted the sentence would end after its colon.
std::string SkippedEntries::Warning(const std::string& place, std::string_view one, std::string_view many) const {
    std::string warning = place + ": skipped " + std::to_string(count_) + " " + std::string(count_ == 1 ? one : many) +
                          " that cannot be used: ";
    for (std::size_t i = 0; i < shown_.size(); ++i) warning += (i == 0 ? "" : "; ") + shown_[i];
    if (count_ > shown_.size()) warning += "; and " + std::to_string(count_ - shown_.size()) + " more";
    return warning;
}

// True whatever type the key holds, which tells a stored 0 from a missing key.
bool MemoryPreferenceStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

int MemoryPreferenceStore::GetInt(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return 0;
    // No conversion: a key holding the float 2.0 reads as 0 here.
    const int* value = std::get_if<int>(&it->second);
    return value != nullptr ? *value : 0;
}

float MemoryPreferenceStore::GetFloat(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return 0.0f;
    const float* value = std::get_if<float>(&it->second);
    return value != nullptr ? *value : 0.0f;
}

std::string MemoryPreferenceStore::GetString(std::string_view key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return {};
    const std::string* value = std::get_if<std::string>(&it->second);
    return value != nullptr ? *value : std::string();
}

void MemoryPreferenceStore::Set(std::string_view key, PreferenceValue value) {
    auto it = values_.find(key);
    if (it != values_.end()) {
        // Equality covers the type too, so replacing int 1 with float 1.0 is a change. A NaN never
        // equals itself, so setting it again always counts as one.
        if (it->second == value) return;
        it->second = std::move(value);
    } else {
        it = values_.emplace(std::string(key), std::move(value)).first;
    }
    // Called after the map is updated, so an override already sees the new value in values_.
    Changed(it->first);
}

void MemoryPreferenceStore::SetInt(std::string_view key, int value) { Set(key, value); }
void MemoryPreferenceStore::SetFloat(std::string_view key, float value) { Set(key, value); }
void MemoryPreferenceStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

// A copy, so later changes to the store do not affect it.
std::vector<std::pair<std::string, PreferenceValue>> MemoryPreferenceStore::Entries() const {
    return {values_.begin(), values_.end()};
}

}  // namespace platform
