#pragma once
// The system language by the game's names for languages: what every backend reports as
// OsServices::SystemLanguage from what its system gives (a locale's language code, a browser's
// language tags).
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The English name of a language given by its ISO 639-1 code ("de" -> "German"); empty when unknown.
std::string LanguageName(std::string_view code);
// The name of the first of `tags` (BCP 47 language tags, most preferred first: "de-AT", "en") whose
// language has one; the case of the tag does not matter. Empty when none has.
std::string FirstNamedLanguage(const std::vector<std::string>& tags);

}  // namespace platform
