#include "view/NextFigure.h"

#include "core/Global.h"
#include "core/GameManager.h"
#include "platform/Reflection.h"
#include "view/Tile.h"

namespace {
bool IsFigureCell(int c, int r, int figure) {
    if (figure < 0 || figure >= static_cast<int>(Global::figures[0][0].size())) return false;
    return Global::figures[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)][static_cast<std::size_t>(figure)] == 1;
}
}  // namespace

void NextFigure::Awake() { gameManager = GetObject().GetComponent<GameManager>(); }

void NextFigure::NextFigureTileInit(int nextFigure) {
    Global::nextFigureNumber = nextFigure;
    platform::Scene& scene = GetObject().GetScene();
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 4; ++c) {
            if (Global::tilesNextFigure(c, r) == nullptr) {
                const platform::Vec3 position{static_cast<float>(c) - 7.5f,
                                              static_cast<float>(Global::sizeY) / 2.0f - static_cast<float>(r) + 3.0f,
                                              0.0f};
                GO_tile = &scene.Instantiate(GO_pref_tile, position, "PreviewTile");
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
}

void NextFigure::SetRandomNextFigure(int nextFigure) {
    Global::nextFigureNumber = nextFigure;
    DrawNextFigure();
}

void NextFigure::Reflect(platform::Reflection& r) {
    r.OperationInt("NextFigureTileInit", [this](int figure) { NextFigureTileInit(figure); });
    r.Operation("DrawNextFigure", [this] { DrawNextFigure(); });
    r.OperationInt("SetRandomNextFigure", [this](int figure) { SetRandomNextFigure(figure); });
}
