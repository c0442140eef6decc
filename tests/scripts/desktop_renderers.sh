#!/usr/bin/env bash
# Every screen drawn by every renderer SDL offers here (software, opengl, opengles2), each with render
# batching on (what SDL's default renderer does, and what naming a renderer turns off), must be the
# software renderer's picture pixel for pixel, but for what linear filtering changes. The screens: the
# menu, play (the falling figure, the walls, the next-figure box, the score), the pause menu, the
# countdown, game over, the menu again, every options page (the flags drawn again in another
# language, the control layouts and a joystick), about and the exit question; each from the script
# driver's screenshot, in one run per renderer under its own virtual display.
#
# What linear filtering changes, measured here (Mesa's llvmpipe against SDL's software scaler, both
# at 1080 x 1920; opengl and opengles2 alike): of the 2.07 million pixels, 1.0 to 1.6 million differ.
# The GL renderers weigh the texels of a scaled sprite (the backdrop covers the whole canvas) in
# their own fixed point: 0.98 to 1.42 million pixels are 1 away in a channel, 14 000 to 185 000 are
# 2 away. Where a scaled sprite ends they also read the atlas's pixels just beyond its rectangle (the
# software scaler stops at it): 7 500 to 13 000 pixels, in lines one or two pixels wide along the
# edges of scaled sprites and of the canvas, are 3 to 31 away. So a pixel may be more than 2 away
# only on such a line: fewer than 64 pixels (measured: at most 4, where two edges meet) may lie in a
# 3 x 3 block of such pixels. A sprite that is missing or wrong is an area: the batched pictures that
# lost sprites had 120 000 to 490 000 such pixels.
# With no renderer named, on this virtual X server (which offers no direct rendering, so OpenGL there
# is Mesa's software rasteriser), the game draws with the software renderer and says so once: the
# same picture as the software renderer's, to the pixel; a renderer named is drawn with silently.
# Usage: desktop_renderers.sh path/to/stackfall
set -euo pipefail
stackfall="$(realpath "$1")"
fail() { echo "desktop_renderers: $*" >&2; exit 1; }
command -v xvfb-run > /dev/null || { echo "desktop_renderers: no xvfb-run, skipped"; exit 0; }
if SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$stackfall" --backend sdl --script /dev/null 2>&1 |
    grep -q 'no desktop backend'; then
    echo "desktop_renderers: built without SDL, skipped"
    exit 0
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

PYTHONPATH="$(dirname "$0")/support" python3 - "$stackfall" "$work" <<'CHECK'
import os
import subprocess
import sys
from pictures import compare

stackfall, work = sys.argv[1], sys.argv[2]


def key(name):
    return f"key {name} down\nframes 1\nkey {name} up\nframes 1\n"


top_out = "".join(f"set field {x} 1 12\n" for x in range(10)) + "call DrawTiles.SetFigureOnField\n"
SCREENS = [
    ("menu", "frames 60\n"),
    ("play", "call MainMenu.Button_NewGame\nframes 40\ncall Score.WriteScore 1200\nframes 2\n"),
    ("paused", key("Escape") + "frames 2\n"),
    ("countdown", "call MainMenu.Button_Continue\nframes 5\n"),
    ("game_over", "frames 100\n" + top_out + "frames 60\n"),
    ("menu_again", "call GameOver.Button_ReturnToMainMenu\nframes 30\n"),
    ("options", "call MainMenu.Button_Options\nframes 2\n"),
    ("options_audio", "call Options.Button_Audio\nframes 2\n"),
    ("options_language", "call Options.Button_Back\ncall Options.Button_Language\nframes 2\n"),
    ("options_language_german", "call Options.ChangeTougleLanguage DE\nframes 2\n"),
    ("options_controls",
     "call Options.ChangeTougleLanguage EN\ncall Options.Button_Back\ncall Options.Button_Controls\nframes 2\n"),
    ("options_joystick", "call Options.ChangeToggleControl 4\nframes 2\n"),
    ("about", "call Options.Button_Back\ncall Options.Button_Back\ncall MainMenu.Button_About\nframes 2\n"),
    ("exit", "call About.Button_Back\ncall MainMenu.Button_Exit\nframes 2\n"),
]
PATCH_LIMIT = 64


SOFTWARE_CHOICE = "drawing with SDL's software renderer: OpenGL here is drawn in software"


def draw(renderer):
    """The screens' pictures drawn by `renderer` (None: SDL's defaults), or None when SDL does not
    offer it here."""
    folder = os.path.join(work, renderer or "default")
    os.makedirs(folder)
    script = os.path.join(folder, "tour.txt")
    with open(script, "w") as f:
        f.write("".join(f"{lines}screenshot {folder}/{name}.png\n" for name, lines in SCREENS))
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", XDG_DATA_HOME=os.path.join(folder, "data"))
    for setting in ("SDL_VIDEODRIVER", "SDL_RENDER_DRIVER", "SDL_RENDER_BATCHING", "SDL_FRAMEBUFFER_ACCELERATION",
                    "LIBGL_ALWAYS_SOFTWARE"):
        env.pop(setting, None)
    if renderer:
        env.update(SDL_RENDER_DRIVER=renderer, SDL_RENDER_BATCHING="1")
    done = subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1080x1920x24", stackfall, "--backend", "sdl",
                           "--seed", "3", "--script", script], env=env, capture_output=True, text=True)
    if "is not offered here" in done.stderr:
        return None
    assert done.returncode == 0, f"{renderer}: exit {done.returncode}: {done.stderr}"
    said = done.stderr.count(SOFTWARE_CHOICE)
    assert said == (0 if renderer else 1), f"{renderer or 'SDL defaults'}: the software choice said {said} times: " \
        f"{done.stderr}"
    return folder


reference = draw("software")
assert reference, "SDL offers no software renderer here"
for (before, _), (name, _) in zip(SCREENS, SCREENS[1:]):
    assert compare(f"{reference}/{before}.png", f"{reference}/{name}.png")["differing"] > 0, \
        f"{name} looks as {before} does: the tour did not move"
chosen = draw(None)
for name, _ in SCREENS:
    seen = compare(f"{reference}/{name}.png", f"{chosen}/{name}.png")
    assert seen["differing"] == 0, f"SDL defaults, {name}: {seen['differing']} pixels differ from the software renderer's"
failures = []
for renderer in ("opengl", "opengles2"):
    folder = draw(renderer)
    if folder is None:
        print(f"desktop_renderers: SDL offers no {renderer} renderer here, skipped")
        continue
    for name, _ in SCREENS:
        seen = compare(f"{reference}/{name}.png", f"{folder}/{name}.png")
        spread = seen["spread"]
        print(f"desktop_renderers: {renderer} {name}: {seen['differing']} pixels differ "
              f"({spread.get(1, 0)} by 1, {spread.get(2, 0)} by 2, {seen['off']} by more, up to {seen['largest']}); "
              f"{seen['patches']} in areas")
        if seen["patches"] >= PATCH_LIMIT:
            failures.append(f"{renderer} {name}: {seen['patches']} pixels in areas that differ from the software "
                            f"renderer's picture by more than 2, the first at {seen['first_patch']}")
assert not failures, "\n".join(failures)
print("desktop_renderers: ok")
CHECK
