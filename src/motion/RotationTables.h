#pragma once
// The turns of the figures, as data. For each figure: its orientations, each as the cells it
// covers, given as offsets from the anchor (the leftmost cell of the figure's top row). For each
// figure and direction: the cases of a turn, one per orientation and position near the board
// edges, each with the cells that must be empty, the cells of the turned figure and the
// orientation it then has. One routine applies such a table; the orientation is never stored but
// recognised afresh from the field on every attempt.
#include <array>
#include <cstddef>
#include <initializer_list>
#include <functional>
#include <optional>
#include <span>

#include "core/BoardTables.h"
#include "core/CellCode.h"
#include "platform/input/Keyboard.h"

class GameManager;

namespace rotation {

// The board cell (n + dx, m + dy) for the anchor (n, m); dy > 0 lies below the anchor.
struct Offset {
    int dx = 0;
    int dy = 0;
};

// Up to four offsets, written as a brace list.
class Offsets {
public:
    constexpr Offsets() = default;
    constexpr Offsets(std::initializer_list<Offset> offsets) {
        for (const Offset& offset : offsets) cells_[count_++] = offset;
    }
    constexpr const Offset* begin() const { return cells_.data(); }
    constexpr const Offset* end() const { return cells_.data() + count_; }
    constexpr bool empty() const { return count_ == 0; }

private:
    std::array<Offset, 4> cells_{};
    std::size_t count_ = 0;
};

// One limit of a case: a column or row counted from the board's start (0 is the left column or
// the top row), or from its end (kEnd - 1 is the right column or the bottom row).
class Bound {
public:
    constexpr Bound(int fromStart) : value_(fromStart), fromEnd_(false) {}  // implicit: plain numbers in the tables
    static constexpr Bound FromEnd(int offset) { return Bound(offset, true); }
    constexpr int Resolve(int boardSize) const { return fromEnd_ ? boardSize + value_ : value_; }

private:
    constexpr Bound(int value, bool fromEnd) : value_(value), fromEnd_(fromEnd) {}
    int value_;
    bool fromEnd_;
};

struct BoardEnd {};
inline constexpr BoardEnd kEnd{};
constexpr Bound operator-(BoardEnd, int offset) { return Bound::FromEnd(-offset); }

enum class Coordinate { Column, Row };  // the anchor's column n or its row m

// A case applies while the anchor's column or row lies from `low` to `high`, both included.
struct Condition {
    Coordinate coordinate = Coordinate::Row;
    Bound low = 0;
    Bound high = 0;

    constexpr bool Holds(int n, int m, int sizeX, int sizeY) const {
        const bool onColumn = coordinate == Coordinate::Column;
        const int value = onColumn ? n : m;
        const int size = onColumn ? sizeX : sizeY;
        return low.Resolve(size) <= value && value <= high.Resolve(size);
    }
};

constexpr Condition Column(Bound low, Bound high) { return {Coordinate::Column, low, high}; }
constexpr Condition Column(Bound at) { return {Coordinate::Column, at, at}; }
constexpr Condition Row(Bound low, Bound high) { return {Coordinate::Row, low, high}; }
constexpr Condition Row(Bound at) { return {Coordinate::Row, at, at}; }

inline constexpr int kNoTurn = -1;  // a case in which the figure does not turn

struct Orientation {
    int number = 0;
    Offsets cells;  // all four, the anchor (0, 0) among them
};

struct Case {
    int from = 0;  // the orientation before the turn
    Condition when;
    Offsets mustBeEmpty;  // the new cells the figure does not cover already
    Offsets newCells;     // empty when the figure does not turn here
    int to = kNoTurn;     // the orientation after the turn
};

struct Table {
    std::span<const Orientation> orientations;
    std::span<const Case> cases;
};

// The tables by figure and direction. The straight line, S and Z have two orientations and turn
// alike in both directions, so they have one table each.
extern const Table kRightL;
extern const Table kLeftL;
extern const Table kRightJ;
extern const Table kLeftJ;
extern const Table kLine;
extern const Table kS;
extern const Table kZ;
extern const Table kRightT;
extern const Table kLeftT;

struct Anchor {
    int n = 0;
    int m = 0;
};

// The first cell of the field holding a falling code, scanning rows from the top and each row
// from the left; none when no figure is falling.
std::optional<Anchor> FindAnchor();

// Turns the figure anchored at (n, m) by `table`: recognises its orientation from the field (an
// offset off the board never holds the figure's code), picks the case whose condition holds, and
// when every must-be-empty cell is empty writes the new cells into the buffer field and replaces
// the falling figure with them. Returns whether the figure turned; otherwise nothing changes.
// Reads and writes cells on the board only.
bool ApplyTable(const Table& table, int n, int m, GameManager& manager);

// One turn attempt, either way: the general sound, `Global::isRotating` set while the figure is
// looked for and turned, the figure's own operation called with the anchor's code and position
// (when a figure is falling), and the field redrawn in every case.
void Attempt(GameManager& manager, const std::function<void(int code, int n, int m)>& turnFigure);

// A direction's turn of each figure, by figure index (0 L, 1 square, 2 J, 3 straight line, 4 S,
// 5 Z, 6 T): the component's operation for the figure anchored at (n, m), none for the square.
template <class Rotation>
using FigureTurns = std::array<void (Rotation::*)(int n, int m), tables::kFigureCount>;

// One turn attempt (above) by the falling figure's operation in `turns`; the falling codes no
// figure has (8 and 9) do not turn.
template <class Rotation>
void Attempt(GameManager& manager, Rotation& rotation, const FigureTurns<Rotation>& turns) {
    Attempt(manager, [&rotation, &turns](int code, int n, int m) {
        const int figure = cell::FigureOfFalling(code);
        if (!tables::IsFigure(figure)) return;
        const auto turn = turns[static_cast<std::size_t>(figure)];
        if (turn != nullptr) (rotation.*turn)(n, m);
    });
}

// A key handler's question, every frame while the game runs: whether play goes on (no pause) and
// one of the direction's keys went down this frame.
bool TurnKeyWentDown(const platform::Keyboard& keys, std::initializer_list<platform::Key> directionKeys);

}  // namespace rotation
