#!/usr/bin/env bash
# The music at the first start and switched off and on: the first frame starts a track whose title is
# on the options screen before the player opens it; a tap on the switch stops it and shows "-"; on
# again, "-" stays until the next frame starts a track and shows its title. Switched off, it stays off
# at the next start.
set -euo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
PYTHONPATH="$(dirname "$0")/support" python3 - "$1" "$repo/src/content/music" "$work/prefs.db" <<'CHECK'
import pathlib, sys
from journey import run, tap, OPTIONS, OPTIONS_AUDIO, MUSIC_SWITCH

binary, scores, prefs = sys.argv[1:4]
# Each score names its track on its first line, "# Title".
titles = [path.read_text().splitlines()[0][2:] for path in sorted(pathlib.Path(scores).glob("*.score"))]
assert len(titles) == 12, titles

script = ("print state\nframes 1\nprint state\n" + tap(*OPTIONS) + tap(*OPTIONS_AUDIO) + "print state\n"
          + tap(*MUSIC_SWITCH) + "print state\nframes 30\nprint state\n"
          + "call Options.ChangeToggleMusic\nprint state\nframes 1\nprint state\n"
          + tap(*MUSIC_SWITCH) + "frames 1\n")
(start, first_frame, audio_page, off, later, on_again, next_frame) = run(binary, script, "--prefs", prefs)

music = lambda state: state["audio"]["MusicSource"]
title = lambda state: state["texts"]["text_soundtrackName"]
assert start["isMusic"] is True and start["prefs"]["isMusic"] == 1, "music is on at the first start"
assert music(start)["playing"] is False and title(start) == "-", "nothing before the first frame"

assert music(first_frame)["playing"] is True and music(first_frame)["clip"] in titles, music(first_frame)
assert music(first_frame)["volume"] == 0.6, "the music plays under the effects"
assert "GO_panelOptions" not in first_frame["shown"]
assert title(first_frame) == music(first_frame)["clip"], "the title is there before the screen is opened"
assert title(audio_page) == music(first_frame)["clip"] and music(audio_page)["playing"] is True

assert off["isMusic"] is False and off["prefs"]["isMusic"] == 0
assert not off["images"]["image_checkmarkMusic"]["enabled"]
assert music(off)["playing"] is False and title(off) == "-"
assert music(later)["playing"] is False and title(later) == "-", "it stays off"

assert on_again["isMusic"] is True and on_again["prefs"]["isMusic"] == 1
assert on_again["images"]["image_checkmarkMusic"]["enabled"]
assert music(on_again)["playing"] is False and title(on_again) == "-", "until the next frame"
assert music(next_frame)["playing"] is True and music(next_frame)["clip"] in titles
assert title(next_frame) == music(next_frame)["clip"]

# The last tap switched it off again: the next start keeps it off.
(restarted,) = run(binary, "frames 30\nprint state\n", "--prefs", prefs)
assert restarted["isMusic"] is False and music(restarted)["playing"] is False and title(restarted) == "-"
print("music_switch: ok")
CHECK
