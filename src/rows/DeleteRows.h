#pragma once
// After a landing: clears every full row, each cell with an explosion in its block's colour,
// plays the row sound, shortens the fall interval, adds the points and arms the settling of the
// blocks above. Cleared rows are left empty; closing the gaps is the settling's work.
#include "platform/scene/Component.h"

class GameManager;

class DeleteRows : public platform::Component {
public:
    std::string_view TypeName() const override { return "DeleteRows"; }
    void Awake() override;
    void Reflect(platform::Reflection& reflection) override;

    // Once per landing, after the figure has become static blocks.
    void CheckForDeleteRows();
    // Clears one row and makes it the anchor row of the settling.
    void DeleteRow(int rowNumber);

    GameManager* gameManager = nullptr;

private:
    bool IsFullRow(int rowNumber) const;
    void SpeedUpFall();
    // Arms the settling a moment after the landing.
    void StartFallStaticBlocks();
    void Explode(int x, int y);
};
