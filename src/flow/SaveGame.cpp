/*
 * Writes the running game to the preference store and later tells whether that game fits the
 * present board. Save and ClearSaves first set the single values, then pass the complete key list
 * to WriteGameTogether, so the values must be in the store before that call. CellKey gives the
 * cell names to both steps, which keeps the values and the list in agreement.
 */
#include "flow/SaveGame.h"

#include <cstddef>
#include <iterator>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/Global.h"
#include "flow/PreferenceKeys.h"
#include "platform/Engine.h"
#include "platform/scene/Reflection.h"

void SaveGame::Awake() { gameManager = GetObject().GetComponent<GameManager>(); }

std::string SaveGame::CellKey(int x, int y) {
    std::string key(pref::kCellPrefix);
    key += std::to_string(x);
    // The separator keeps keys apart: without it column 1, row 11 and column 11, row 1 would both
    // end in "111".
    key += '_';
    key += std::to_string(y);
    return key;
}

namespace {
std::string BoardText(int columns, int rows) { return std::to_string(columns) + "x" + std::to_string(rows); }

// The keys of the saved game, written together by every save: another copy of the game saving in
// the same store replaces the whole game, never a part of it.
void WriteGameTogether(platform::PreferenceStore& store) {
    constexpr std::string_view kGameKeys[] = {pref::kIsGameProcess, pref::kBoard, pref::kCurrentScore,
                                              pref::kTimeMoveDelay, pref::kNextFigure};
    std::vector<std::string> keys(std::begin(kGameKeys), std::end(kGameKeys));
    // Room for the five single keys and one per cell: 805 on a 20x40 board.
    keys.reserve(keys.size() + static_cast<std::size_t>(Global::sizeX) * static_cast<std::size_t>(Global::sizeY));
    for (int y = 0; y < Global::sizeY; ++y) {
        for (int x = 0; x < Global::sizeX; ++x) keys.push_back(SaveGame::CellKey(x, y));
    }
    store.WriteTogether(keys);
}
}  // namespace

bool SaveGame::SavedBoardMatches() const {
    const platform::PreferenceStore& store = GetEngine().Preferences();
    const std::string saved =
        store.HasKey(pref::kBoard) ? store.GetString(pref::kBoard) : BoardText(defaultColumns, defaultRows);
    return saved == BoardText(Global::sizeX, Global::sizeY);
}

void SaveGame::Save() {
    platform::PreferenceStore& store = GetEngine().Preferences();
    // Save reads this flag but never sets it; with any value but 1 the stored game stays
    // untouched.
    if (store.GetInt(pref::kIsGameProcess) != 1) return;
    if (!Global::isGame) return;
    // A key already there is rewritten even on the default board; otherwise a size left by an
    // earlier game would make SavedBoardMatches refuse this one.
    if (store.HasKey(pref::kBoard) || Global::sizeX != defaultColumns || Global::sizeY != defaultRows) {
        store.SetString(pref::kBoard, BoardText(Global::sizeX, Global::sizeY));
    }
    store.SetInt(pref::kCurrentScore, Global::score);
    store.SetFloat(pref::kTimeMoveDelay, Global::timeMoveDelay);
    store.SetInt(pref::kNextFigure, Global::nextFigureNumber);
    for (int y = 0; y < Global::sizeY; ++y) {
        for (int x = 0; x < Global::sizeX; ++x) store.SetInt(CellKey(x, y), Global::field(x, y));
    }
    WriteGameTogether(store);
}

void SaveGame::ClearSaves() {
    platform::PreferenceStore& store = GetEngine().Preferences();
    store.SetInt(pref::kCurrentScore, 0);
    // The manager's starting interval is stored, not Global::timeMoveDelay, which shortens during
    // a game. The flag, the board text and the next figure keep their stored values.
    store.SetFloat(pref::kTimeMoveDelay, gameManager->timeDelay);
    for (int y = 0; y < Global::sizeY; ++y) {
        for (int x = 0; x < Global::sizeX; ++x) store.SetInt(CellKey(x, y), 0);
    }
    WriteGameTogether(store);
}

void SaveGame::Reflect(platform::Reflection& r) {
    r.Operation("Save", [this] { Save(); });
    r.Operation("ClearSaves", [this] { ClearSaves(); });
}
