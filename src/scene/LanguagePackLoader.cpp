/*
 * Builds one language pack for each code the options list, in that order, from the JSON texts.
 * Each pack starts as a copy of the first one, and FillFrom overwrites the fields its JSON
 * supplies, so a gap shows fallback text and not an empty label. No problem stops the loading: a
 * missing pack, a bad one or a lacking field becomes a warning, and the pack is still added.
 */
#include "scene/LanguagePackLoader.h"

#include "platform/Json.h"
#include "ui/Options.h"

namespace {

using Json = platform::json::Value;

// The pointer leads into the caller's vector and holds only while that is unchanged; null means no
// text has this code.
const content::LanguagePackText* FindPack(const std::vector<content::LanguagePackText>& texts, std::string_view code) {
    for (const content::LanguagePackText& text : texts) {
        if (text.code == code) return &text;
    }
    return nullptr;
}

// The pack's JSON object, or null with the reason.
Json ParsePack(const content::LanguagePackText* text, std::string& problem) {
    if (text == nullptr) {
        problem = "the pack is missing";
        return nullptr;
    }
    platform::json::Outside parsed = platform::json::ParseOutside(text->json);
    if (!parsed.value.is_object()) {
        problem = "the pack is not a JSON object";
        return nullptr;
    }
    // The value is a member of parsed, so without the move it would be copied.
    return std::move(parsed.value);
}

// Fills every field the pack has as a text; returns the names of those it lacks.
std::vector<std::string> FillFrom(const Json& pack, const platform::SpriteAtlas& atlas, LangSO& into) {
    // A field that is absent, not a string or empty counts as missing and keeps what the pack held
    // before.
    std::vector<std::string> missing;
    for (const auto& [name, field] : LangSO::TextFields()) {
        const auto it = pack.find(std::string(name));
        if (it != pack.end() && it->is_string() && !it->get_ref<const std::string&>().empty()) {
            into.*field = it->get<std::string>();
        } else {
            missing.emplace_back(name);
        }
    }
    const auto flag = pack.find("flagIcon");
    const platform::SpriteId sprite =
        flag != pack.end() && flag->is_string() ? atlas.Find(flag->get<std::string>()) : platform::kNoSprite;
    // A flag that is absent, not a string or unknown to the atlas leaves the earlier icon in
    // place.
    if (sprite != platform::kNoSprite) {
        into.flagIcon = sprite;
    } else {
        missing.emplace_back("flagIcon");
    }
    return missing;
}

std::string Joined(const std::vector<std::string>& names) {
    std::string joined;
    for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
    return joined;
}

}  // namespace

std::vector<LangSO> LoadLanguagePacks(const std::vector<content::LanguagePackText>& texts,
                                      const platform::SpriteAtlas& atlas, std::vector<std::string>& warnings) {
    std::vector<LangSO> packs;
    LangSO english;
    for (const std::string& code : Options::LanguageCodes()) {
        // For the first code this copies a default LangSO, so the list of codes has to begin with
        // English.
        LangSO pack = english;  // every field English until the pack gives its own
        std::string problem;
        const Json parsed = ParsePack(FindPack(texts, code), problem);
        if (!parsed.is_null()) {
            const std::vector<std::string> missing = FillFrom(parsed, atlas, pack);
            if (!missing.empty()) problem = "it has no " + Joined(missing);
        }
        if (!problem.empty()) {
            // A pack FR without a flag gives "language pack FR: it has no flagIcon; English is
            // shown there". The ending is left off for the first pack, which has nothing to fall
            // back on.
            warnings.push_back("language pack " + code + ": " + problem +
                               (packs.empty() ? "" : "; English is shown there"));
        }
        // Must come before the push, which moves the pack away and makes the list non-empty.
        if (packs.empty()) english = pack;
        packs.push_back(std::move(pack));
    }
    return packs;
}
