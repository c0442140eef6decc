#pragma once
// The settling of static blocks after a clearing: once armed, one row per step interval is
// examined, in a fixed cycle of four steps through a window around the last cleared row; when the
// examined row holds no static block, every static block above it comes down one row.
#include <optional>

#include "platform/scene/Component.h"

class GameManager;

class FallStaticBlocks : public platform::Component {
public:
    std::string_view TypeName() const override { return "FallStaticBlocks"; }
    void Awake() override;
    void Reflect(platform::Reflection& reflection) override;

    // Every frame while the game runs, as the last of its gameplay steps.
    void FallingOfStaticBlocks();

    GameManager* gameManager = nullptr;
    bool isFallStaticBlocks = false;  // armed by the first landing of a game
    int maxDeletingRows = 4;          // position in the four-step cycle: 4, 3, 2, 1
    int startYPosForCheckingUp = 0;   // anchor row of the window: the lowest row of the last clearing

private:
    // The row this step examines, if any, for the cycle position `cycle`.
    std::optional<int> RowToExamine(int cycle) const;
    bool IsEmptyRow(int row) const;
    // Lifts the static blocks of rows startY up to 0 out of the field into the settling buffer.
    void MoveStaticBlockFromFieldToBufferField(int startY);
    // Writes the blocks lifted from rows startY up to 0 back one row lower.
    void MoveStaticBlockInBufferFieldForOneToDown(int startY);
    void SettleStep();
};
