/*
 * Copies the fixed tables into the shared grids of Global, turning their characters and codes into
 * cell values. The methods change data only; drawing is left to the callers, such as
 * GameManager::NewGame and GameOver::GameEnd. GameManager::Awake must have created the grids
 * first, as writing to a cell checks no bounds.
 */
#include "core/Arrays.h"

#include "core/BoardTables.h"
#include "core/CellCode.h"
#include "core/GameManager.h"
#include "core/Global.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/SceneObject.h"

void Arrays::Awake() { gameManager = GetObject().GetComponent<GameManager>(); }

void Arrays::FieldArrayInitialization() { Global::field.Fill(cell::kEmpty); }

// Needs a board at least 10 columns wide and 8 rows high. With 20 rows firstRow is 20 - 8 = 12,
// with 24 rows it is 16.
void Arrays::FieldArrayInitialization(bool /*test*/) {
    // On the bottom rows of the board, whatever its height.
    const int firstRow = Global::sizeY - static_cast<int>(tables::kTestPosition.size());
    for (std::size_t row = 0; row < tables::kTestPosition.size(); ++row) {
        for (std::size_t x = 0; x < tables::kTestPosition[row].size(); ++x) {
            const int code = tables::kTestPosition[row][x];
            // A code of -1 skips the cell, so whatever the field held there before stays.
            if (code >= 0) Global::field(static_cast<int>(x), firstRow + static_cast<int>(row)) = code;
        }
    }
}

void Arrays::FiguresInitialization() {
    for (int figure = 0; figure < tables::kFigureCount; ++figure) {
        const tables::FigureRows& rows = tables::kFigures[static_cast<std::size_t>(figure)];
        for (std::size_t c = 0; c < 4; ++c) {
            // The table is indexed [column][row][figure]. For figure 0, "0111" over "0100" sets
            // columns 1 to 3 of row 0 and column 1 of row 1.
            Global::figures[c][0][static_cast<std::size_t>(figure)] = rows.row0[c] == '1' ? 1 : 0;
            Global::figures[c][1][static_cast<std::size_t>(figure)] = rows.row1[c] == '1' ? 1 : 0;
        }
    }
}

void Arrays::FieldArreyGameOverInitialization() {
    const int marker = gameManager->numberGameOverTile;
    Global::gameOverField.Fill(cell::kEmpty);
    // On a larger board the picture stands in the middle of the columns and as far down the rows,
    // in proportion, as on the 10 x 20 board (its middle 27/40 of the way down).
    const int pictureRows = static_cast<int>(tables::kGameOverPicture.size());
    const int extraRows = Global::sizeY - (tables::kGameOverFirstRow + pictureRows);
    // Multiplying before dividing matters, since 27 / 40 alone is 0 in integers. With 20 rows
    // extraRows is 0 and the picture starts at row 7; with 40 rows it is 20, so 540 / 40 gives 13
    // and the start is row 20.
    const int firstRow = tables::kGameOverFirstRow + extraRows * 27 / 40;
    for (std::size_t row = 0; row < tables::kGameOverPicture.size(); ++row) {
        const std::string_view line = tables::kGameOverPicture[row];
        const int firstColumn = (Global::sizeX - static_cast<int>(line.size())) / 2;
        for (std::size_t x = 0; x < line.size(); ++x) {
            Global::gameOverField(firstColumn + static_cast<int>(x), firstRow + static_cast<int>(row)) =
                line[x] == 'N' ? marker : cell::kEmpty;
        }
    }
}

void Arrays::Reflect(platform::Reflection& r) {
    r.Operation("FieldArrayInitialization", [this] { FieldArrayInitialization(); });
    r.OperationText("FieldArrayInitialization", [this](const std::string&) { FieldArrayInitialization(true); });
    r.OperationInt("FieldArrayInitialization", [this](int) { FieldArrayInitialization(true); });
    r.Operation("FiguresInitialization", [this] { FiguresInitialization(); });
    r.Operation("FieldArreyGameOverInitialization", [this] { FieldArreyGameOverInitialization(); });
}
