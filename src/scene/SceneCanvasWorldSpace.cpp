// "Canvas_WorldSpace": the menus and screens, and the score display.
#include <array>
#include <string>

#include "core/GameManager.h"
#include "flow/MainMenu.h"
#include "rows/Score.h"
#include "scene/Layout.h"
#include "scene/SceneParts.h"

namespace scene {

namespace {

using platform::Rect;
using platform::SceneObject;

// The score's look on the dark background: light digits, and a points text whose colour warms
// with the number of rows cleared at once (one to four).
constexpr platform::Color kScoreDigitColor = platform::Color::Rgb(0xF2F5FF);
constexpr std::array<platform::Color, 4> kPointsTextColors = {
    platform::Color::Rgb(0x9AD0FF), platform::Color::Rgb(0x7CF0B4), platform::Color::Rgb(0xFFD45C),
    platform::Color::Rgb(0xFF8FB8)};

platform::TextLabel& ScoreLabel(platform::Scene& scene, const std::string& name, SceneObject& parent, Rect rect,
                                float fontSize, platform::TextAlign align) {
    auto& label = CanvasObject(scene, name, parent, rect).AddComponent<platform::TextLabel>();
    label.fontSize = fontSize;
    label.bold = true;
    label.align = align;
    return label;
}

// The eight digit labels (index 0 leftmost) and the points text, children of the score panel.
void BuildScoreDisplay(platform::Scene& scene, SceneObject& panelScore, Score& score) {
    using namespace layout;
    const float left = kScoreRight - kScoreDigitWidth * static_cast<float>(Score::kDigits);
    for (int i = 0; i < Score::kDigits; ++i) {
        const Rect cell{left + kScoreDigitWidth * static_cast<float>(i), kScoreCentreY - kScoreDigitHeight * 0.5f,
                        kScoreDigitWidth, kScoreDigitHeight};
        platform::TextLabel& digit = ScoreLabel(scene, "ScoreDigit" + std::to_string(i), panelScore, cell,
                                                kScoreFontSize, platform::TextAlign::Centre);
        digit.SetColor(kScoreDigitColor);
        digit.SetText("0");
        score.text_numberOfScore.push_back(&digit);
    }
    const Rect points{kScoreRight - kPointsTextWidth, kPointsTextCentreY - kPointsTextHeight * 0.5f, kPointsTextWidth,
                      kPointsTextHeight};
    score.text_addedPoints =
        &ScoreLabel(scene, "AddedPoints", panelScore, points, kPointsTextFontSize, platform::TextAlign::Right);
    score.colors_textAddedPoints.assign(kPointsTextColors.begin(), kPointsTextColors.end());
}

}  // namespace

void BuildCanvasWorldSpace(platform::Scene& scene, const GameContent& /*content*/, GameManager& manager) {
    SceneObject& canvasWorldSpace = scene.CreateCanvasObject("Canvas_WorldSpace");
    canvasWorldSpace.SetDrawOrder(10);
    canvasWorldSpace.AddComponent<MainMenu>();
    SceneObject& panelScore = Panel(scene, "PanelScore", canvasWorldSpace);
    BuildScoreDisplay(scene, panelScore, *manager.GetObject().GetComponent<Score>());
    SceneObject& panelMainMenu = Panel(scene, "PanelMainMenu", canvasWorldSpace);

    manager.GO_panelScore = &panelScore;
    manager.GO_panelMainMenu = &panelMainMenu;
}

}  // namespace scene
