#!/usr/bin/env bash
# Sound effects switched off and on again with taps on the audio page: switching off is silent,
# switching on is heard (the click), the checkmark and the stored setting follow, and moves sound
# only while the effects are on.
set -euo pipefail
PYTHONPATH="$(dirname "$0")/support" python3 - "$1" <<'CHECK'
import sys
from journey import run, tap, key, OPTIONS, OPTIONS_AUDIO, SOUND_SWITCH

quiet = "frames 10\n"  # longer than any click
script = (tap(*OPTIONS) + tap(*OPTIONS_AUDIO) + quiet + "print state\n"
          + tap(*SOUND_SWITCH) + "print state\n" + quiet
          + key("Escape") * 2 + "call MainMenu.Button_NewGame\n" + quiet  # back to the list, to the menu
          + key("LeftArrow") + "print state\n"
          + key("Escape") + tap(*OPTIONS) + tap(*OPTIONS_AUDIO) + quiet
          + tap(*SOUND_SWITCH) + "print state\n")
(audio_page, off, moved_silently, on) = run(sys.argv[1], script)

effects = lambda state: state["audio"]["EffectsSource"]
checked = lambda state: state["images"]["image_checkmarkSound"]["enabled"]
assert "GO_panelOptions_Audio" in audio_page["shown"], audio_page["shown"]
assert audio_page["isSound"] is True and checked(audio_page) and not effects(audio_page)["playing"]

assert off["isSound"] is False and not checked(off) and off["prefs"]["isSound"] == 0
assert effects(off)["playing"] is False, "switching off is silent"

assert moved_silently["isGame"] is True and moved_silently["isPause"] is False
assert effects(moved_silently)["playing"] is False, "a move makes no sound with the effects off"

assert on["isSound"] is True and checked(on) and on["prefs"]["isSound"] == 1
assert effects(on)["playing"] is True and effects(on)["clip"] is not None, "switching on is heard"
assert effects(on)["volume"] == 1
print("sound_switch: ok")
CHECK
