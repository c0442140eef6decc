#pragma once
// Pictures drawn in tiles, kept as data: rows of text, '#' a tile, anything else empty; row 0 at the
// top. The title's letters (a font five tiles high) and the sad face of the exit question.
#include <string_view>
#include <vector>

namespace pictures {

using Picture = std::vector<std::string_view>;

// The letters of the title, in reading order, and the gap between its two words (after letter 9).
inline constexpr std::string_view kTitleText = "STACKFALLPUZZLE";
inline constexpr int kTitleWordBreak = 9;
// A letter of the title's font; an empty picture for a letter it does not have.
const Picture& TitleLetter(char letter);

const Picture& SadFace();

}  // namespace pictures
