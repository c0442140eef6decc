#pragma once
// Writes every fixed text of the menus and screens, the flag and the version line in one of the
// nine languages: at scene start in the stored language, and whenever the player picks another.
// A code that is not one of the nine (or none) gives English. It also words the notices of the
// system (a link copied, a link no browser opened, settings not kept) in the language in use.
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/ui/Notice.h"
#include "ui/LangSO.h"
#include "ui/LangTexts.h"

namespace platform {
class Image;
class TextLabel;
}  // namespace platform

class GameManager;

class LangController : public platform::Component {
public:
    std::string_view TypeName() const override { return "LangController"; }
    void Awake() override;
    void Start() override;
    void Reflect(platform::Reflection& reflection) override;

    void Translate(const std::string& langCode);
    // The pack index of a language code: EN 0, FR 1, IT 2, DE 3, ES 4, PT 5, TR 6, UA 7, RU 8; any
    // other value 0.
    static std::size_t PackIndex(const std::string& langCode);
    // The notice of the system `what` in the language in use (English before the first Translate):
    // its sentence, its icon (the clipboard for a link copied, the warning sign for the rest) and
    // its seconds on screen (longer for the longer sentences).
    platform::Notice NoticeFor(platform::SystemNotice what) const;
    static constexpr const char* kCopiedIcon = "notice_clipboard";
    static constexpr const char* kWarningIcon = "notice_warning";

    GameManager* gameManager = nullptr;
    // Set in the scene: the nine packs in the order EN, FR, IT, DE, ES, PT, TR, UA, RU.
    std::vector<const LangSO*> languages;
    const LangSO* lang = nullptr;
    platform::Image* image_flagIcon = nullptr;

    // The labels of the table in ui/LangTexts.h, set in the scene.
#define STACKFALL_LABEL(label, text) platform::TextLabel* label = nullptr;
    STACKFALL_LANG_TEXTS(STACKFALL_LANG_NONE, STACKFALL_LABEL, STACKFALL_LABEL, STACKFALL_LABEL, STACKFALL_LANG_NONE)
#undef STACKFALL_LABEL

    using LabelField = platform::TextLabel* LangController::*;
    // Every label by its name, in the order Translate writes them.
    static const std::vector<std::pair<std::string_view, LabelField>>& LabelFields();
};
