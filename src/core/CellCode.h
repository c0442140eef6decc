#pragma once
// Cell codes of the field: 0 empty, 1..9 a cell of the falling figure (figure index + 1),
// 11..19 a static block (figure index + 11). Every test classifies a cell by these ranges;
// any other value is neither empty, falling nor static.

namespace cell {

inline constexpr int kEmpty = 0;
inline constexpr int kStaticOffset = 10;  // falling code + 10 = static code

constexpr bool IsEmpty(int code) { return code == kEmpty; }
constexpr bool IsFalling(int code) { return code >= 1 && code <= 9; }
constexpr bool IsStatic(int code) { return code >= 11 && code <= 19; }

constexpr int FallingCode(int figureIndex) { return figureIndex + 1; }
constexpr int FigureOfFalling(int code) { return code - 1; }
constexpr int FigureOfStatic(int code) { return code - 11; }

}  // namespace cell
