#pragma once
// A fresh, started game scene for the core, view and fall tests: the shared state reset, the
// content made once per test binary, the real scene started with a memory store (the game waits in
// the main menu, paused), and a few helpers to set and read the field.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <ostream>
#include <vector>

#include "app/GameSession.h"
#include "core/CellCode.h"
#include "core/GameManager.h"
#include "core/Global.h"
#include "flow/MainMenu.h"
#include "motion/MovingDown.h"
#include "platform/Engine.h"
#include "platform/PreferenceStore.h"
#include "scene/GameContent.h"
#include "view/DrawTiles.h"
#include "view/NextFigure.h"
#include "view/Tile.h"

namespace core_test {

struct Cell {
    int x = 0;
    int y = 0;
    bool operator==(const Cell&) const = default;
};
inline void PrintTo(const Cell& cell, std::ostream* out) { *out << "(" << cell.x << ", " << cell.y << ")"; }
using Cells = std::vector<Cell>;

// The four cells of each figure when it is placed on an empty board 10 columns wide, in the order
// the placement scans them (row 0 first, columns from the left). Index = figure index.
inline const std::array<Cells, 7> kSpawnCells = {{
    {{4, 0}, {5, 0}, {6, 0}, {4, 1}},  // L
    {{4, 0}, {5, 0}, {4, 1}, {5, 1}},  // square
    {{4, 0}, {5, 0}, {6, 0}, {6, 1}},  // J
    {{3, 1}, {4, 1}, {5, 1}, {6, 1}},  // straight line
    {{5, 0}, {6, 0}, {4, 1}, {5, 1}},  // S
    {{4, 0}, {5, 0}, {5, 1}, {6, 1}},  // Z
    {{5, 0}, {4, 1}, {5, 1}, {6, 1}},  // T
}};
// The spawn box starts at column 3 of a board 10 wide: a figure's preview slot is its spawn cell
// moved 3 columns left.
inline constexpr int kSpawnBoxColumn = 3;

inline const GameContent& SharedContent() {
    static const std::unique_ptr<GameContent> content = LoadGameContent();
    return *content;
}

class CoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Global::Reset();
        platform::EngineServices services;
        services.preferences = &store;
        services.os = &os;
        session = std::make_unique<GameSession>(services, 1, SharedContent());
    }
    void TearDown() override {
        session.reset();
        Global::Reset();  // the tiles went with the scene
    }

    platform::Engine& Engine() { return session->GetEngine(); }
    GameManager& Manager() { return session->Manager(); }
    MovingDown& Fall() { return *Manager().script_movingDown; }
    DrawTiles& Drawing() { return *Manager().script_drawTiles; }
    NextFigure& Preview() { return *Manager().script_nextFigure; }
    MainMenu& Menu() { return *Manager().script_mainMenu; }

    void StartGame() { Menu().Button_NewGame(); }
    void RunFrames(int count, float dt = 1.0f / 30.0f) {
        for (int i = 0; i < count; ++i) Engine().RunFrame(dt);
    }

    static void ClearField() { Global::field.Fill(cell::kEmpty); }
    static void Put(int code, const Cells& cells) {
        for (const Cell& c : cells) Global::field(c.x, c.y) = code;
    }
    // Cells whose code satisfies `kind`, row by row from the top.
    template <class Kind>
    static Cells CellsWhere(Kind kind) {
        Cells cells;
        for (int y = 0; y < Global::sizeY; ++y) {
            for (int x = 0; x < Global::sizeX; ++x) {
                if (kind(Global::field(x, y))) cells.push_back({x, y});
            }
        }
        return cells;
    }
    static Cells FallingCells() { return CellsWhere(cell::IsFalling); }
    static Cells StaticCells() { return CellsWhere(cell::IsStatic); }
    static Cells Shifted(const Cells& cells, int dx, int dy) {
        Cells moved;
        for (const Cell& c : cells) moved.push_back({c.x + dx, c.y + dy});
        return moved;
    }
    static bool GridIsEmpty(const Grid<int>& grid) { return grid == Grid<int>(grid.SizeX(), grid.SizeY()); }

    static platform::SpriteView& ViewOf(Tile* tile) { return *tile->sr_tile; }

    platform::MemoryPreferenceStore store;
    platform::RecordingOsServices os;
    std::unique_ptr<GameSession> session;
};

}  // namespace core_test
