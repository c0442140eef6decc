#include "core/Arrays.h"

#include "core/BoardTables.h"
#include "core/CellCode.h"
#include "core/GameManager.h"
#include "core/Global.h"
#include "platform/Reflection.h"
#include "platform/SceneObject.h"

void Arrays::Awake() { gameManager = GetObject().GetComponent<GameManager>(); }

void Arrays::FieldArrayInitialization() { Global::field.Fill(cell::kEmpty); }

void Arrays::FieldArrayInitialization(bool /*test*/) {
    for (std::size_t row = 0; row < tables::kTestPosition.size(); ++row) {
        for (std::size_t x = 0; x < tables::kTestPosition[row].size(); ++x) {
            const int code = tables::kTestPosition[row][x];
            if (code >= 0) Global::field(static_cast<int>(x), tables::kTestFirstRow + static_cast<int>(row)) = code;
        }
    }
}

void Arrays::FiguresInitialization() {
    for (int figure = 0; figure < tables::kFigureCount; ++figure) {
        const tables::FigureRows& rows = tables::kFigures[static_cast<std::size_t>(figure)];
        for (std::size_t c = 0; c < 4; ++c) {
            Global::figures[c][0][static_cast<std::size_t>(figure)] = rows.row0[c] == '1' ? 1 : 0;
            Global::figures[c][1][static_cast<std::size_t>(figure)] = rows.row1[c] == '1' ? 1 : 0;
        }
    }
}

void Arrays::FieldArreyGameOverInitialization() {
    const int marker = gameManager->numberGameOverTile;
    for (int y = 0; y < tables::kGameOverFirstRow; ++y) {
        for (int x = 0; x < Global::sizeX; ++x) Global::gameOverField(x, y) = cell::kEmpty;
    }
    for (std::size_t row = 0; row < tables::kGameOverPicture.size(); ++row) {
        const std::string_view line = tables::kGameOverPicture[row];
        for (std::size_t x = 0; x < line.size(); ++x) {
            Global::gameOverField(static_cast<int>(x), tables::kGameOverFirstRow + static_cast<int>(row)) =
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
