#pragma once
// The score: points for the rows cleared by one landing, a short-lived points text in the colour
// of the clearing's size, and the score on eight one-character labels.
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/Math.h"

namespace platform {
class TextLabel;
}

class GameManager;

class Score : public platform::Component {
public:
    std::string_view TypeName() const override { return "Score"; }
    void Awake() override;
    void Reflect(platform::Reflection& reflection) override;

    // Adds the points for `countOfLines` rows cleared by one landing and shows them; the score
    // stops at kLargestShown.
    void AddScore(int countOfLines);
    // Shows `score` right-aligned with leading zeros; a score that does not fit changes nothing.
    void WriteScore(int score);

    // The eight characters that show `score`, or none when it does not fit (negative, or more
    // than eight digits).
    static std::optional<std::string> DisplayedDigits(int score);
    // A stored score (the saved game's, the best result) as the game takes it: one the display
    // cannot show is mended to the nearest it can (a negative one to 0, a larger one to
    // kLargestShown, where the score stops).
    static int LoadableScore(int stored);

    GameManager* gameManager = nullptr;
    // Set in the scene.
    std::vector<platform::TextLabel*> text_numberOfScore;  // index 0 the leftmost digit
    platform::TextLabel* text_addedPoints = nullptr;
    std::vector<platform::Color> colors_textAddedPoints;   // entry k: k + 1 rows

    static constexpr int kDigits = 8;
    static constexpr int kLargestShown = 99'999'999;
    static constexpr float kPointsTextSeconds = 0.5f;

private:
    void ShowTextOfAddScore(int addPoints, platform::Color textColor);
};
