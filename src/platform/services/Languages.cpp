/*
 * Turns language codes into English names through a fixed table, and picks from a list of tags the
 * first one the table can name.
 */
#include "platform/services/Languages.h"

#include <array>
#include <cctype>

namespace platform {

namespace {
struct NamedLanguage {
    std::string_view code;
    std::string_view name;
};

// The nine languages of the game first, then a few common others.
constexpr std::array<NamedLanguage, 24> kLanguages = {{
    {"en", "English"},    {"de", "German"},     {"fr", "French"},    {"it", "Italian"},  {"pt", "Portuguese"},
    {"ru", "Russian"},    {"es", "Spanish"},    {"tr", "Turkish"},   {"uk", "Ukrainian"}, {"be", "Belarusian"},
    {"nl", "Dutch"},      {"pl", "Polish"},     {"cs", "Czech"},     {"sk", "Slovak"},    {"sv", "Swedish"},
    {"da", "Danish"},     {"fi", "Finnish"},    {"no", "Norwegian"}, {"el", "Greek"},     {"hu", "Hungarian"},
    {"ro", "Romanian"},   {"ja", "Japanese"},   {"zh", "Chinese"},   {"ko", "Korean"},
}};
}  // namespace

// Matches the code exactly, so "DE" finds nothing here; FirstNamedLanguage lowers the case before
// it asks.
std::string LanguageName(std::string_view code) {
    for (const NamedLanguage& language : kLanguages) {
        if (language.code == code) return std::string(language.name);
    }
    return {};
}

std::string FirstNamedLanguage(const std::vector<std::string>& tags) {
    for (const std::string& tag : tags) {
        // Only the part before the first '-' or '_' counts: "de_AT" gives "de", hence "German". An
        // empty tag gives an empty code, which no entry has, so the search goes on with the next
        // tag.
        std::string code;
        for (const char c : tag) {
            if (c == '-' || c == '_') break;
            code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        if (std::string name = LanguageName(code); !name.empty()) return name;
    }
    return {};
}

}  // namespace platform
