/*
 * Looks at the game's global field, tiles, panels, score and timers, and describes the first rule
 * they break as a sentence, or returns nothing. The helpers for the field, the panels and the
 * tiles keep no state and run in that order, each stopping at its first finding. The score rule
 * alone needs memory: the checker keeps the last score and whether the main menu was shown, so its
 * result depends on being called after every frame. The slower walk over the components' decimal
 * fields comes last and only on request.
 */
#include "soak/Invariants.h"

#include <cmath>
#include <initializer_list>
#include <string_view>

#include "app/GameScriptHost.h"
#include "core/CellCode.h"
#include "core/GameManager.h"
#include "core/Global.h"
#include "platform/Engine.h"
#include "platform/scene/Reflection.h"
#include "platform/draw/SpriteView.h"
#include "rows/Score.h"
#include "view/Tile.h"

namespace {

// A null object counts as hidden, so the checks below can ask about a panel without testing the
// pointer first.
bool Shown(const platform::SceneObject* object) { return object != nullptr && object->IsShown(); }

// The gap from 8 to 10 holds no codes, so 9 is refused. The game-over picture's code is refused
// here too; CheckField lets it through only while that panel is shown.
bool IsGameCode(int code) { return code == 0 || (code >= 1 && code <= 7) || (code >= 11 && code <= 17); }

// The first decimal field that is not finite.
class FiniteFields : public platform::ReflectionVisitor {
public:
    explicit FiniteFields(std::string_view owner) : owner_(owner) {}
    // Only the first bad field is kept. The using line below brings back the base's other Field
    // overloads, which this override would otherwise hide.
    void Field(std::string_view name, float& value) override {
        if (!bad && !std::isfinite(value)) bad = std::string(owner_) + "." + std::string(name) + " is not finite";
    }
    using platform::ReflectionVisitor::Field;
    std::optional<std::string> bad;

private:
    // A view, not a copy: the owner's name must outlive the visitor.
    std::string_view owner_;
};

std::optional<std::string> CheckField(const GameManager& gm) {
    const bool gameOverShown = Shown(gm.GO_panelGameOver);
    int falling = 0;
    // Has a meaning only once falling is above zero; it then holds the code shared by the falling
    // cells seen so far.
    int fallingCode = 0;
    for (int y = 0; y < Global::field.SizeY(); ++y) {
        for (int x = 0; x < Global::field.SizeX(); ++x) {
            const int code = Global::field(x, y);
            const std::string at = " at column " + std::to_string(x) + ", row " + std::to_string(y);
            if (!IsGameCode(code) && !(gameOverShown && code == gm.numberGameOverTile)) {
                return "cell code " + std::to_string(code) + at + (gameOverShown ? "" : " (no game-over screen)");
            }
            if (!cell::IsFalling(code)) continue;
            // A figure's falling cells share one code, so a second code means a second figure.
            // With 1 at column 0 and 2 at column 1, the report names column 1, where the
            // difference shows.
            if (falling > 0 && code != fallingCode) {
                return "falling cells of two figures (" + std::to_string(fallingCode) + " and " + std::to_string(code) +
                       ")" + at;
            }
            fallingCode = code;
            // Up to four cells pass, wherever they lie; that they touch is not checked. The fifth
            // one met in the scan is the one reported.
            if (++falling > 4) return "more than four falling cells" + at;
        }
    }
    return std::nullopt;
}

// Every tile of a board on the screen shows its cell: nothing for an empty one, a block in its
// figure's colour, the skull's look for the game-over picture.
std::optional<std::string> CheckTiles(const GameManager& gm) {
    if (!Shown(gm.GO_world_field)) return std::nullopt;
    // Both sizes bound the loops, so a cell without a tile, or a tile without a cell, is not
    // compared and nothing is read out of range.
    for (int y = 0; y < Global::field.SizeY() && y < Global::tiles.SizeY(); ++y) {
        for (int x = 0; x < Global::field.SizeX() && x < Global::tiles.SizeX(); ++x) {
            const Tile* tile = Global::tiles(x, y);
            if (tile == nullptr || tile->sr_tile == nullptr) continue;
            const int code = Global::field(x, y);
            const bool drawn = tile->sr_tile->Sprite() != platform::kNoSprite;
            const platform::Color color = tile->sr_tile->GetColor();
            const std::string at = " at column " + std::to_string(x) + ", row " + std::to_string(y);
            // Empty cells are settled first, both ways, so the colour checks further down see only
            // cells that have a code and are drawn.
            if (code == 0 && drawn) return "an empty cell drawn as a block" + at;
            if (code == 0) continue;
            if (!drawn) return "cell code " + std::to_string(code) + " not drawn" + at;
            // Must come before the figure lookup, because the picture's code stands for no figure.
            if (Shown(gm.GO_panelGameOver) && code == gm.numberGameOverTile) {
                if (!(color == tile->color_tileGameOver)) return "a cell of the skull not in its colour" + at;
                continue;
            }
            const int figure = cell::IsFalling(code) ? cell::FigureOfFalling(code) : cell::FigureOfStatic(code);
            // The range is tested before the index is used; a figure with no entry in the tile's
            // colours passes without a comparison.
            if (figure >= 0 && figure < static_cast<int>(tile->color_tile.size()) &&
                !(color == tile->color_tile[static_cast<std::size_t>(figure)])) {
                return "cell code " + std::to_string(code) + " drawn in another figure's colour" + at;
            }
        }
    }
    return std::nullopt;
}

std::optional<std::string> CheckPanels(const GameManager& gm) {
    const bool menu = Shown(gm.GO_panelMainMenu);
    const bool board = Shown(gm.GO_world_field);
    const bool options = Shown(gm.GO_panelOptions);
    const bool about = Shown(gm.GO_panelAbout);
    const bool exit = Shown(gm.GO_panelExitGame);
    // Exactly one screen must be up, so none at all is also reported, as "0 screens shown at once"
    // with no names after it. The checks below can then rely on a single screen.
    const int screens = int{menu} + int{board} + int{options} + int{about} + int{exit};
    if (screens != 1) {
        std::string which;
        for (const auto& [name, shown] : {std::pair<const char*, bool>{"main menu", menu}, {"board", board},
                                          {"options", options}, {"about", about}, {"exit question", exit}}) {
            if (shown) which += std::string(which.empty() ? "" : ", ") + name;
        }
        return std::to_string(screens) + " screens shown at once" + (which.empty() ? "" : ": " + which);
    }
    if (Shown(gm.GO_gameName) && !menu) return "the title shown without the main menu";
    if (menu && Shown(gm.GO_panelMainMenu_buttonContinue) && Shown(gm.GO_panelMainMenu_buttonLoadGame)) {
        return "Continue and Load offered together";
    }
    const bool gameOver = Shown(gm.GO_panelGameOver);
    const bool countdown = Shown(gm.GO_panelTimerCounterAfterPause);
    if ((gameOver || countdown) && !board) return "the game-over panel or the countdown without the board";
    if (gameOver && countdown) return "the countdown over the game-over panel";
    if (board && (!Shown(gm.GO_world_boarder) || !Shown(gm.GO_panelScore))) return "the board without its border or score";
    // With the game-over panel up, the next figure and the controls may be shown or hidden; both
    // are accepted.
    if (board && !gameOver && (!Shown(gm.GO_world_nextFigure) || !Shown(gm.GO_panelGameButtons))) {
        return "the board in play without the next figure or the controls";
    }
    if (!board && (Shown(gm.GO_world_boarder) || Shown(gm.GO_world_nextFigure) || Shown(gm.GO_panelGameButtons) ||
                   Shown(gm.GO_panelScore))) {
        return "a part of the board shown without the board";
    }
    if (options) {
        const int pages = int{Shown(gm.GO_panelOptions_Buttons)} + int{Shown(gm.GO_panelOptions_Audio)} +
                          int{Shown(gm.GO_panelOptions_Language)} + int{Shown(gm.GO_panelOptions_Controls)};
        if (pages != 1) return std::to_string(pages) + " pages of the options shown at once";
    }
    // The rule runs one way only: a paused game on a bare board is allowed.
    if (!Global::isPause && (!board || gameOver || countdown)) return "play running off the board or under a panel";
    return std::nullopt;
}

}  // namespace

// A finding in the first three checks returns before the remembered score and menu state are
// touched, so these date from the last call that got past them.
std::optional<std::string> InvariantChecker::Check(platform::Engine& engine, GameManager& gm, bool everyField) {
    if (auto bad = CheckField(gm)) return bad;
    if (auto bad = CheckPanels(gm)) return bad;
    if (auto bad = CheckTiles(gm)) return bad;

    const bool menuShown = Shown(gm.GO_panelMainMenu);
    // True only in the one call where the menu has just gone, so a skipped frame could hide the
    // change and make a new game's lower score look like a fault.
    const bool newGameMayStart = menuShownBefore_ && !menuShown;
    menuShownBefore_ = menuShown;
    if (lastScore_ && Global::score < *lastScore_ && !newGameMayStart) {
        return "the score fell within a game, from " + std::to_string(*lastScore_) + " to " + std::to_string(Global::score);
    }
    lastScore_ = Global::score;
    if (!Score::DisplayedDigits(Global::score)) return "a score the display cannot show: " + std::to_string(Global::score);

    for (const auto& [name, value] :
         {std::pair<const char*, float>{"timeMoveDelay", Global::timeMoveDelay},
          {"timeMoveDelayFastFall", Global::timeMoveDelayFastFall}, {"timeMoveDelayLR", Global::timeMoveDelayLR},
          {"GameManager.timer", gm.timer}, {"GameManager.timerFastFall", gm.timerFastFall},
          {"GameManager.timerFallStaticBlocks", gm.timerFallStaticBlocks},
          {"the frame step", engine.Clock().deltaTime}}) {
        if (!std::isfinite(value)) return std::string(name) + " is not finite";
    }
    if (!std::isfinite(engine.Clock().time)) return "the game time is not finite";
    if (everyField) {
        std::optional<std::string> bad;
        engine.GetScene().ForEachComponent([&bad](platform::Component& component) {
            // The callback cannot stop the walk, so it skips the remaining components; otherwise a
            // later sound one would overwrite the finding with nothing.
            if (bad) return;
            FiniteFields fields(component.TypeName());
            component.Reflect(fields);
            bad = fields.bad;
        });
        if (bad) return bad;
    }
    return std::nullopt;
}
