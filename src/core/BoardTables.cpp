#include "core/BoardTables.h"

namespace tables {

const std::array<FigureRows, kFigureCount> kFigures = {{
    {"0111", "0100"},  // L: three in a row, foot under the left end
    {"0110", "0110"},  // square
    {"0111", "0001"},  // J: three in a row, foot under the right end
    {"0000", "1111"},  // straight line, lying in the lower row
    {"0011", "0110"},  // S
    {"0110", "0011"},  // Z
    {"0010", "0111"},  // T, point up
}};

const std::array<std::array<int, 10>, 8> kTestPosition = {{
    {-1, -1, -1, -1, -1, -1, -1, -1, 11, 11},  // row 12
    {16, 16, 16, 16, 16, 16, -1, 16, 16, 16},  // row 13
    {17, 17, 17, 17, 17, 17, -1, 17, 17, 17},  // row 14
    {17, 17, 17, 17, 17, 17, -1, 17, 17, 17},  // row 15
    {17, 17, 17, 17, -1, 17, -1, 17, 17, 17},  // row 16
    {17, 17, 17, 17, 17, 17, -1, 17, 17, 17},  // row 17
    {12, 12, -1, -1, 11, 11, 11, 11, 11, 11},  // row 18
    {12, 12, 12, -1, 11, 11, 11, 11, 11, 11},  // row 19
}};

const std::array<std::string_view, 13> kGameOverPicture = {
    "...NNNN...",  // row 7: the top of the skull
    "..NNNNNN..",  // row 8
    ".NNNNNNNN.",  // row 9
    ".N..NN..N.",  // row 10: the eyes
    ".N..NN..N.",  // row 11
    ".NNNNNNNN.",  // row 12
    "..NNNNNN..",  // row 13
    "...N.N.N..",  // row 14: the teeth
    "..N.N.N...",  // row 15
    "..NNNNNN..",  // row 16: the jaw
    "...NNNN...",  // row 17
    "..........",  // row 18
    "..........",  // row 19
};

}  // namespace tables
