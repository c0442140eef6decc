#pragma once
// Rebuilds the saved game from the preference store: score, fall interval, next figure and every
// cell, with the falling figure where it was. A stored value the game cannot use (a next figure
// outside the figure table, a cell code that is not one of the game's, a fall interval that is not
// a positive number) loads as the nearest sound value instead: figure 0, an empty cell, the
// starting fall interval.
#include "platform/scene/Component.h"

class GameManager;

class LoadGame : public platform::Component {
public:
    std::string_view TypeName() const override { return "LoadGame"; }
    void Awake() override;
    void Reflect(platform::Reflection& reflection) override;

    void Load();

    // The sound values of stored ones. A fall interval is one play can reach: more than zero and no
    // longer than the starting one (the interval only shortens in a game); any other (infinite, not
    // a number, so long that the figure would hang) is the starting one. The score: Score::LoadableScore.
    static int LoadableFigure(int stored);
    static int LoadableCell(int stored);
    static float LoadableFallInterval(float stored, float startingInterval);

    GameManager* gameManager = nullptr;

private:
    void FieldArrayInitializationLoading();
};
