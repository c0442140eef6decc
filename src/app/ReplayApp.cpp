#include "app/ReplayApp.h"

#include <memory>
#include <optional>

#include "app/AppOptions.h"
#include "app/ReplayPosition.h"

platform::ReplayStart MakeReplayStart(std::uint64_t seed, const std::string& systemLanguage,
                                      const platform::PreferenceStore& store, config::BoardSize board) {
    platform::ReplayStart start;
    start.seed = seed;
    start.systemLanguage = systemLanguage;
    for (auto& entry : store.Entries()) {
        if (PreferenceProblem(entry.first, entry.second).empty()) start.preferences.push_back(std::move(entry));
    }
    start.board = std::to_string(board.columns) + "x" + std::to_string(board.rows);
    return start;
}

bool ReplayBoard(const platform::ReplayStart& start, config::BoardSize& board, std::string& error) {
    board = config::BoardSize{};
    if (start.board.empty()) return true;
    const std::optional<config::BoardSize> recorded = ParseBoardSize(start.board, error);
    if (!recorded) {
        error = "the replay's board: " + error;
        return false;
    }
    board = *recorded;
    return true;
}

std::unique_ptr<platform::MemoryPreferenceStore> ReplayPreferences(const platform::ReplayStart& start) {
    auto store = std::make_unique<platform::MemoryPreferenceStore>();
    for (const auto& [key, value] : start.preferences) {
        if (const int* number = std::get_if<int>(&value)) {
            store->SetInt(key, *number);
        } else if (const float* decimal = std::get_if<float>(&value)) {
            store->SetFloat(key, *decimal);
        } else {
            store->SetString(key, std::get<std::string>(value));
        }
    }
    return store;
}
