#pragma once
// Fills the board grids from the fixed tables: an empty field, the test position, the figure
// table and the game-over picture.
#include "platform/scene/Component.h"

class GameManager;

class Arrays : public platform::Component {
public:
    std::string_view TypeName() const override { return "Arrays"; }
    void Awake() override;
    void Reflect(platform::Reflection& reflection) override;

    void FieldArrayInitialization();
    // The test position; the argument only selects this form.
    void FieldArrayInitialization(bool test);
    void FiguresInitialization();
    void FieldArreyGameOverInitialization();

    GameManager* gameManager = nullptr;
};
