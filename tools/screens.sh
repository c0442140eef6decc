#!/usr/bin/env bash
# A screenshot of every screen a player meets: the main menu, a game being played (with a row
# cleared and its points text), the countdown, the options list and its three pages, the about
# screen, the exit question, game over, and the menu on the joystick scheme's game screen.
# Usage: tools/screens.sh path/to/stackfall OUTDIR [WxH]
#   WxH: lay the canvas out as for a screen of that shape (the script's `canvas` command), e.g.
#   1080x2340; without it the window's own (9:16 by default).
# Runs the desktop backend (SDL's defaults; set SDL_VIDEODRIVER / SDL_RENDER_DRIVER around it to
# choose others) under xvfb-run when there is no display.
set -euo pipefail
binary="$1"
out="$2"
shape="${3:-}"
mkdir -p "$out"
script="$(mktemp)"
trap 'rm -f "$script"' EXIT
{
    [ -n "$shape" ] && echo "canvas $shape"
    cat << SCRIPT
frames 40
screenshot $out/menu.png
call MainMenu.Button_NewGame
frames 30
key LeftArrow down
frames 2
key LeftArrow up
frames 40
screenshot $out/play.png
SCRIPT
    for x in 0 1 2 3 4 5 6 7 8; do echo "set field $x 19 12"; done
    cat << SCRIPT
call DrawTiles.DrawField
set field 9 19 12
call DeleteRows.CheckForDeleteRows
frames 3
screenshot $out/play_cleared.png
key Escape down
frames 1
key Escape up
frames 3
call MainMenu.Button_Continue
frames 2
screenshot $out/countdown.png
frames 120
key Escape down
frames 1
key Escape up
frames 3
call MainMenu.Button_Options
frames 2
screenshot $out/options.png
call Options.Button_Audio
frames 2
screenshot $out/options_audio.png
call Options.Button_Back
call Options.Button_Language
frames 2
screenshot $out/options_language.png
call Options.Button_Back
call Options.Button_Controls
frames 2
screenshot $out/options_controls.png
call Options.Button_Back
call Options.Button_Back
call MainMenu.Button_About
frames 2
screenshot $out/about.png
call About.Button_Back
call MainMenu.Button_Exit
frames 2
screenshot $out/exit.png
call ExitGame.Button_No
call MainMenu.Button_NewGame
frames 10
SCRIPT
    for x in 0 1 2 3 4 5 6 7 8 9; do echo "set field $x 1 12"; done
    cat << SCRIPT
call DrawTiles.SetFigureOnField
frames 60
screenshot $out/game_over.png
SCRIPT
} > "$script"
run=("$binary" --backend sdl --seed 7 --script "$script")
if [ -z "${DISPLAY:-}" ] && [ -z "${SDL_VIDEODRIVER:-}" ]; then
    xvfb-run -a -s "-screen 0 1080x2520x24" "${run[@]}" > /dev/null
else
    "${run[@]}" > /dev/null
fi
ls "$out"/*.png
