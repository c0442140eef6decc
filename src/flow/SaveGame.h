#pragma once
// The saved game in the preference store: written as play goes on (a new game at once, then at
// each landing), when the application goes to the background and when the player confirms exit,
// and wiped after a game over. Each save writes the whole game of one moment, every key of it
// whether it changed or not (PreferenceStore::WriteTogether); the store's next flush keeps it
// whole, so a page or a program closed without a word leaves the last landing, and two copies of
// the game on one store leave the game that one of them saved last, never a mix of both.
#include <string>

#include "platform/scene/Component.h"

class GameManager;

class SaveGame : public platform::Component {
public:
    std::string_view TypeName() const override { return "SaveGame"; }
    void Awake() override;
    void Reflect(platform::Reflection& reflection) override;

    // Stores the score, the fall interval, the next figure and every cell, while a game is on.
    void Save();
    // The saved game becomes an empty one: score 0, the starting fall interval, every cell empty.
    void ClearSaves();

    // The key of one board cell: column x from the left, row y from the top ("field_3_17").
    static std::string CellKey(int x, int y);
    // Whether the saved game was played on this game's board: a game saved on another board is not
    // offered (its cells would not fit). The board is stored ("board", "20x40") by a game on any board
    // but the scene's default one, and kept up to date once stored; none stored means the default.
    bool SavedBoardMatches() const;

    GameManager* gameManager = nullptr;
    int defaultColumns = 0;  // the scene's default board, set with the scene
    int defaultRows = 0;
};
