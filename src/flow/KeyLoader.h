#pragma once
// The first-start defaults of the preference store: every setting that does not exist yet is
// written at creation, before any component's scene start reads it; the language is taken from
// the system language.
#include <string>
#include <string_view>

#include "platform/scene/Component.h"

class KeyLoader : public platform::Component {
public:
    std::string_view TypeName() const override { return "KeyLoader"; }
    void Awake() override;

    // The language code stored for a system language given by its English name ("German").
    static std::string LanguageCodeFor(std::string_view systemLanguage);

private:
    void SetLanguage();
};
