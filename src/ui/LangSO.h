#pragma once
// One language pack: the pack's name, its flag and every fixed text of the menus and screens, and
// the sentences of the system's notices (platform::SystemNotice). The packs are data
// (src/content/lang/*.json), read when the content is made; their texts are those of the table in
// ui/LangTexts.h.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/draw/SpriteAtlas.h"
#include "ui/LangTexts.h"

struct LangSO {
#define STACKFALL_PACK_TEXT(text) std::string text;
#define STACKFALL_LABEL_TEXT(label, text) std::string text;
    STACKFALL_LANG_TEXTS(STACKFALL_PACK_TEXT, STACKFALL_LABEL_TEXT, STACKFALL_LABEL_TEXT, STACKFALL_LANG_NONE,
                         STACKFALL_LANG_NONE)
#undef STACKFALL_PACK_TEXT
#undef STACKFALL_LABEL_TEXT
    platform::SpriteId flagIcon = platform::kNoSprite;

    // Every text field by its name, in the pack's order (packName first; the flag is not a text).
    using TextField = std::string LangSO::*;
    static const std::vector<std::pair<std::string_view, TextField>>& TextFields();
};
