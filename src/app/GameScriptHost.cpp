/*
 * Answers the script driver from the game's global state. The class has no fields of its own, so
 * what it reports of the game is read from Global, or from the scene or engine handed in, at the
 * moment of the call. Shared values go out through the reflection, some with a permitted range;
 * the grids leave as JSON rows; positions are passed on to the replay position functions.
 */
#include "app/GameScriptHost.h"

#include <cstdlib>

#include "app/ReplayPosition.h"
#include "core/BoardTables.h"
#include "core/CellCode.h"
#include "core/GameManager.h"
#include "core/Global.h"
#include "platform/scene/Reflection.h"
#include "platform/scene/Scene.h"
#include "platform/services/TextExcerpt.h"
#include "platform/Json.h"
#include "rows/Score.h"
#include "view/Tile.h"

namespace {

// The outer array runs over y and the inner over x, so grid(3, 0) is found at [0][3]. A grid of no
// size gives an empty array, not null.
template <class T, class CellJson>
platform::json::Value RowsJson(const Grid<T>& grid, CellJson cellJson) {
    platform::json::Value rows = platform::json::Value::array();
    for (int y = 0; y < grid.SizeY(); ++y) {
        platform::json::Value& row = rows.emplace_back(platform::json::Value::array());
        for (int x = 0; x < grid.SizeX(); ++x) row.push_back(cellJson(grid(x, y)));
    }
    return rows;
}

// Null stands for a cell with no tile, or a tile without its sr_tile. A tile that has one but
// shows no sprite still gives its colour, beside a null sprite, so the two cases can be told
// apart.
platform::json::Value TileJson(const Tile* tile) {
    if (tile == nullptr || tile->sr_tile == nullptr) return nullptr;
    const platform::SpriteId sprite = tile->sr_tile->Sprite();
    platform::json::Value json;
    json["sprite"] = sprite == platform::kNoSprite ? platform::json::Value(nullptr) : platform::json::Value(sprite);
    json["color"] = tile->sr_tile->GetColor().ToHex();
    return json;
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
    r.FieldIn("nextFigureNumber", Global::nextFigureNumber, {0, tables::kFigureCount - 1, "a figure index"});
    r.FieldIn("score", Global::score, {0, Score::kLargestShown, "a score"});
    r.FieldIn("timeMoveDelay", Global::timeMoveDelay, platform::kSeconds);
    r.FieldIn("timeMoveDelayFastFall", Global::timeMoveDelayFastFall, platform::kSeconds);
    r.FieldIn("timeMoveDelayLR", Global::timeMoveDelayLR, platform::kSeconds);
    r.FieldIn("countOfDeletingRows", Global::countOfDeletingRows, {0, Global::sizeY, "a number of rows"});
}

// Empty text means no objection. The new value is not looked at: once the board is built, even
// setting its present size again is refused.
std::string GameScriptHost::ValueProblem(std::string_view name, const std::string& /*text*/) const {
    // The board's size is fixed once its grids and tiles are made (with the scene); a game on
    // another board is started with --board.
    if (name == "sizeX" || name == "sizeY" || name == "GameManager.sizeX" || name == "GameManager.sizeY") {
        if (Global::field.SizeX() == 0) return {};
        return std::string(name) + " cannot change: the board of " + std::to_string(Global::sizeX) + "x" +
               std::to_string(Global::sizeY) + " is built (start the game with --board WxH)";
    }
    return {};
}

platform::IntRange GameScriptHost::CellCodes() const { return {cell::kEmpty, cell::kLargestCode, "a cell code"}; }

// Only the place is checked; the code is stored as given, its range being what CellCodes states.
// Global::tiles is left alone, so TilesJson does not change with it.
bool GameScriptHost::SetFieldCell(int x, int y, int code) {
    if (!Global::field.Contains(x, y)) return false;
    Global::field(x, y) = code;
    return true;
}

platform::json::Value GameScriptHost::FieldJson() const {
    platform::json::Value json;
    json["field"] = RowsJson(Global::field, [](int code) { return platform::json::Value(code); });
    return json;
}

platform::json::Value GameScriptHost::TilesJson() const {
    platform::json::Value json;
    json["tiles"] = RowsJson(Global::tiles, TileJson);
    json["preview"] = RowsJson(Global::tilesNextFigure, TileJson);
    return json;
}

// Looked up anew on each call, through the object named "World"; null when that object, its
// GameManager or the joystick is missing.
platform::VirtualJoystick* GameScriptHost::JoystickInUse(platform::Scene& scene) const {
    platform::SceneObject* world = scene.Find("World");
    GameManager* manager = world != nullptr ? world->GetComponent<GameManager>() : nullptr;
    return manager != nullptr ? manager->joystick : nullptr;
}

platform::json::Value GameScriptHost::PositionJson(platform::Engine& engine) const { return GamePosition(engine); }

void GameScriptHost::ApplyPosition(platform::Engine& engine, const platform::json::Value& position) {
    ApplyGamePosition(engine, position);
}

// The leading :: is needed: without it the name would find this method, which takes a std::string
// too, and it would call itself without end.
bool GameScriptHost::PositionHolds(std::string_view name) const { return ::PositionHolds(std::string(name)); }
