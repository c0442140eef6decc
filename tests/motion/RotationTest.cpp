// The turns of every figure by their tables, through the real RotateRight / RotateLeft.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/CellCode.h"
#include "core/Global.h"
#include "motion/RotationLeft.h"
#include "motion/RotationRight.h"
#include "platform/audio/Audio.h"
#include "support/GameFixture.h"
#include "view/DrawTiles.h"

namespace {

using platform::Key;

enum Direction { kRight, kLeft };

struct TurnCase {
    int code;
    Direction direction;
    std::vector<CellPos> before;
    std::vector<CellPos> after;  // empty: the figure does not turn
};

void PrintTo(const TurnCase& turn, std::ostream* out) {
    *out << "code " << turn.code << (turn.direction == kRight ? " right" : " left") << " from";
    for (const CellPos& cell : turn.before) *out << " (" << cell.x << "," << cell.y << ")";
}

// Every case of every table on the 10 x 20 board, each at both ends of the anchor positions it
// covers: open space, each wall, the top and the bottom rows.
const TurnCase kTurnCases[] = {
    {1, kRight, {{3, 0}, {4, 0}, {5, 0}, {3, 1}}, {{3, 0}, {4, 0}, {4, 1}, {4, 2}}},  // L from 0, top row
    {1, kRight, {{3, 1}, {4, 1}, {5, 1}, {3, 2}}, {{3, 0}, {4, 0}, {4, 1}, {4, 2}}},  // L from 0, open
    {1, kRight, {{3, 17}, {4, 17}, {5, 17}, {3, 18}}, {{3, 16}, {4, 16}, {4, 17}, {4, 18}}},  // L from 0, open
    {1, kRight, {{3, 18}, {4, 18}, {5, 18}, {3, 19}}, {}},  // L from 0, bottom row
    {1, kRight, {{0, 8}, {1, 8}, {1, 9}, {1, 10}}, {{2, 8}, {0, 9}, {1, 9}, {2, 9}}},  // L from 1, open
    {1, kRight, {{7, 8}, {8, 8}, {8, 9}, {8, 10}}, {{9, 8}, {7, 9}, {8, 9}, {9, 9}}},  // L from 1, open
    {1, kRight, {{8, 8}, {9, 8}, {9, 9}, {9, 10}}, {{9, 8}, {7, 9}, {8, 9}, {9, 9}}},  // L from 1, right wall
    {1, kRight, {{5, 0}, {3, 1}, {4, 1}, {5, 1}}, {{4, 0}, {4, 1}, {4, 2}, {5, 2}}},  // L from 2, open
    {1, kRight, {{5, 17}, {3, 18}, {4, 18}, {5, 18}}, {{4, 17}, {4, 18}, {4, 19}, {5, 19}}},  // L from 2, open
    {1, kRight, {{5, 18}, {3, 19}, {4, 19}, {5, 19}}, {{4, 17}, {4, 18}, {4, 19}, {5, 19}}},  // L from 2, bottom row
    {1, kRight, {{1, 8}, {1, 9}, {1, 10}, {2, 10}}, {{0, 9}, {1, 9}, {2, 9}, {0, 10}}},  // L from 3, open
    {1, kRight, {{8, 8}, {8, 9}, {8, 10}, {9, 10}}, {{7, 9}, {8, 9}, {9, 9}, {7, 10}}},  // L from 3, open
    {1, kRight, {{0, 8}, {0, 9}, {0, 10}, {1, 10}}, {{0, 9}, {1, 9}, {2, 9}, {0, 10}}},  // L from 3, left wall
    {3, kRight, {{3, 0}, {4, 0}, {5, 0}, {5, 1}}, {{4, 0}, {4, 1}, {3, 2}, {4, 2}}},  // J from 0, top row
    {3, kRight, {{3, 1}, {4, 1}, {5, 1}, {5, 2}}, {{4, 0}, {4, 1}, {3, 2}, {4, 2}}},  // J from 0, open
    {3, kRight, {{3, 18}, {4, 18}, {5, 18}, {5, 19}}, {{4, 17}, {4, 18}, {3, 19}, {4, 19}}},  // J from 0, open
    {3, kRight, {{1, 8}, {1, 9}, {0, 10}, {1, 10}}, {{0, 8}, {0, 9}, {1, 9}, {2, 9}}},  // J from 1, open
    {3, kRight, {{8, 8}, {8, 9}, {7, 10}, {8, 10}}, {{7, 8}, {7, 9}, {8, 9}, {9, 9}}},  // J from 1, open
    {3, kRight, {{9, 8}, {9, 9}, {8, 10}, {9, 10}}, {{7, 8}, {7, 9}, {8, 9}, {9, 9}}},  // J from 1, right wall
    {3, kRight, {{3, 0}, {3, 1}, {4, 1}, {5, 1}}, {{4, 0}, {5, 0}, {4, 1}, {4, 2}}},  // J from 2, open
    {3, kRight, {{3, 17}, {3, 18}, {4, 18}, {5, 18}}, {{4, 17}, {5, 17}, {4, 18}, {4, 19}}},  // J from 2, open
    {3, kRight, {{3, 18}, {3, 19}, {4, 19}, {5, 19}}, {{4, 17}, {5, 17}, {4, 18}, {4, 19}}},  // J from 2, bottom row
    {3, kRight, {{1, 8}, {2, 8}, {1, 9}, {1, 10}}, {{0, 9}, {1, 9}, {2, 9}, {2, 10}}},  // J from 3, open
    {3, kRight, {{8, 8}, {9, 8}, {8, 9}, {8, 10}}, {{7, 9}, {8, 9}, {9, 9}, {9, 10}}},  // J from 3, open
    {3, kRight, {{0, 8}, {1, 8}, {0, 9}, {0, 10}}, {{0, 9}, {1, 9}, {2, 9}, {2, 10}}},  // J from 3, left wall
    {4, kRight, {{3, 0}, {4, 0}, {5, 0}, {6, 0}}, {{4, 0}, {4, 1}, {4, 2}, {4, 3}}},  // line from 0, row 0
    {4, kLeft, {{3, 0}, {4, 0}, {5, 0}, {6, 0}}, {{4, 0}, {4, 1}, {4, 2}, {4, 3}}},  // line from 0, row 0
    {4, kRight, {{3, 1}, {4, 1}, {5, 1}, {6, 1}}, {{4, 0}, {4, 1}, {4, 2}, {4, 3}}},  // line from 0, open
    {4, kRight, {{3, 17}, {4, 17}, {5, 17}, {6, 17}}, {{4, 16}, {4, 17}, {4, 18}, {4, 19}}},  // line from 0, open
    {4, kLeft, {{3, 1}, {4, 1}, {5, 1}, {6, 1}}, {{4, 0}, {4, 1}, {4, 2}, {4, 3}}},  // line from 0, open
    {4, kLeft, {{3, 17}, {4, 17}, {5, 17}, {6, 17}}, {{4, 16}, {4, 17}, {4, 18}, {4, 19}}},  // line from 0, open
    {4, kRight, {{3, 18}, {4, 18}, {5, 18}, {6, 18}}, {{4, 16}, {4, 17}, {4, 18}, {4, 19}}},  // line from 0, above the bottom row
    {4, kLeft, {{3, 18}, {4, 18}, {5, 18}, {6, 18}}, {{4, 16}, {4, 17}, {4, 18}, {4, 19}}},  // line from 0, above the bottom row
    {4, kRight, {{3, 19}, {4, 19}, {5, 19}, {6, 19}}, {{4, 16}, {4, 17}, {4, 18}, {4, 19}}},  // line from 0, bottom row
    {4, kLeft, {{3, 19}, {4, 19}, {5, 19}, {6, 19}}, {{4, 16}, {4, 17}, {4, 18}, {4, 19}}},  // line from 0, bottom row
    {4, kRight, {{0, 8}, {0, 9}, {0, 10}, {0, 11}}, {{0, 10}, {1, 10}, {2, 10}, {3, 10}}},  // line from 1, column 0
    {4, kLeft, {{0, 8}, {0, 9}, {0, 10}, {0, 11}}, {{0, 10}, {1, 10}, {2, 10}, {3, 10}}},  // line from 1, column 0
    {4, kRight, {{1, 8}, {1, 9}, {1, 10}, {1, 11}}, {{0, 10}, {1, 10}, {2, 10}, {3, 10}}},  // line from 1, open
    {4, kRight, {{7, 8}, {7, 9}, {7, 10}, {7, 11}}, {{6, 10}, {7, 10}, {8, 10}, {9, 10}}},  // line from 1, open
    {4, kLeft, {{1, 8}, {1, 9}, {1, 10}, {1, 11}}, {{0, 10}, {1, 10}, {2, 10}, {3, 10}}},  // line from 1, open
    {4, kLeft, {{7, 8}, {7, 9}, {7, 10}, {7, 11}}, {{6, 10}, {7, 10}, {8, 10}, {9, 10}}},  // line from 1, open
    {4, kRight, {{8, 8}, {8, 9}, {8, 10}, {8, 11}}, {{6, 10}, {7, 10}, {8, 10}, {9, 10}}},  // line from 1, next to the right wall
    {4, kLeft, {{8, 8}, {8, 9}, {8, 10}, {8, 11}}, {{6, 10}, {7, 10}, {8, 10}, {9, 10}}},  // line from 1, next to the right wall
    {4, kRight, {{9, 8}, {9, 9}, {9, 10}, {9, 11}}, {{6, 10}, {7, 10}, {8, 10}, {9, 10}}},  // line from 1, right wall
    {4, kLeft, {{9, 8}, {9, 9}, {9, 10}, {9, 11}}, {{6, 10}, {7, 10}, {8, 10}, {9, 10}}},  // line from 1, right wall
    {5, kRight, {{4, 0}, {5, 0}, {3, 1}, {4, 1}}, {{3, 0}, {3, 1}, {4, 1}, {4, 2}}},  // S from 0, top row
    {5, kLeft, {{4, 0}, {5, 0}, {3, 1}, {4, 1}}, {{3, 0}, {3, 1}, {4, 1}, {4, 2}}},  // S from 0, top row
    {5, kRight, {{4, 1}, {5, 1}, {3, 2}, {4, 2}}, {{3, 0}, {3, 1}, {4, 1}, {4, 2}}},  // S from 0, open
    {5, kRight, {{4, 18}, {5, 18}, {3, 19}, {4, 19}}, {{3, 17}, {3, 18}, {4, 18}, {4, 19}}},  // S from 0, open
    {5, kLeft, {{4, 1}, {5, 1}, {3, 2}, {4, 2}}, {{3, 0}, {3, 1}, {4, 1}, {4, 2}}},  // S from 0, open
    {5, kLeft, {{4, 18}, {5, 18}, {3, 19}, {4, 19}}, {{3, 17}, {3, 18}, {4, 18}, {4, 19}}},  // S from 0, open
    {5, kRight, {{0, 8}, {0, 9}, {1, 9}, {1, 10}}, {{1, 8}, {2, 8}, {0, 9}, {1, 9}}},  // S from 1, open
    {5, kRight, {{7, 8}, {7, 9}, {8, 9}, {8, 10}}, {{8, 8}, {9, 8}, {7, 9}, {8, 9}}},  // S from 1, open
    {5, kLeft, {{0, 8}, {0, 9}, {1, 9}, {1, 10}}, {{1, 8}, {2, 8}, {0, 9}, {1, 9}}},  // S from 1, open
    {5, kLeft, {{7, 8}, {7, 9}, {8, 9}, {8, 10}}, {{8, 8}, {9, 8}, {7, 9}, {8, 9}}},  // S from 1, open
    {5, kRight, {{8, 8}, {8, 9}, {9, 9}, {9, 10}}, {{8, 8}, {9, 8}, {7, 9}, {8, 9}}},  // S from 1, right wall
    {5, kLeft, {{8, 8}, {8, 9}, {9, 9}, {9, 10}}, {{8, 8}, {9, 8}, {7, 9}, {8, 9}}},  // S from 1, right wall
    {6, kRight, {{3, 0}, {4, 0}, {4, 1}, {5, 1}}, {{4, 0}, {3, 1}, {4, 1}, {3, 2}}},  // Z from 0, top row
    {6, kLeft, {{3, 0}, {4, 0}, {4, 1}, {5, 1}}, {{4, 0}, {3, 1}, {4, 1}, {3, 2}}},  // Z from 0, top row
    {6, kRight, {{3, 1}, {4, 1}, {4, 2}, {5, 2}}, {{4, 0}, {3, 1}, {4, 1}, {3, 2}}},  // Z from 0, open
    {6, kRight, {{3, 18}, {4, 18}, {4, 19}, {5, 19}}, {{4, 17}, {3, 18}, {4, 18}, {3, 19}}},  // Z from 0, open
    {6, kLeft, {{3, 1}, {4, 1}, {4, 2}, {5, 2}}, {{4, 0}, {3, 1}, {4, 1}, {3, 2}}},  // Z from 0, open
    {6, kLeft, {{3, 18}, {4, 18}, {4, 19}, {5, 19}}, {{4, 17}, {3, 18}, {4, 18}, {3, 19}}},  // Z from 0, open
    {6, kRight, {{1, 8}, {0, 9}, {1, 9}, {0, 10}}, {{0, 8}, {1, 8}, {1, 9}, {2, 9}}},  // Z from 1, open
    {6, kRight, {{8, 8}, {7, 9}, {8, 9}, {7, 10}}, {{7, 8}, {8, 8}, {8, 9}, {9, 9}}},  // Z from 1, open
    {6, kLeft, {{1, 8}, {0, 9}, {1, 9}, {0, 10}}, {{0, 8}, {1, 8}, {1, 9}, {2, 9}}},  // Z from 1, open
    {6, kLeft, {{8, 8}, {7, 9}, {8, 9}, {7, 10}}, {{7, 8}, {8, 8}, {8, 9}, {9, 9}}},  // Z from 1, open
    {6, kRight, {{9, 8}, {8, 9}, {9, 9}, {8, 10}}, {{7, 8}, {8, 8}, {8, 9}, {9, 9}}},  // Z from 1, right wall
    {6, kLeft, {{9, 8}, {8, 9}, {9, 9}, {8, 10}}, {{7, 8}, {8, 8}, {8, 9}, {9, 9}}},  // Z from 1, right wall
    {7, kRight, {{4, 0}, {3, 1}, {4, 1}, {5, 1}}, {{4, 0}, {4, 1}, {5, 1}, {4, 2}}},  // T from 0, open
    {7, kRight, {{4, 17}, {3, 18}, {4, 18}, {5, 18}}, {{4, 17}, {4, 18}, {5, 18}, {4, 19}}},  // T from 0, open
    {7, kRight, {{4, 18}, {3, 19}, {4, 19}, {5, 19}}, {{4, 17}, {4, 18}, {5, 18}, {4, 19}}},  // T from 0, bottom row
    {7, kRight, {{1, 8}, {1, 9}, {2, 9}, {1, 10}}, {{0, 9}, {1, 9}, {2, 9}, {1, 10}}},  // T from 1, open
    {7, kRight, {{8, 8}, {8, 9}, {9, 9}, {8, 10}}, {{7, 9}, {8, 9}, {9, 9}, {8, 10}}},  // T from 1, open
    {7, kRight, {{0, 8}, {0, 9}, {1, 9}, {0, 10}}, {{0, 9}, {1, 9}, {2, 9}, {1, 10}}},  // T from 1, left wall
    {7, kRight, {{3, 1}, {4, 1}, {5, 1}, {4, 2}}, {{4, 0}, {3, 1}, {4, 1}, {4, 2}}},  // T from 2, open
    {7, kRight, {{3, 18}, {4, 18}, {5, 18}, {4, 19}}, {{4, 17}, {3, 18}, {4, 18}, {4, 19}}},  // T from 2, open
    {7, kRight, {{3, 0}, {4, 0}, {5, 0}, {4, 1}}, {{4, 0}, {3, 1}, {4, 1}, {4, 2}}},  // T from 2, top row
    {7, kRight, {{1, 8}, {0, 9}, {1, 9}, {1, 10}}, {{1, 8}, {0, 9}, {1, 9}, {2, 9}}},  // T from 3, open
    {7, kRight, {{8, 8}, {7, 9}, {8, 9}, {8, 10}}, {{8, 8}, {7, 9}, {8, 9}, {9, 9}}},  // T from 3, open
    {7, kRight, {{9, 8}, {8, 9}, {9, 9}, {9, 10}}, {{8, 8}, {7, 9}, {8, 9}, {9, 9}}},  // T from 3, right wall
    {1, kLeft, {{3, 0}, {4, 0}, {5, 0}, {3, 1}}, {{4, 0}, {4, 1}, {4, 2}, {5, 2}}},  // L from 0, top row
    {1, kLeft, {{3, 1}, {4, 1}, {5, 1}, {3, 2}}, {{4, 0}, {4, 1}, {4, 2}, {5, 2}}},  // L from 0, open
    {1, kLeft, {{3, 18}, {4, 18}, {5, 18}, {3, 19}}, {{4, 17}, {4, 18}, {4, 19}, {5, 19}}},  // L from 0, open
    {1, kLeft, {{0, 8}, {1, 8}, {1, 9}, {1, 10}}, {{0, 9}, {1, 9}, {2, 9}, {0, 10}}},  // L from 1, open
    {1, kLeft, {{7, 8}, {8, 8}, {8, 9}, {8, 10}}, {{7, 9}, {8, 9}, {9, 9}, {7, 10}}},  // L from 1, open
    {1, kLeft, {{8, 8}, {9, 8}, {9, 9}, {9, 10}}, {{7, 9}, {8, 9}, {9, 9}, {7, 10}}},  // L from 1, right wall
    {1, kLeft, {{5, 0}, {3, 1}, {4, 1}, {5, 1}}, {{3, 0}, {4, 0}, {4, 1}, {4, 2}}},  // L from 2, open
    {1, kLeft, {{5, 17}, {3, 18}, {4, 18}, {5, 18}}, {{3, 17}, {4, 17}, {4, 18}, {4, 19}}},  // L from 2, open
    {1, kLeft, {{5, 18}, {3, 19}, {4, 19}, {5, 19}}, {{3, 17}, {4, 17}, {4, 18}, {4, 19}}},  // L from 2, bottom row
    {1, kLeft, {{1, 8}, {1, 9}, {1, 10}, {2, 10}}, {{2, 8}, {0, 9}, {1, 9}, {2, 9}}},  // L from 3, open
    {1, kLeft, {{8, 8}, {8, 9}, {8, 10}, {9, 10}}, {{9, 8}, {7, 9}, {8, 9}, {9, 9}}},  // L from 3, open
    {1, kLeft, {{0, 8}, {0, 9}, {0, 10}, {1, 10}}, {{2, 8}, {0, 9}, {1, 9}, {2, 9}}},  // L from 3, left wall
    {3, kLeft, {{3, 0}, {4, 0}, {5, 0}, {5, 1}}, {{4, 0}, {5, 0}, {4, 1}, {4, 2}}},  // J from 0, top row
    {3, kLeft, {{3, 1}, {4, 1}, {5, 1}, {5, 2}}, {{4, 0}, {5, 0}, {4, 1}, {4, 2}}},  // J from 0, open
    {3, kLeft, {{3, 18}, {4, 18}, {5, 18}, {5, 19}}, {{4, 17}, {5, 17}, {4, 18}, {4, 19}}},  // J from 0, open
    {3, kLeft, {{1, 8}, {1, 9}, {0, 10}, {1, 10}}, {{0, 9}, {1, 9}, {2, 9}, {2, 10}}},  // J from 1, open
    {3, kLeft, {{8, 8}, {8, 9}, {7, 10}, {8, 10}}, {{7, 9}, {8, 9}, {9, 9}, {9, 10}}},  // J from 1, open
    {3, kLeft, {{9, 8}, {9, 9}, {8, 10}, {9, 10}}, {{7, 9}, {8, 9}, {9, 9}, {9, 10}}},  // J from 1, right wall
    {3, kLeft, {{3, 0}, {3, 1}, {4, 1}, {5, 1}}, {{4, 0}, {4, 1}, {3, 2}, {4, 2}}},  // J from 2, open
    {3, kLeft, {{3, 17}, {3, 18}, {4, 18}, {5, 18}}, {{4, 17}, {4, 18}, {3, 19}, {4, 19}}},  // J from 2, open
    {3, kLeft, {{3, 18}, {3, 19}, {4, 19}, {5, 19}}, {{4, 17}, {4, 18}, {3, 19}, {4, 19}}},  // J from 2, bottom row
    {3, kLeft, {{1, 8}, {2, 8}, {1, 9}, {1, 10}}, {{0, 8}, {0, 9}, {1, 9}, {2, 9}}},  // J from 3, open
    {3, kLeft, {{8, 8}, {9, 8}, {8, 9}, {8, 10}}, {{7, 8}, {7, 9}, {8, 9}, {9, 9}}},  // J from 3, open
    {3, kLeft, {{0, 8}, {1, 8}, {0, 9}, {0, 10}}, {{0, 8}, {0, 9}, {1, 9}, {2, 9}}},  // J from 3, left wall
    {7, kLeft, {{4, 0}, {3, 1}, {4, 1}, {5, 1}}, {{4, 0}, {3, 1}, {4, 1}, {4, 2}}},  // T from 0, open
    {7, kLeft, {{4, 17}, {3, 18}, {4, 18}, {5, 18}}, {{4, 17}, {3, 18}, {4, 18}, {4, 19}}},  // T from 0, open
    {7, kLeft, {{4, 18}, {3, 19}, {4, 19}, {5, 19}}, {{4, 17}, {3, 18}, {4, 18}, {4, 19}}},  // T from 0, bottom row
    {7, kLeft, {{1, 8}, {1, 9}, {2, 9}, {1, 10}}, {{1, 8}, {0, 9}, {1, 9}, {2, 9}}},  // T from 1, open
    {7, kLeft, {{8, 8}, {8, 9}, {9, 9}, {8, 10}}, {{8, 8}, {7, 9}, {8, 9}, {9, 9}}},  // T from 1, open
    {7, kLeft, {{0, 8}, {0, 9}, {1, 9}, {0, 10}}, {{1, 8}, {0, 9}, {1, 9}, {2, 9}}},  // T from 1, left wall
    {7, kLeft, {{3, 1}, {4, 1}, {5, 1}, {4, 2}}, {{4, 0}, {4, 1}, {5, 1}, {4, 2}}},  // T from 2, open
    {7, kLeft, {{3, 18}, {4, 18}, {5, 18}, {4, 19}}, {{4, 17}, {4, 18}, {5, 18}, {4, 19}}},  // T from 2, open
    {7, kLeft, {{3, 0}, {4, 0}, {5, 0}, {4, 1}}, {{4, 0}, {4, 1}, {5, 1}, {4, 2}}},  // T from 2, top row
    {7, kLeft, {{1, 8}, {0, 9}, {1, 9}, {1, 10}}, {{0, 9}, {1, 9}, {2, 9}, {1, 10}}},  // T from 3, open
    {7, kLeft, {{8, 8}, {7, 9}, {8, 9}, {8, 10}}, {{7, 9}, {8, 9}, {9, 9}, {8, 10}}},  // T from 3, open
    {7, kLeft, {{9, 8}, {8, 9}, {9, 9}, {9, 10}}, {{7, 9}, {8, 9}, {9, 9}, {8, 10}}},  // T from 3, right wall
};

class RotationTest : public GameFixture {
protected:
    void Turn(Direction direction) {
        if (direction == kRight) {
            Get<RotationRight>().RotateRight();
        } else {
            Get<RotationLeft>().RotateLeft();
        }
    }
    // The falling figure as `cells` with `code` on an otherwise empty field, and the turn.
    std::vector<CellPos> TurnOnEmptyField(int code, const std::vector<CellPos>& cells, Direction direction) {
        ClearField();
        Place(code, cells);
        Turn(direction);
        return FallingCells();
    }
};

class TableTurnTest : public RotationTest, public ::testing::WithParamInterface<TurnCase> {
protected:
    std::vector<CellPos> Expected() const {
        const TurnCase& turn = GetParam();
        return turn.after.empty() ? turn.before : turn.after;
    }
    // The new cells that the figure does not cover already.
    std::vector<CellPos> CellsToFree() const {
        std::vector<CellPos> cells;
        for (const CellPos& cell : GetParam().after) {
            if (std::find(GetParam().before.begin(), GetParam().before.end(), cell) == GetParam().before.end()) {
                cells.push_back(cell);
            }
        }
        return cells;
    }
};

TEST_P(TableTurnTest, TurnsIntoTheCellsOfItsCase) {
    const TurnCase& turn = GetParam();
    EXPECT_EQ(TurnOnEmptyField(turn.code, turn.before, turn.direction), Expected());
    EXPECT_FALSE(Global::isRotating);
    for (const CellPos& cell : Expected()) EXPECT_EQ(Global::field(cell.x, cell.y), turn.code);
    // A turn leaves the turned figure in the buffer; a refused one leaves the buffer empty.
    EXPECT_EQ(BufferFieldIsEmpty(), turn.after.empty());
}

TEST_P(TableTurnTest, ABlockOnAnyNewCellRefusesTheTurn) {
    const TurnCase& turn = GetParam();
    for (const CellPos& blocked : CellsToFree()) {
        ClearField();
        Place(turn.code, turn.before);
        Place(13, {blocked});
        Turn(turn.direction);
        EXPECT_EQ(FallingCells(), turn.before) << "block at (" << blocked.x << ", " << blocked.y << ")";
        EXPECT_EQ(Global::field(blocked.x, blocked.y), 13);
        EXPECT_TRUE(BufferFieldIsEmpty());
    }
}

TEST_P(TableTurnTest, BlocksEverywhereElseDoNotHinderIt) {
    const TurnCase& turn = GetParam();
    Global::field.Fill(15);
    Place(cell::kEmpty, CellsToFree());
    Place(turn.code, turn.before);
    Turn(turn.direction);
    EXPECT_EQ(FallingCells(), Expected());
    int staticBlocks = 0;
    for (int y = 0; y < Global::sizeY; ++y) {
        for (int x = 0; x < Global::sizeX; ++x) staticBlocks += Global::field(x, y) == 15 ? 1 : 0;
    }
    EXPECT_EQ(staticBlocks, Global::sizeX * Global::sizeY - 4 - static_cast<int>(CellsToFree().size()));
}

INSTANTIATE_TEST_SUITE_P(EveryCase, TableTurnTest, ::testing::ValuesIn(kTurnCases));

// The figures as the game places them, turned once.
struct StartTurnCase {
    int figure;
    Direction direction;
    std::vector<CellPos> after;
};

void PrintTo(const StartTurnCase& turn, std::ostream* out) {
    *out << "figure " << turn.figure << (turn.direction == kRight ? " right" : " left");
}

class StartTurnTest : public RotationTest, public ::testing::WithParamInterface<StartTurnCase> {};

TEST_P(StartTurnTest, TurnsFromWhereItWasPlaced) {
    Global::nextFigureNumber = GetParam().figure;
    Get<DrawTiles>().SetFigureOnField();
    Turn(GetParam().direction);
    EXPECT_EQ(FallingCells(), GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(PlacedFigures, StartTurnTest,
                         ::testing::Values(StartTurnCase{0, kRight, {{4, 0}, {5, 0}, {5, 1}, {5, 2}}},
                                           StartTurnCase{3, kRight, {{4, 0}, {4, 1}, {4, 2}, {4, 3}}},
                                           StartTurnCase{0, kLeft, {{5, 0}, {5, 1}, {5, 2}, {6, 2}}},
                                           StartTurnCase{2, kLeft, {{5, 0}, {6, 0}, {5, 1}, {5, 2}}},
                                           StartTurnCase{6, kLeft, {{5, 0}, {4, 1}, {5, 1}, {5, 2}}}));

// Several turns in open space.
struct SequenceCase {
    const char* name;
    int code;
    std::vector<CellPos> start;
    std::vector<Direction> turns;
    int rowsDown;  // where the figure ends: its start moved by this many rows
};

void PrintTo(const SequenceCase& sequence, std::ostream* out) { *out << sequence.name; }

class TurnSequenceTest : public RotationTest, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(TurnSequenceTest, EndsWhereTheTurnsLeadIt) {
    const SequenceCase& sequence = GetParam();
    ClearField();
    Place(sequence.code, sequence.start);
    for (const Direction direction : sequence.turns) Turn(direction);
    std::vector<CellPos> expected;
    for (const CellPos& cell : sequence.start) expected.push_back({cell.x, cell.y + sequence.rowsDown});
    EXPECT_EQ(FallingCells(), expected);
}

const std::vector<CellPos> kOpenL = {{4, 8}, {5, 8}, {6, 8}, {4, 9}};
const std::vector<CellPos> kOpenJ = {{4, 8}, {5, 8}, {6, 8}, {6, 9}};
const std::vector<CellPos> kOpenT = {{5, 8}, {4, 9}, {5, 9}, {6, 9}};
const std::vector<CellPos> kOpenLine = {{3, 8}, {4, 8}, {5, 8}, {6, 8}};
const std::vector<CellPos> kOpenS = {{5, 8}, {6, 8}, {4, 9}, {5, 9}};
const std::vector<CellPos> kOpenZ = {{4, 8}, {5, 8}, {5, 9}, {6, 9}};

INSTANTIATE_TEST_SUITE_P(
    OpenSpace, TurnSequenceTest,
    ::testing::Values(SequenceCase{"L four right", 1, kOpenL, {kRight, kRight, kRight, kRight}, 0},
                      SequenceCase{"J four right", 3, kOpenJ, {kRight, kRight, kRight, kRight}, 0},
                      SequenceCase{"T four right", 7, kOpenT, {kRight, kRight, kRight, kRight}, 0},
                      SequenceCase{"L four left", 1, kOpenL, {kLeft, kLeft, kLeft, kLeft}, 0},
                      SequenceCase{"J four left", 3, kOpenJ, {kLeft, kLeft, kLeft, kLeft}, 0},
                      SequenceCase{"T four left", 7, kOpenT, {kLeft, kLeft, kLeft, kLeft}, 0},
                      SequenceCase{"L right then left", 1, kOpenL, {kRight, kLeft}, 0},
                      SequenceCase{"J left then right", 3, kOpenJ, {kLeft, kRight}, 0},
                      SequenceCase{"T right then left", 7, kOpenT, {kRight, kLeft}, 0},
                      SequenceCase{"line twice", 4, kOpenLine, {kRight, kRight}, 1},
                      SequenceCase{"line right then left", 4, kOpenLine, {kRight, kLeft}, 1},
                      SequenceCase{"S twice", 5, kOpenS, {kRight, kRight}, -1},
                      SequenceCase{"S left then right", 5, kOpenS, {kLeft, kRight}, -1},
                      SequenceCase{"Z twice", 6, kOpenZ, {kRight, kRight}, -1},
                      SequenceCase{"Z right then left", 6, kOpenZ, {kRight, kLeft}, -1}));

TEST_F(RotationTest, NothingTurnsWithoutAFigureOrForTheSquareButTheSoundPlays) {
    Global::isSound = true;
    platform::AudioSource& effects = *Manager().soundPlayer;
    const std::vector<CellPos> square = {{4, 5}, {5, 5}, {4, 6}, {5, 6}};
    for (const Direction direction : {kRight, kLeft}) {
        for (const std::vector<CellPos>& figure : {std::vector<CellPos>{}, square}) {
            ClearField();
            Place(2, figure);
            Place(12, {{4, 7}});
            effects.Stop();
            Turn(direction);
            EXPECT_EQ(FallingCells(), figure);
            EXPECT_EQ(Global::field(4, 7), 12);
            EXPECT_TRUE(BufferFieldIsEmpty());
            EXPECT_TRUE(effects.IsPlaying());
        }
    }
}

TEST_F(RotationTest, KeysGiveOneTurnPerFrameAndNoneWhilePaused) {
    StartGame();
    struct KeyCase {
        std::vector<Key> keys;
        bool paused;
        std::vector<CellPos> after;
    };
    const std::vector<CellPos> start = {{4, 8}, {5, 8}, {6, 8}, {4, 9}};      // L, orientation 0
    const std::vector<CellPos> right = {{4, 7}, {5, 7}, {5, 8}, {5, 9}};      // turned right once
    const std::vector<CellPos> left = {{5, 7}, {5, 8}, {5, 9}, {6, 9}};       // turned left once
    const KeyCase cases[] = {
        {{Key::LeftAlt}, false, right},
        {{Key::RightControl}, false, right},
        {{Key::E}, false, right},
        {{Key::LeftAlt, Key::E, Key::RightControl}, false, right},
        {{Key::LeftControl}, false, left},
        {{Key::LeftControl, Key::Q, Key::RightAlt}, false, left},
        {{Key::E, Key::Q}, false, start},  // right first, then left
        {{Key::E, Key::LeftControl}, true, start},
    };
    for (const KeyCase& keyCase : cases) {
        ClearField();
        Place(1, start);
        Global::isPause = keyCase.paused;
        for (const Key key : keyCase.keys) KeyDown(key);
        BeginInputFrame(0.0f);
        Get<RotationRight>().PressRightRotation();
        Get<RotationLeft>().PressLeftRotation();
        EXPECT_EQ(FallingCells(), keyCase.after);
        for (const Key key : keyCase.keys) KeyUp(key);
        BeginInputFrame(0.0f);
    }
}

}  // namespace
