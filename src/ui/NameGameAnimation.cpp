/*
 * Moves the tiled title leftwards in timed steps and recolours it on each new pass.
 * UpdateGameNameAnimation adds up frame time in timer and, when a step is due, moves the title,
 * changes its tile pictures and checks for the end. Start places and colours the title before the
 * first step, using the GameManager that Awake found on the same object.
 */
#include "ui/NameGameAnimation.h"

#include <string>

#include "core/GameManager.h"
#include "platform/Engine.h"
#include "platform/scene/Reflection.h"

void NameGameAnimation::Awake() { gameManager = GetObject().GetComponent<GameManager>(); }

void NameGameAnimation::Start() {
    SetToStartPosition();
    ChangeFigureColors();
}

void NameGameAnimation::UpdateGameNameAnimation() {
    timer += GetEngine().Clock().deltaTime;
    if (timer < timeAnimaSpeed) return;
    // The time over the step is dropped, not carried on, and a frame makes one step at most. With
    // a step of 0.1 s and frames of 0.04 s, the third frame reaches 0.12 s and moves the title,
    // and the extra 0.02 s is lost.
    timer = 0.0f;
    platform::SceneObject* title = gameManager->GO_gameName;
    const platform::Vec3 at = title->Position();
    title->SetPosition({at.x - 1.0f, at.y, 0.0f});
    ChangeFigureSprites();
    // Tested after the move, so the title is back at the start within the same step. From 10 to
    // -10 that is the twentieth step. startXPos must be greater than endXPos, or each step would
    // end the pass.
    if (title->Position().x <= endXPos) {
        ChangeFigureColors();
        SetToStartPosition();
    }
}

void NameGameAnimation::SetToStartPosition() {
    platform::SceneObject* title = gameManager->GO_gameName;
    title->SetPosition({startXPos, title->Position().y, 0.0f});
}

void NameGameAnimation::ChangeFigureColors() {
    if (colors_letter.empty()) return;
    platform::Random& random = GetEngine().GameRandom();
    for (const std::vector<platform::SpriteView*>& group : letterGroups) {
        // Drawn once per group, outside the tile loop, so a letter has a single colour; two
        // letters may draw the same one.
        const platform::Color colour =
            colors_letter[static_cast<std::size_t>(random.Range(0, static_cast<int>(colors_letter.size())))];
        for (platform::SpriteView* tile : group) tile->SetColor(colour);
    }
}

void NameGameAnimation::ChangeFigureSprites() {
    if (sprt_figures.empty()) return;
    platform::Random& random = GetEngine().GameRandom();
    for (const std::vector<platform::SpriteView*>& group : letterGroups) {
        for (platform::SpriteView* tile : group) {
            tile->SetSprite(sprt_figures[static_cast<std::size_t>(random.Range(0, static_cast<int>(sprt_figures.size())))]);
        }
    }
}

void NameGameAnimation::Reflect(platform::Reflection& r) {
    r.Field("startXPos", startXPos);
    r.Field("endXPos", endXPos);
    r.FieldIn("timeAnimaSpeed", timeAnimaSpeed, platform::kSeconds);
    r.FieldIn("timer", timer, platform::kSeconds);
    r.Operation("UpdateGameNameAnimation", [this] { UpdateGameNameAnimation(); });
    r.Operation("SetToStartPosition", [this] { SetToStartPosition(); });
    r.Operation("ChangeFigureColors", [this] { ChangeFigureColors(); });
    r.Operation("ChangeFigureSprites", [this] { ChangeFigureSprites(); });
    // Before Awake there is no GameManager to read the title from, so null is passed instead.
    r.Position("GO_gameName", gameManager != nullptr ? gameManager->GO_gameName : nullptr);
    for (std::size_t i = 0; i < letterGroups.size(); ++i) r.SpriteViews("letterGroups[" + std::to_string(i) + "]", letterGroups[i]);
}
