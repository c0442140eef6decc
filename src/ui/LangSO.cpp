/*
 * Builds, on first use, the list that pairs each pack text's name with its field, from the same
 * table that declares the fields.
 */
#include "ui/LangSO.h"

const std::vector<std::pair<std::string_view, LangSO::TextField>>& LangSO::TextFields() {
#define STACKFALL_PACK_TEXT(text) {#text, &LangSO::text},
#define STACKFALL_LABEL_TEXT(label, text) STACKFALL_PACK_TEXT(text)
    // ALSO entries are left out because their texts are listed already and would appear twice.
    static const std::vector<std::pair<std::string_view, TextField>> fields = {
        STACKFALL_LANG_TEXTS(STACKFALL_PACK_TEXT, STACKFALL_LABEL_TEXT, STACKFALL_LABEL_TEXT, STACKFALL_LANG_NONE,
                             STACKFALL_LANG_NONE)};
#undef STACKFALL_PACK_TEXT
#undef STACKFALL_LABEL_TEXT
    return fields;
}
