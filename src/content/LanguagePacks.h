#pragma once
// The language packs' texts as they stand in src/content/lang/*.json, built into the program so
// that no file can go missing. Each is one JSON object: the pack's name, its flag's sprite name and
// every fixed text of the menus and screens.
#include <string_view>
#include <vector>

namespace content {

struct LanguagePackText {
    std::string_view code;  // the file's name: "EN", "FR", ...
    std::string_view json;
};

// Every pack, ordered by code.
const std::vector<LanguagePackText>& LanguagePackTexts();

}  // namespace content
