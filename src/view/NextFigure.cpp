/*
 * Shows the figure held in Global::nextFigureNumber on a box of four by two tiles kept in
 * Global::tilesNextFigure. NextFigureTileInit creates the tiles, so it must run before
 * DrawNextFigure or SetRandomNextFigure, which only repaint them. Each of these paths ends in
 * CentreFigure, which moves the tiles' common parent rather than the tiles.
 */
#include "view/NextFigure.h"

#include <algorithm>

#include "core/BoardTables.h"
#include "core/Global.h"
#include "core/GameManager.h"
#include "platform/scene/Reflection.h"
#include "view/Tile.h"

namespace {
// A figure number outside the table has no cells, so the preview comes out empty instead of
// reading past the table.
bool IsFigureCell(int c, int r, int figure) {
    if (figure < 0 || figure >= static_cast<int>(Global::figures[0][0].size())) return false;
    return Global::figures[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)][static_cast<std::size_t>(figure)] == 1;
}
// Where slot (c, r) stands before any centring, in world units.
platform::Vec3 SlotPosition(int c, int r) {
    // With 20 rows, slot (0, 0) is at (-7.5, 13) and slot (3, 1) at (-4.5, 12).
    return {static_cast<float>(c) - 7.5f, static_cast<float>(Global::sizeY) / 2.0f - static_cast<float>(r) + 3.0f, 0.0f};
}
}  // namespace

void NextFigure::CentreFigure() {
    if (!figureCentre || GO_nextFigure == nullptr) return;
    // Each bound starts beyond the opposite end, so the first cell found sets all four, and maxC
    // stays -1 if there is none.
    int minC = 4, maxC = -1, minR = 2, maxR = -1;
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 4; ++c) {
            if (!IsFigureCell(c, r, Global::nextFigureNumber)) continue;
            minC = std::min(minC, c);
            maxC = std::max(maxC, c);
            minR = std::min(minR, r);
            maxR = std::max(maxR, r);
        }
    }
    if (maxC < 0) return;  // no figure: the box stays where it is
    // Rows count downwards, so the largest row gives the lowest y.
    const platform::Vec3 low = SlotPosition(minC, maxR);
    const platform::Vec3 high = SlotPosition(maxC, minR);
    const platform::Vec3 shapeCentre{(low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f, 0.0f};
    // For a figure over columns 0..2 and both rows on a 20-row board, the shape's centre is (-6.5,
    // 12.5). A wanted centre of (-8, 12) then puts the parent at (-1.5, -0.5).
    GO_nextFigure->SetPosition({figureCentre->x - shapeCentre.x, figureCentre->y - shapeCentre.y, 0.0f});
}

void NextFigure::Awake() { gameManager = GetObject().GetComponent<GameManager>(); }

void NextFigure::NextFigureTileInit(int nextFigure) {
    Global::nextFigureNumber = nextFigure;
    platform::Scene& scene = GetObject().GetScene();
    // Back to the origin before tiles are created, since CentreFigure reckons from uncentred slot
    // positions and an earlier shift would otherwise be counted in.
    if (GO_nextFigure != nullptr && figureCentre) GO_nextFigure->SetPosition({0.0f, 0.0f, 0.0f});
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 4; ++c) {
            // A repeated call reuses the tiles already there and only repaints them.
            if (Global::tilesNextFigure(c, r) == nullptr) {
                GO_tile = &scene.Instantiate(GO_pref_tile, SlotPosition(c, r), "PreviewTile");
                GO_tile->SetParent(GO_nextFigure);
                Global::tilesNextFigure(c, r) = GO_tile->GetComponent<Tile>();
            }
            Tile* tile = Global::tilesNextFigure(c, r);
            if (IsFigureCell(c, r, nextFigure)) {
                tile->SetTileAndColor(nextFigure);
            } else {
                tile->SetTileEmpty();
            }
        }
    }
    CentreFigure();
}

void NextFigure::DrawNextFigure() {
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 4; ++c) {
            Tile* tile = Global::tilesNextFigure(c, r);
            if (IsFigureCell(c, r, Global::nextFigureNumber)) {
                tile->SetTileAndColor(Global::nextFigureNumber);
            } else {
                tile->SetTileEmpty();
            }
        }
    }
    CentreFigure();
}

// The caller draws the random number; this stores and shows it.
void NextFigure::SetRandomNextFigure(int nextFigure) {
    Global::nextFigureNumber = nextFigure;
    DrawNextFigure();
}

void NextFigure::Reflect(platform::Reflection& r) {
    const platform::IntRange figures{0, tables::kFigureCount - 1, "a figure index"};
    r.OperationIntIn("NextFigureTileInit", [this](int figure) { NextFigureTileInit(figure); }, figures);
    r.Operation("DrawNextFigure", [this] { DrawNextFigure(); });
    r.OperationIntIn("SetRandomNextFigure", [this](int figure) { SetRandomNextFigure(figure); }, figures);
}
