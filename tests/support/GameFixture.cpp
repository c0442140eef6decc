/*
 * Builds a session for each test and translates between the field's integer codes and text
 * pictures with one character per cell. SetUp creates the session from the fixture's own
 * preference store and OS services, and the accessors reach the components through its manager, so
 * they work only between SetUp and TearDown. The field helpers read and write the grids in Global
 * directly, without running the engine.
 */
#include "support/GameFixture.h"

#include "core/CellCode.h"
#include "core/Global.h"
#include "flow/MainMenu.h"
#include "motion/MovingDown.h"
#include "platform/Engine.h"
#include "view/DrawTiles.h"
#include "view/NextFigure.h"
#include "view/Tile.h"

namespace {

// A symbol outside both ranges, '?' included, becomes an empty cell and raises no error. 'C' gives
// 11 + 2 = 13.
int CodeOf(char symbol) {
    if (symbol >= '1' && symbol <= '9') return symbol - '0';
    if (symbol >= 'A' && symbol <= 'I') return 11 + (symbol - 'A');
    return cell::kEmpty;
}

char SymbolOf(int code) {
    if (cell::IsEmpty(code)) return '.';
    if (cell::IsFalling(code)) return static_cast<char>('0' + code);
    if (cell::IsStatic(code)) return static_cast<char>('A' + (code - 11));
    return '?';
}

// Rows form the outer loop, so the result has the order of CellPos and kSpawnCells and can be
// compared without sorting.
template <class Kind>
Cells CellsWhere(Kind kind) {
    Cells cells;
    for (int y = 0; y < Global::sizeY; ++y) {
        for (int x = 0; x < Global::sizeX; ++x) {
            if (kind(Global::field(x, y))) cells.push_back({x, y});
        }
    }
    return cells;
}

}  // namespace

void PrintTo(const CellPos& cell, std::ostream* out) { *out << "(" << cell.x << ", " << cell.y << ")"; }

void GameFixture::SetUp() {
    platform::EngineServices services;
    // The services hold pointers to members of the fixture, so these must outlive the session;
    // TearDown ends it while they still exist.
    services.preferences = &preferences_;
    services.os = &os_;
    session_ = std::make_unique<GameSession>(services, seed_, SharedGameContent());
}

void GameFixture::TearDown() { session_.reset(); }

MovingDown& GameFixture::Fall() { return *Manager().script_movingDown; }
DrawTiles& GameFixture::Drawing() { return *Manager().script_drawTiles; }
NextFigure& GameFixture::Preview() { return *Manager().script_nextFigure; }
MainMenu& GameFixture::Menu() { return *Manager().script_mainMenu; }

void GameFixture::StartGame() { Menu().Button_NewGame(); }

void GameFixture::ClearField() { Global::field.Fill(cell::kEmpty); }

void GameFixture::SetRows(int firstRow, const std::vector<std::string>& rows) {
    ClearField();
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const int y = firstRow + static_cast<int>(r);
        // A row of the wrong length ends only this function: the rows before it stay written, and
        // the calling test runs on, marked as failed.
        ASSERT_EQ(static_cast<int>(rows[r].size()), Global::sizeX) << "row " << y;
        for (int x = 0; x < Global::sizeX; ++x) Global::field(x, y) = CodeOf(rows[r][static_cast<std::size_t>(x)]);
    }
}

void GameFixture::SetBottomRows(const std::vector<std::string>& rows) {
    // On a board 20 high, two rows start at row 18.
    SetRows(Global::sizeY - static_cast<int>(rows.size()), rows);
}

std::vector<std::string> GameFixture::Rows(int firstRow, int count) const {
    std::vector<std::string> rows;
    for (int y = firstRow; y < firstRow + count; ++y) {
        std::string row;
        for (int x = 0; x < Global::sizeX; ++x) row += SymbolOf(Global::field(x, y));
        rows.push_back(row);
    }
    return rows;
}

std::vector<std::string> GameFixture::BottomRows(int count) const { return Rows(Global::sizeY - count, count); }

void GameFixture::Place(int code, const Cells& cells) {
    for (const CellPos& cell : cells) Global::field(cell.x, cell.y) = code;
}

Cells GameFixture::FallingCells() const { return CellsWhere(cell::IsFalling); }

Cells GameFixture::StaticCells() const { return CellsWhere(cell::IsStatic); }

bool GameFixture::BufferFieldIsEmpty() const { return GridIsEmpty(Global::bufferField); }

// Empty here means equal to a newly made grid of the same size; cell::IsEmpty is not asked.
bool GameFixture::GridIsEmpty(const Grid<int>& grid) { return grid == Grid<int>(grid.SizeX(), grid.SizeY()); }

// Nothing is clipped to the board: {4, 0} moved by dx = -3 gives {1, 0}.
Cells GameFixture::Shifted(const Cells& cells, int dx, int dy) {
    Cells moved;
    for (const CellPos& c : cells) moved.push_back({c.x + dx, c.y + dy});
    return moved;
}

platform::SpriteView& GameFixture::ViewOf(const Tile* tile) { return *tile->sr_tile; }

void GameFixture::RunFrames(int count, float deltaTime) {
    for (int i = 0; i < count; ++i) Engine().RunFrame(deltaTime);
}

void GameFixture::BeginInputFrame(float deltaTime) {
    Engine().Keys().BeginFrame();
    Engine().Clock().deltaTime = deltaTime;
}

void GameFixture::KeyDown(platform::Key key) { Engine().Keys().QueueDown(key); }

void GameFixture::KeyUp(platform::Key key) { Engine().Keys().QueueUp(key); }
