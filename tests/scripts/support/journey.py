"""Helpers for the script journeys: run the game on a script and read what it printed."""
import json
import subprocess


def run(binary, script, *options):
    """Runs the game headless on `script` (a string of commands); returns the printed JSON lines."""
    done = subprocess.run([binary, "--headless", *options], input=script, capture_output=True, text=True, timeout=120)
    assert done.returncode == 0, f"exit {done.returncode}: {done.stderr}"
    return [json.loads(line) for line in done.stdout.splitlines() if line.strip()]


def shown(state, *names):
    return all(name in state["shown"] for name in names)


def hidden(state, *names):
    return not any(name in state["shown"] for name in names)


def digits(state, label):
    return "".join(state["texts"][f"{label}[{i}]"] for i in range(8))


def cells(field, test):
    return sorted((x, y) for y, row in enumerate(field) for x, code in enumerate(row) if test(code))


def tap(x, y, finger=1):
    """Script lines for a finger that goes down and lifts at canvas pixel (x, y)."""
    return f"pointer down {x} {y} {finger}\nframes 1\npointer up {x} {y} {finger}\nframes 1\n"


def key(name):
    return f"key {name} down\nframes 1\nkey {name} up\nframes 1\n"


# Where the controls stand on the canvas (their centres).
CONTINUE_OR_LOAD = (540, 712)
NEW_GAME = (540, 884)
PAUSE_BUTTON = (982, 286)
EXIT = (540, 1400)
ABOUT = (540, 1228)
PRIVACY_POLICY = (540, 1152)
RATE_THE_GAME = (540, 1320)
SHARE_THE_GAME = (540, 1488)
SCREEN_BACK = (540, 1672)
BANNER = (540, 80)
EXIT_YES = (330, 1252)
EXIT_NO = (750, 1252)
OPTIONS = (540, 1056)
OPTIONS_AUDIO = (540, 582)  # the first of the options screen's buttons
MUSIC_SWITCH = (540, 570)   # the rows of the audio page
SOUND_SWITCH = (540, 750)
VIBRATION_SWITCH = (540, 930)  # only where the system can vibrate (--vibration)
