#pragma once
// Reads the nine language packs (EN, FR, IT, DE, ES, PT, TR, UA, RU, in that order) from the texts
// built into the program. A pack that cannot be read, or a field it lacks, shows English there;
// each such pack is named once in `warnings`. Nothing here can fail.
#include <string>
#include <vector>

#include "content/LanguagePacks.h"
#include "platform/draw/SpriteAtlas.h"
#include "ui/LangSO.h"

std::vector<LangSO> LoadLanguagePacks(const std::vector<content::LanguagePackText>& texts,
                                      const platform::SpriteAtlas& atlas, std::vector<std::string>& warnings);
