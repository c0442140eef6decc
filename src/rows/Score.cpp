/*
 * Turns a count of cleared rows into points, keeps the running total in Global::score and shows
 * both. AddScore looks the points up, adds them under a ceiling and starts the short points text,
 * but leaves the digit labels alone; the caller follows it with WriteScore. DisplayedDigits does
 * the formatting without touching a label, and refuses a number that doesn't fit.
 */
#include "rows/Score.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "core/GameManager.h"
#include "core/Global.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/UiControls.h"

namespace {
// Points for one to four rows cleared by one landing; any other count scores nothing.
constexpr std::array<int, 4> kPointsForRows = {100, 300, 700, 1500};
}  // namespace

void Score::Awake() { gameManager = GetObject().GetComponent<GameManager>(); }

// A count outside the table returns before the score or the text changes. The old score is lowered
// before the points go on, so the sum can't pass the ceiling: with 1500 points, 99,999,000 is
// first cut to 99,998,499 and ends at 99,999,999.
void Score::AddScore(int countOfLines) {
    if (countOfLines < 1 || countOfLines > static_cast<int>(kPointsForRows.size())) return;
    const auto index = static_cast<std::size_t>(countOfLines - 1);
    const int points = kPointsForRows[index];
    // The score stops at the largest the display shows, however long the game goes on.
    Global::score = std::min(LoadableScore(Global::score), kLargestShown - points) + points;
    // The colour list may be shorter than the points table; a size without an entry keeps the
    // label's present colour, and white stands in when there is no label either.
    const platform::Color colour = index < colors_textAddedPoints.size() ? colors_textAddedPoints[index]
                                   : text_addedPoints != nullptr       ? text_addedPoints->GetColor()
                                                                       : platform::Color::White();
    ShowTextOfAddScore(points, colour);
}

int Score::LoadableScore(int stored) { return std::clamp(stored, 0, kLargestShown); }

// 1500 has four digits, so four zeros go in front: 00001500.
std::optional<std::string> Score::DisplayedDigits(int score) {
    if (score < 0 || score > kLargestShown) return std::nullopt;
    const std::string digits = std::to_string(score);
    // Also keeps the unsigned subtraction below from wrapping round.
    if (digits.size() > static_cast<std::size_t>(kDigits)) return std::nullopt;
    std::string shown(static_cast<std::size_t>(kDigits) - digits.size(), '0');
    shown += digits;
    return shown;
}

void Score::WriteScore(int score) {
    const std::optional<std::string> shown = DisplayedDigits(score);
    if (!shown) return;
    // Bounded by both lengths, so with fewer than eight labels only the leading characters are
    // written. A null label is skipped and the others keep their places.
    for (std::size_t i = 0; i < text_numberOfScore.size() && i < shown->size(); ++i) {
        if (text_numberOfScore[i] != nullptr) text_numberOfScore[i]->SetText(std::string(1, (*shown)[i]));
    }
}

// Each clearing starts its own sequence: a later text is cleared by an earlier sequence's end.
void Score::ShowTextOfAddScore(int addPoints, platform::Color textColor) {
    // The steps run later and hold this raw pointer, so the label has to exist for as long as the
    // sequence can run.
    platform::TextLabel* label = text_addedPoints;
    if (label == nullptr) return;
    StartSequence(platform::Sequence()
                      .Do([label, addPoints, textColor] {
                          std::string text = "+";
                          text += std::to_string(addPoints);
                          label->SetText(std::move(text));
                          label->SetColor(textColor);
                      })
                      .Wait(kPointsTextSeconds)
                      .Do([label] { label->SetText(""); }));
}

void Score::Reflect(platform::Reflection& r) {
    // The upper bound comes from the table's size, so it follows when an entry is added.
    r.OperationIntIn("AddScore", [this](int rows) { AddScore(rows); },
                     {1, static_cast<int>(kPointsForRows.size()), "a number of rows cleared by one landing"});
    r.OperationIntIn("WriteScore", [this](int score) { WriteScore(score); }, {0, kLargestShown, "a score"});
    r.Labels("text_numberOfScore", text_numberOfScore);
    r.Label("text_addedPoints", text_addedPoints);
}
