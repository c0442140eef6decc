/*
 * Keeps the letter and face pictures in static tables that are built on first use, and hands out
 * references that stay valid until the program exits.
 */
#include "scene/TilePictures.h"

#include <map>

namespace pictures {

const Picture& TitleLetter(char letter) {
    static const std::map<char, Picture> kFont = {
        {'S', {"###", "#..", "###", "..#", "###"}},
        {'T', {"###", ".#.", ".#.", ".#.", ".#."}},
        {'A', {".#.", "#.#", "###", "#.#", "#.#"}},
        {'C', {"###", "#..", "#..", "#..", "###"}},
        {'K', {"#.#", "#.#", "##.", "#.#", "#.#"}},
        {'F', {"###", "#..", "##.", "#..", "#.."}},
        {'L', {"#..", "#..", "#..", "#..", "###"}},
        {'P', {"##.", "#.#", "##.", "#..", "#.."}},
        {'U', {"#.#", "#.#", "#.#", "#.#", "###"}},
        {'Z', {"###", "..#", ".#.", "#..", "###"}},
        {'E', {"###", "#..", "##.", "#..", "###"}},
    };
    // A shared empty picture gives the function something lasting to refer to when the lookup
    // fails. The lookup is case-sensitive: 'S' gives five rows, while 's' or 'B' gives none.
    static const Picture kNone;
    const auto it = kFont.find(letter);
    return it != kFont.end() ? it->second : kNone;
}

// Nine rows of nine characters.
const Picture& SadFace() {
    static const Picture kFace = {
        "..#####..",
        ".#.....#.",
        "#.......#",
        "#..#.#..#",
        "#.......#",
        "#..###..#",
        "#.#...#.#",
        ".#.....#.",
        "..#####..",
    };
    return kFace;
}

}  // namespace pictures
