/*
 * Splits rows of labels and toggles into single calls to the virtual Label and Toggle.
 */
#include "platform/scene/Reflection.h"

namespace platform {

namespace {

// Reflects each entry of a row as `name[i]`.
template <class Entry, class ReflectOne>
void ReflectRow(std::string_view name, const std::vector<Entry*>& row, ReflectOne reflectOne) {
    // Null entries are passed on and keep their index: with row[1] null, a row named "score" still
    // gives its third entry as score[2].
    for (std::size_t i = 0; i < row.size(); ++i) reflectOne(std::string(name) + "[" + std::to_string(i) + "]", row[i]);
}

}  // namespace

void Reflection::Labels(std::string_view name, const std::vector<TextLabel*>& labels) {
    ReflectRow(name, labels, [this](const std::string& entry, const TextLabel* label) { Label(entry, label); });
}

void Reflection::Toggles(std::string_view name, const std::vector<platform::Toggle*>& toggles) {
    ReflectRow(name, toggles,
               [this](const std::string& entry, const platform::Toggle* toggle) { Toggle(entry, toggle); });
}

}  // namespace platform
