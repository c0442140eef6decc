#pragma once
// A fresh game scene for every test: the shared state reset, the real scene built and started
// (the game waits in the main menu, paused), and helpers to set and read the field.
#include <gtest/gtest.h>

#include <compare>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "core/GameManager.h"
#include "platform/Keyboard.h"
#include "platform/SceneObject.h"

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

// The game's content, made once per test binary.
const GameContent& SharedGameContent();

class GameFixture : public ::testing::Test {
protected:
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

    // What the main menu's New Game does: a new game, running.
    void StartGame();

    // Field pictures, one string per row from the top: '.' empty, '1'..'9' a falling cell,
    // 'A'..'I' a static block 11..19 (A = 11, the L's colour), '?' any other value when read.
    void ClearField();
    void SetRows(int firstRow, const std::vector<std::string>& rows);  // the other rows are emptied
    void SetBottomRows(const std::vector<std::string>& rows);
    std::vector<std::string> Rows(int firstRow, int count) const;
    std::vector<std::string> BottomRows(int count) const;

    void Place(int code, const std::vector<CellPos>& cells);
    // Cells holding a falling code, row by row from the top.
    std::vector<CellPos> FallingCells() const;
    bool BufferFieldIsEmpty() const;

    // Runs whole frames of the engine.
    void RunFrames(int count, float deltaTime = 1.0f / 30.0f);
    // Only the start of a frame: the queued key edges take effect and the frame step is set, so
    // a handler can be called on its own.
    void BeginInputFrame(float deltaTime);
    void KeyDown(platform::Key key);
    void KeyUp(platform::Key key);

private:
    std::unique_ptr<GameSession> session_;
};
