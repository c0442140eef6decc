#include "app/GameScriptHost.h"

#include "core/Global.h"
#include "platform/Reflection.h"
#include "platform/script/Json.h"
#include "view/Tile.h"

namespace {

template <class T, class CellText>
std::string RowsJson(const Grid<T>& grid, CellText cellText) {
    std::string out = "[";
    for (int y = 0; y < grid.SizeY(); ++y) {
        out += y ? ",[" : "[";
        for (int x = 0; x < grid.SizeX(); ++x) {
            if (x > 0) out += ',';
            out += cellText(grid(x, y));
        }
        out += "]";
    }
    return out + "]";
}

std::string TileJson(const Tile* tile) {
    if (tile == nullptr || tile->sr_tile == nullptr) return "null";
    const platform::SpriteId sprite = tile->sr_tile->Sprite();
    const std::string spriteText = sprite == platform::kNoSprite ? "null" : std::to_string(sprite);
    return "{\"sprite\":" + spriteText + ",\"color\":" + platform::json::Quote(tile->sr_tile->GetColor().ToHex()) + "}";
}

}  // namespace

void GameScriptHost::ReflectShared(platform::Reflection& r) {
    r.Field("isPause", Global::isPause);
    r.Field("isMusic", Global::isMusic);
    r.Field("isSound", Global::isSound);
    r.Field("isGame", Global::isGame);
    r.Field("isPressedDownKey", Global::isPressedDownKey);
    r.Field("isPressedLeftKey", Global::isPressedLeftKey);
    r.Field("isPressedRightKey", Global::isPressedRightKey);
    r.Field("isRotating", Global::isRotating);
    r.Field("isJoystick", Global::isJoystick);
    r.Field("sizeX", Global::sizeX);
    r.Field("sizeY", Global::sizeY);
    r.Field("nextFigureNumber", Global::nextFigureNumber);
    r.Field("score", Global::score);
    r.Field("timeMoveDelay", Global::timeMoveDelay);
    r.Field("timeMoveDelayFastFall", Global::timeMoveDelayFastFall);
    r.Field("timeMoveDelayLR", Global::timeMoveDelayLR);
    r.Field("countOfDeletingRows", Global::countOfDeletingRows);
}

bool GameScriptHost::SetFieldCell(int x, int y, int code) {
    if (!Global::field.Contains(x, y)) return false;
    Global::field(x, y) = code;
    return true;
}

std::string GameScriptHost::FieldJson() const {
    return "{\"field\":" + RowsJson(Global::field, [](int code) { return std::to_string(code); }) + "}";
}

std::string GameScriptHost::TilesJson() const {
    return "{\"tiles\":" + RowsJson(Global::tiles, TileJson) + ",\"preview\":" + RowsJson(Global::tilesNextFigure, TileJson) +
           "}";
}
