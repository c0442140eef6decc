/*
 * Turns the falling figure by looking up cell offsets instead of computing a rotation. Attempt
 * clears the buffer field, finds the anchor and calls the figure's operation, which comes back
 * through ApplyTable. That recognises the orientation, picks the case for the anchor's position,
 * checks the target cells and only then writes to the buffer and has the manager copy it to the
 * field. Field, buffer and the rotating flag are shared through Global, so the buffer must be
 * cleared before each ApplyTable.
 */
#include "motion/RotationTables.h"

#include "core/CellCode.h"
#include "core/GameManager.h"
#include "core/Global.h"
#include "ui/SoundPlayer.h"
#include "view/DrawTiles.h"

namespace rotation {

namespace {

// Orientations: cells as offsets from the anchor, in the numbering of the first placement (0) and
// one more for each quarter turn clockwise.
constexpr Orientation kLOrientations[] = {
    {0, {{0, 0}, {1, 0}, {2, 0}, {0, 1}}},
    {1, {{0, 0}, {1, 0}, {1, 1}, {1, 2}}},
    {2, {{0, 0}, {-2, 1}, {-1, 1}, {0, 1}}},
    {3, {{0, 0}, {0, 1}, {0, 2}, {1, 2}}},
};
// Offsets must be measured from the leftmost cell of the top row, the cell FindAnchor returns.
// That is why row 0 has no negative dx, while lower rows may reach left of the anchor, as (-1, 2)
// does in orientation 1.
constexpr Orientation kJOrientations[] = {
    {0, {{0, 0}, {1, 0}, {2, 0}, {2, 1}}},
    {1, {{0, 0}, {0, 1}, {-1, 2}, {0, 2}}},
    {2, {{0, 0}, {0, 1}, {1, 1}, {2, 1}}},
    {3, {{0, 0}, {1, 0}, {0, 1}, {0, 2}}},
};
constexpr Orientation kLineOrientations[] = {
    {0, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
    {1, {{0, 0}, {0, 1}, {0, 2}, {0, 3}}},
};
constexpr Orientation kSOrientations[] = {
    {0, {{0, 0}, {1, 0}, {-1, 1}, {0, 1}}},
    {1, {{0, 0}, {0, 1}, {1, 1}, {1, 2}}},
};
constexpr Orientation kZOrientations[] = {
    {0, {{0, 0}, {1, 0}, {1, 1}, {2, 1}}},
    {1, {{0, 0}, {-1, 1}, {0, 1}, {-1, 2}}},
};
constexpr Orientation kTOrientations[] = {
    {0, {{0, 0}, {-1, 1}, {0, 1}, {1, 1}}},
    {1, {{0, 0}, {0, 1}, {1, 1}, {0, 2}}},
    {2, {{0, 0}, {1, 0}, {2, 0}, {1, 1}}},
    {3, {{0, 0}, {-1, 1}, {0, 1}, {0, 2}}},
};

// The cases of each turn. A case that names an edge places the figure of the general case moved
// away from that edge so that it stays on the board.
constexpr Case kRightLCases[] = {
    {0, Row(0), {{1, 1}, {1, 2}}, {{0, 0}, {1, 0}, {1, 1}, {1, 2}}, 1},  // top row
    {0, Row(1, kEnd - 3), {{0, -1}, {1, -1}, {1, 1}}, {{0, -1}, {1, -1}, {1, 0}, {1, 1}}, 1},
    {0, Row(kEnd - 2), {}, {}, kNoTurn},  // bottom row: stays as it is (the left turn has no such limit)
    {1, Column(0, kEnd - 3), {{2, 0}, {0, 1}, {2, 1}}, {{2, 0}, {0, 1}, {1, 1}, {2, 1}}, 2},
    {1, Column(kEnd - 2), {{-1, 1}, {0, 1}}, {{1, 0}, {-1, 1}, {0, 1}, {1, 1}}, 2},  // right wall
    {2, Row(0, kEnd - 3), {{-1, 0}, {-1, 2}, {0, 2}}, {{-1, 0}, {-1, 1}, {-1, 2}, {0, 2}}, 3},
    {2, Row(kEnd - 2), {{-1, -1}, {-1, 0}}, {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}}, 3},  // bottom row
    {3, Column(1, kEnd - 1), {{-1, 1}, {1, 1}, {-1, 2}}, {{-1, 1}, {0, 1}, {1, 1}, {-1, 2}}, 0},
    {3, Column(0), {{1, 1}, {2, 1}}, {{0, 1}, {1, 1}, {2, 1}, {0, 2}}, 0},  // left wall
};
// In each case newCells must match the cells of orientation `to`, seen from the new anchor, or the
// next attempt will not recognise the figure. For example, orientation 0 at (4, 5) becomes (5, 4),
// (5, 5), (4, 6), (5, 6); from the new anchor (5, 4) these are the offsets of orientation 1.
constexpr Case kRightJCases[] = {
    {0, Row(0), {{1, 1}, {0, 2}, {1, 2}}, {{1, 0}, {1, 1}, {0, 2}, {1, 2}}, 1},  // top row
    {0, Row(1, kEnd - 1), {{1, -1}, {0, 1}, {1, 1}}, {{1, -1}, {1, 0}, {0, 1}, {1, 1}}, 1},
    {1, Column(0, kEnd - 2), {{-1, 0}, {-1, 1}, {1, 1}}, {{-1, 0}, {-1, 1}, {0, 1}, {1, 1}}, 2},
    {1, Column(kEnd - 1), {{-2, 0}, {-2, 1}, {-1, 1}}, {{-2, 0}, {-2, 1}, {-1, 1}, {0, 1}}, 2},  // right wall
    {2, Row(0, kEnd - 3), {{1, 0}, {2, 0}, {1, 2}}, {{1, 0}, {2, 0}, {1, 1}, {1, 2}}, 3},
    {2, Row(kEnd - 2), {{1, -1}, {2, -1}, {1, 0}}, {{1, -1}, {2, -1}, {1, 0}, {1, 1}}, 3},  // bottom row
    {3, Column(1, kEnd - 1), {{-1, 1}, {1, 1}, {1, 2}}, {{-1, 1}, {0, 1}, {1, 1}, {1, 2}}, 0},
    {3, Column(0), {{1, 1}, {2, 1}, {2, 2}}, {{0, 1}, {1, 1}, {2, 1}, {2, 2}}, 0},  // left wall
};
// The straight line turns about its second cell: lying, into column n + 1; standing, into row m + 2.
constexpr Case kLineCases[] = {
    {0, Row(0), {{1, 1}, {1, 2}, {1, 3}}, {{1, 0}, {1, 1}, {1, 2}, {1, 3}}, 1},  // row 0
    {0, Row(1, kEnd - 3), {{1, -1}, {1, 1}, {1, 2}}, {{1, -1}, {1, 0}, {1, 1}, {1, 2}}, 1},
    {0, Row(kEnd - 2), {{1, -2}, {1, -1}, {1, 1}}, {{1, -2}, {1, -1}, {1, 0}, {1, 1}}, 1},  // row above the bottom row
    {0, Row(kEnd - 1), {{1, -3}, {1, -2}, {1, -1}}, {{1, -3}, {1, -2}, {1, -1}, {1, 0}}, 1},  // bottom row
    {1, Column(0), {{1, 2}, {2, 2}, {3, 2}}, {{0, 2}, {1, 2}, {2, 2}, {3, 2}}, 0},  // column 0
    {1, Column(1, kEnd - 3), {{-1, 2}, {1, 2}, {2, 2}}, {{-1, 2}, {0, 2}, {1, 2}, {2, 2}}, 0},
    {1, Column(kEnd - 2), {{-2, 2}, {-1, 2}, {1, 2}}, {{-2, 2}, {-1, 2}, {0, 2}, {1, 2}}, 0},  // second column from the right
    {1, Column(kEnd - 1), {{-3, 2}, {-2, 2}, {-1, 2}}, {{-3, 2}, {-2, 2}, {-1, 2}, {0, 2}}, 0},  // rightmost column
};
// The top-row case is the general one moved down a row, since the general turn needs row m - 1. In
// the general turn (0, 0) and (0, 1) are covered before and after, so just the two cells on the
// left are tested.
constexpr Case kSCases[] = {
    {0, Row(0), {{-1, 0}, {0, 2}}, {{-1, 0}, {-1, 1}, {0, 1}, {0, 2}}, 1},  // top row
    {0, Row(1, kEnd - 1), {{-1, -1}, {-1, 0}}, {{-1, -1}, {-1, 0}, {0, 0}, {0, 1}}, 1},
    {1, Column(0, kEnd - 3), {{1, 0}, {2, 0}}, {{1, 0}, {2, 0}, {0, 1}, {1, 1}}, 0},
    {1, Column(kEnd - 2), {{1, 0}, {-1, 1}}, {{0, 0}, {1, 0}, {-1, 1}, {0, 1}}, 0},  // right wall
};
constexpr Case kZCases[] = {
    {0, Row(0), {{0, 1}, {0, 2}}, {{1, 0}, {0, 1}, {1, 1}, {0, 2}}, 1},  // top row
    {0, Row(1, kEnd - 1), {{1, -1}, {0, 1}}, {{1, -1}, {0, 0}, {1, 0}, {0, 1}}, 1},
    {1, Column(0, kEnd - 2), {{-1, 0}, {1, 1}}, {{-1, 0}, {0, 0}, {0, 1}, {1, 1}}, 0},
    {1, Column(kEnd - 1), {{-2, 0}, {-1, 0}}, {{-2, 0}, {-1, 0}, {-1, 1}, {0, 1}}, 0},  // right wall
};
// A turned T shares three cells with the old one in the general cases, so one cell has to be
// empty. Moved away from an edge it shares two, and two cells are tested.
constexpr Case kRightTCases[] = {
    {0, Row(0, kEnd - 3), {{0, 2}}, {{0, 0}, {0, 1}, {1, 1}, {0, 2}}, 1},
    {0, Row(kEnd - 2), {{0, -1}, {1, 0}}, {{0, -1}, {0, 0}, {1, 0}, {0, 1}}, 1},  // bottom row
    {1, Column(1, kEnd - 1), {{-1, 1}}, {{-1, 1}, {0, 1}, {1, 1}, {0, 2}}, 2},
    {1, Column(0), {{2, 1}, {1, 2}}, {{0, 1}, {1, 1}, {2, 1}, {1, 2}}, 2},  // left wall
    {2, Row(1, kEnd - 1), {{1, -1}}, {{1, -1}, {0, 0}, {1, 0}, {1, 1}}, 3},
    {2, Row(0), {{0, 1}, {1, 2}}, {{1, 0}, {0, 1}, {1, 1}, {1, 2}}, 3},  // top row
    {3, Column(0, kEnd - 2), {{1, 1}}, {{0, 0}, {-1, 1}, {0, 1}, {1, 1}}, 0},
    {3, Column(kEnd - 1), {{-1, 0}, {-2, 1}}, {{-1, 0}, {-2, 1}, {-1, 1}, {0, 1}}, 0},  // right wall
};
// A general left turn undoes the general right turn of the same figure. An L of orientation 0 at
// (4, 5) turned right has its anchor at (4, 4) and orientation 1; the left case for 1 then gives
// (4, 5), (5, 5), (6, 5), (4, 6), the starting cells.
constexpr Case kLeftLCases[] = {
    {0, Row(0), {{1, 1}, {1, 2}, {2, 2}}, {{1, 0}, {1, 1}, {1, 2}, {2, 2}}, 3},  // top row
    {0, Row(1, kEnd - 1), {{1, -1}, {1, 1}, {2, 1}}, {{1, -1}, {1, 0}, {1, 1}, {2, 1}}, 3},
    {1, Column(0, kEnd - 3), {{0, 1}, {2, 1}, {0, 2}}, {{0, 1}, {1, 1}, {2, 1}, {0, 2}}, 0},
    {1, Column(kEnd - 2), {{-1, 1}, {0, 1}, {-1, 2}}, {{-1, 1}, {0, 1}, {1, 1}, {-1, 2}}, 0},  // right wall
    {2, Row(0, kEnd - 3), {{-2, 0}, {-1, 0}, {-1, 2}}, {{-2, 0}, {-1, 0}, {-1, 1}, {-1, 2}}, 1},
    {2, Row(kEnd - 2), {{-2, -1}, {-1, -1}, {-1, 0}}, {{-2, -1}, {-1, -1}, {-1, 0}, {-1, 1}}, 1},  // bottom row
    {3, Column(1, kEnd - 1), {{1, 0}, {-1, 1}, {1, 1}}, {{1, 0}, {-1, 1}, {0, 1}, {1, 1}}, 2},
    {3, Column(0), {{2, 0}, {1, 1}, {2, 1}}, {{2, 0}, {0, 1}, {1, 1}, {2, 1}}, 2},  // left wall
};
constexpr Case kLeftJCases[] = {
    {0, Row(0), {{1, 1}, {1, 2}}, {{1, 0}, {2, 0}, {1, 1}, {1, 2}}, 3},  // top row
    {0, Row(1, kEnd - 1), {{1, -1}, {2, -1}, {1, 1}}, {{1, -1}, {2, -1}, {1, 0}, {1, 1}}, 3},
    {1, Column(0, kEnd - 2), {{-1, 1}, {1, 1}, {1, 2}}, {{-1, 1}, {0, 1}, {1, 1}, {1, 2}}, 0},
    {1, Column(kEnd - 1), {{-2, 1}, {-1, 1}}, {{-2, 1}, {-1, 1}, {0, 1}, {0, 2}}, 0},  // right wall
    {2, Row(0, kEnd - 3), {{1, 0}, {0, 2}, {1, 2}}, {{1, 0}, {1, 1}, {0, 2}, {1, 2}}, 1},
    {2, Row(kEnd - 2), {{1, -1}, {1, 0}}, {{1, -1}, {1, 0}, {0, 1}, {1, 1}}, 1},  // bottom row
    {3, Column(1, kEnd - 1), {{-1, 0}, {-1, 1}, {1, 1}}, {{-1, 0}, {-1, 1}, {0, 1}, {1, 1}}, 2},
    {3, Column(0), {{1, 1}, {2, 1}}, {{0, 0}, {0, 1}, {1, 1}, {2, 1}}, 2},  // left wall
};
// Limits come from the cells the turned figure needs: orientation 0 reaches down to m + 2, so with
// 20 rows the general case ends at row 17 (kEnd - 3) and row 18 takes the raised one.
constexpr Case kLeftTCases[] = {
    {0, Row(0, kEnd - 3), {{0, 2}}, {{0, 0}, {-1, 1}, {0, 1}, {0, 2}}, 3},
    {0, Row(kEnd - 2), {{0, -1}, {-1, 0}}, {{0, -1}, {-1, 0}, {0, 0}, {0, 1}}, 3},  // bottom row
    {1, Column(1, kEnd - 1), {{-1, 1}}, {{0, 0}, {-1, 1}, {0, 1}, {1, 1}}, 0},
    {1, Column(0), {{1, 0}, {2, 1}}, {{1, 0}, {0, 1}, {1, 1}, {2, 1}}, 0},  // left wall
    {2, Row(1, kEnd - 1), {{1, -1}}, {{1, -1}, {1, 0}, {2, 0}, {1, 1}}, 1},
    {2, Row(0), {{2, 1}, {1, 2}}, {{1, 0}, {1, 1}, {2, 1}, {1, 2}}, 1},  // top row
    {3, Column(0, kEnd - 2), {{1, 1}}, {{-1, 1}, {0, 1}, {1, 1}, {0, 2}}, 2},
    {3, Column(kEnd - 1), {{-2, 1}, {-1, 2}}, {{-2, 1}, {-1, 1}, {0, 1}, {-1, 2}}, 2},  // right wall
};

bool OnBoard(int x, int y) { return Global::field.Contains(x, y); }

// The board test comes first so that the field is not read outside its bounds; orientations are
// tried at the edges too, where some of their offsets fall off the board.
bool HoldsCode(int x, int y, int code) { return OnBoard(x, y) && Global::field(x, y) == code; }

// All four cells must hold the anchor's own code, so neighbours with other codes do not disturb
// the match. With the code at (4, 5), (5, 5), (5, 6) and (5, 7), the L table gives orientation 1.
// No match means no turn.
std::optional<int> RecogniseOrientation(const Table& table, int n, int m, int code) {
    for (const Orientation& orientation : table.orientations) {
        bool matches = true;
        for (const Offset& cell : orientation.cells) matches = matches && HoldsCode(n + cell.dx, m + cell.dy, code);
        if (matches) return orientation.number;
    }
    return std::nullopt;
}

// The first fitting case wins. On a board of at least 4 by 4 cells the ranges of one orientation
// do not overlap, so their order is free; a new case that overlaps an older one would have to
// stand before it.
const Case* PickCase(const Table& table, int orientation, int n, int m) {
    for (const Case& candidate : table.cases) {
        // Limits from the end are resolved against the current board size here, so the tables hold
        // for other sizes.
        if (candidate.from == orientation && candidate.when.Holds(n, m, Global::sizeX, Global::sizeY)) return &candidate;
    }
    return nullptr;
}

// Refuses before anything is written, so a blocked turn leaves both fields as they were.
bool CanTurn(const Case& turn, int n, int m) {
    if (turn.to == kNoTurn || turn.newCells.empty()) return false;
    // ApplyTable writes these cells to the buffer without a bounds check of its own and relies on
    // this loop.
    for (const Offset& cell : turn.newCells) {
        if (!OnBoard(n + cell.dx, m + cell.dy)) return false;
    }
    for (const Offset& cell : turn.mustBeEmpty) {
        if (!OnBoard(n + cell.dx, m + cell.dy) || !cell::IsEmpty(Global::field(n + cell.dx, m + cell.dy))) return false;
    }
    return true;
}

}  // namespace

const Table kRightL{kLOrientations, kRightLCases};
const Table kLeftL{kLOrientations, kLeftLCases};
const Table kRightJ{kJOrientations, kRightJCases};
const Table kLeftJ{kJOrientations, kLeftJCases};
const Table kLine{kLineOrientations, kLineCases};
const Table kS{kSOrientations, kSCases};
const Table kZ{kZOrientations, kZCases};
const Table kRightT{kTOrientations, kRightTCases};
const Table kLeftT{kTOrientations, kLeftTCases};

// The scan order defines the anchor: the tables fit only the first cell met row by row. Scanning
// by columns would return (-2, 1) for L orientation 2 and nothing would match.
std::optional<Anchor> FindAnchor() {
    for (int y = 0; y < Global::sizeY; ++y) {
        for (int x = 0; x < Global::sizeX; ++x) {
            if (cell::IsFalling(Global::field(x, y))) return Anchor{x, y};
        }
    }
    return std::nullopt;
}

// Expects an empty buffer field, which Attempt provides; cells left there from earlier could be
// copied along with the figure.
bool ApplyTable(const Table& table, int n, int m, GameManager& manager) {
    if (!OnBoard(n, m)) return false;
    // Kept before the copy changes the field; the turned cells carry the same code, so the figure
    // keeps its identity.
    const int code = Global::field(n, m);
    const std::optional<int> orientation = RecogniseOrientation(table, n, m, code);
    if (!orientation) return false;
    const Case* turn = PickCase(table, *orientation, n, m);
    if (turn == nullptr || !CanTurn(*turn, n, m)) return false;
    for (const Offset& cell : turn->newCells) Global::bufferField(n + cell.dx, m + cell.dy) = code;
    manager.CopyFigureFromBufferFieldToField();
    return true;
}

// Returns at the first key found, so two of the keys pressed in one frame give one turn.
bool TurnKeyWentDown(const platform::Keyboard& keys, std::initializer_list<platform::Key> directionKeys) {
    if (Global::isPause) return false;
    for (const platform::Key key : directionKeys) {
        if (keys.WasPressedThisFrame(key)) return true;
    }
    return false;
}

// The sound comes before the search, so a refused turn is heard too. The rotating flag is down
// again before the redraw.
void Attempt(GameManager& manager, const std::function<void(int code, int n, int m)>& turnFigure) {
    manager.script_soundPlayer->Sound();
    Global::isRotating = true;
    manager.ClearBufferField();
    // With no falling figure the turn is skipped, but the flag is still reset and the field
    // redrawn.
    if (const std::optional<Anchor> anchor = FindAnchor()) {
        turnFigure(Global::field(anchor->n, anchor->m), anchor->n, anchor->m);
    }
    Global::isRotating = false;
    manager.script_drawTiles->DrawField();
}

}  // namespace rotation
