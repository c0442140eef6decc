#pragma once
// THE fixture of the game's tests: a fresh, started game scene for every test (the game waits in
// the main menu, paused), made with the content made once per test binary, a memory preference
// store and recording OS services the test can reach, and helpers to set and read the field.
#include <gtest/gtest.h>

#include <array>
#include <compare>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "core/GameManager.h"
#include "core/Grid.h"
#include "platform/input/Keyboard.h"
#include "platform/services/OsServices.h"
#include "platform/store/PreferenceStore.h"
#include "platform/scene/SceneObject.h"
#include "platform/draw/SpriteView.h"
#include "support/SharedContent.h"

class DrawTiles;
class MainMenu;
class MovingDown;
class NextFigure;
class Tile;

// A board cell; cells order row by row from the top, as the field is scanned.
struct CellPos {
    int x = 0;
    int y = 0;
    bool operator==(const CellPos&) const = default;
    std::strong_ordering operator<=>(const CellPos& other) const {
        if (const auto byRow = y <=> other.y; byRow != 0) return byRow;
        return x <=> other.x;
    }
};
void PrintTo(const CellPos& cell, std::ostream* out);
using Cells = std::vector<CellPos>;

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

class GameFixture : public ::testing::Test {
protected:
    static constexpr std::uint64_t kDefaultSeed = 7;

    // `seed`: of the game's random generator (the figures, the block sprites, the sounds).
    explicit GameFixture(std::uint64_t seed = kDefaultSeed) : seed_(seed) {}
    void SetUp() override;
    void TearDown() override;

    platform::Engine& Engine() { return session_->GetEngine(); }
    GameManager& Manager() { return session_->Manager(); }
    // The component of type T on "World".
    template <class T>
    T& Get() {
        T* component = Manager().GetObject().GetComponent<T>();
        EXPECT_NE(component, nullptr);
        return *component;
    }
    MovingDown& Fall();
    DrawTiles& Drawing();
    NextFigure& Preview();
    MainMenu& Menu();
    // The services the session was started with.
    platform::MemoryPreferenceStore& Preferences() { return preferences_; }
    platform::RecordingOsServices& Os() { return os_; }

    // What the main menu's New Game does: a new game, running.
    void StartGame();

    // Field pictures, one string per row from the top: '.' empty, '1'..'9' a falling cell,
    // 'A'..'I' a static block 11..19 (A = 11, the L's colour), '?' any other value when read.
    void ClearField();
    void SetRows(int firstRow, const std::vector<std::string>& rows);  // the other rows are emptied
    void SetBottomRows(const std::vector<std::string>& rows);
    std::vector<std::string> Rows(int firstRow, int count) const;
    std::vector<std::string> BottomRows(int count) const;

    void Place(int code, const Cells& cells);
    // Cells holding a falling code, or a static block, row by row from the top.
    Cells FallingCells() const;
    Cells StaticCells() const;
    bool BufferFieldIsEmpty() const;
    static bool GridIsEmpty(const Grid<int>& grid);
    static Cells Shifted(const Cells& cells, int dx, int dy);
    // The sprite view a field or preview tile draws with.
    static platform::SpriteView& ViewOf(const Tile* tile);

    // Runs whole frames of the engine.
    void RunFrames(int count, float deltaTime = 1.0f / 30.0f);
    // Only the start of a frame: the queued key edges take effect and the frame step is set, so
    // a handler can be called on its own.
    void BeginInputFrame(float deltaTime);
    void KeyDown(platform::Key key);
    void KeyUp(platform::Key key);

private:
    std::uint64_t seed_;
    platform::MemoryPreferenceStore preferences_;
    platform::RecordingOsServices os_;
    std::unique_ptr<GameSession> session_;
};
