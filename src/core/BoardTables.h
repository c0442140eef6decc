#pragma once
// The fixed tables of the board: the seven figures, the test position and the game-over picture.
#include <array>
#include <string_view>

namespace tables {

inline constexpr int kFigureCount = 7;
constexpr bool IsFigure(int index) { return index >= 0 && index < kFigureCount; }

// Each figure in its box of four columns and two rows, as two rows of '0'/'1' (row 0 above row 1).
// Index: 0 L, 1 square, 2 J, 3 straight line, 4 S, 5 Z, 6 T.
struct FigureRows {
    std::string_view row0;
    std::string_view row1;
};
extern const std::array<FigureRows, kFigureCount> kFigures;

// The test position: the bottom eight rows (12..19 of a 10 x 20 board), columns 0..9, as cell
// codes; -1 leaves a cell as it is.
extern const std::array<std::array<int, 10>, 8> kTestPosition;

// The game-over picture for rows 7..19, columns 0..9 of a 10 x 20 board (a larger board: in the
// middle of its columns, as far down in proportion): 'N' a picture cell, '.' empty.
inline constexpr int kGameOverFirstRow = 7;
extern const std::array<std::string_view, 13> kGameOverPicture;

}  // namespace tables
