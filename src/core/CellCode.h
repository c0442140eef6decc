#pragma once
// Cell codes of the field: 0 empty, 1..9 a cell of the falling figure (figure index + 1),
// 11..19 a static block (figure index + 11). Every test classifies a cell by these ranges;
// any other value is neither empty, falling nor static.

namespace cell {

inline constexpr int kEmpty = 0;
inline constexpr int kStaticOffset = 10;  // falling code + 10 = static code
// The largest code a tool may write to a cell (codes above the static ones mark the game-over
// picture's cells).
inline constexpr int kLargestCode = 99;

constexpr bool IsEmpty(int code) { return code == kEmpty; }
constexpr bool IsFalling(int code) { return code >= 1 && code <= 9; }
constexpr bool IsStatic(int code) { return code >= 11 && code <= 19; }

// Whether any of `count` codes from `codes` on is falling: a test without branches, which the
// compiler turns into a few wide compares (the figure's rows are found among the board's this way).
inline bool AnyFalling(const int* codes, int count) {
    unsigned any = 0;
    // (In unsigned arithmetic: any code, the most negative too, is tested without overflow.)
    for (int i = 0; i < count; ++i) any |= static_cast<unsigned>(codes[i]) - 1u < 9u ? 1u : 0u;
    return any != 0;
}

constexpr int FallingCode(int figureIndex) { return figureIndex + 1; }
constexpr int FigureOfFalling(int code) { return code - 1; }
constexpr int FigureOfStatic(int code) { return code - 11; }

}  // namespace cell
