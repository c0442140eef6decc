#!/usr/bin/env bash
# What would vibrate, as a script sees it: with --vibration (a system that vibrates, as a phone's
# browser) the audio page has a Vibration switch, rows cleared give a pattern by their number and the
# game's end its own, and the switch off gives none; without it (the desktop's answer) there is no
# switch, nothing stored and no pattern. The desktop refuses --vibration.
set -euo pipefail
PYTHONPATH="$(dirname "$0")/support" python3 - "$1" <<'CHECK'
import subprocess, sys
from journey import run, tap, OPTIONS, OPTIONS_AUDIO, VIBRATION_SWITCH

binary = sys.argv[1]

def clear(rows):
    """A new game with `rows` full rows at the bottom, cleared as after a landing."""
    lines = "call MainMenu.Button_NewGame\n"
    for y in range(20 - rows, 20):
        lines += "".join(f"set field {x} {y} 13\n" for x in range(10))
    return lines + "call DeleteRows.CheckForDeleteRows\nframes 1\nprint state\n"

game_over = "call MainMenu.Button_NewGame\ncall GameOver.GameEnd\nframes 1\nprint state\n"

patterns = {1: [40], 2: [50, 40, 50], 3: [60, 40, 60, 40, 60], 4: [70, 40, 70, 40, 70, 40, 70]}
for rows, pattern in patterns.items():
    (state,) = run(binary, clear(rows), "--vibration")
    assert state["vibration"] == pattern, (rows, state["vibration"])
(state,) = run(binary, game_over, "--vibration")
assert state["vibration"] == [120, 80, 120, 80, 320], state["vibration"]

# The switch: shown on the audio page in the player's language, on by default, a tap turns it off;
# then nothing vibrates, a tap on again is felt at once.
off = tap(*OPTIONS) + tap(*OPTIONS_AUDIO) + "print state\n" + tap(*VIBRATION_SWITCH) + "print state\n"
(page, switched_off, cleared, ended) = run(binary, off + "key Escape down\nframes 1\nkey Escape up\nframes 1\n" * 2
                                           + clear(4) + game_over, "--vibration", "--system-language", "German")
assert page["texts"]["text_panelOptions_panelAudio_vibration"] == "Vibration", page["texts"]
assert page["images"]["image_checkmarkVibration"]["enabled"] is True and page["prefs"]["isVibration"] == 1
assert page["vibration"] == []
assert switched_off["prefs"]["isVibration"] == 0 and not switched_off["images"]["image_checkmarkVibration"]["enabled"]
assert cleared["vibration"] == [] and ended["vibration"] == [], "switched off: nothing"
(page, on_again) = run(binary, "set pref isVibration int 0\n" + off, "--vibration")
assert on_again["prefs"]["isVibration"] == 1 and on_again["vibration"] == [40], on_again["vibration"]

# Without --vibration: as the desktop, no switch, nothing stored, no pattern in print state.
(page, cleared) = run(binary, tap(*OPTIONS) + tap(*OPTIONS_AUDIO) + "print state\n" + clear(4))
assert "text_panelOptions_panelAudio_vibration" not in page["texts"] and "image_checkmarkVibration" not in page["images"]
assert "isVibration" not in cleared["prefs"] and "vibration" not in cleared, cleared.keys()

refused = subprocess.run([binary, "--backend", "sdl", "--vibration"], capture_output=True, text=True, timeout=60)
assert refused.returncode == 2 and "--vibration is for --headless runs" in refused.stderr, refused.stderr
print("vibration: ok")
CHECK
