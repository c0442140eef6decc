#!/usr/bin/env bash
# The six control schemes, chosen by the options screen's operation and by taps on its controls
# page: the scheme's own controls are the ones shown, the joystick is read only in schemes 3 to 5,
# and the joystick in use is the scheme's (after a switch back to the buttons, the last one chosen).
# Then thumbs on the floating and dynamic joysticks steer the figure while another finger pauses.
set -euo pipefail
PYTHONPATH="$(dirname "$0")/support" python3 - "$1" <<'CHECK'
import sys
from journey import run, shown, hidden, tap, cells

binary = sys.argv[1]
SCHEMES = [f"GO_panelOptions_Controls_controlPanelButtons[{n}]" for n in range(6)]
STICKS = {3: ("JoystickFixed", "fixed"), 4: ("JoystickFloating", "floating"), 5: ("JoystickDynamic", "dynamic")}
# Where the controls stand on the canvas (their centres): the menu's Options, the options list's
# Controls, the options screen's Back, the six choices of the controls page.
OPTIONS, CONTROLS, BACK, NEW_GAME = (540, 1056), (540, 926), (540, 1672), (540, 884)
CHOICES = [(250, 680), (540, 680), (830, 680), (540, 882), (540, 1050), (540, 1218)]


def falling(field):
    return cells(field, lambda code: 1 <= code <= 9)


def left_edge(field):
    return min(x for x, _ in falling(field))


def check_scheme(state, scheme, stick_in_use):
    """Only the scheme's controls are shown, the joystick is read in 3..5, the joystick in use."""
    assert shown(state, SCHEMES[scheme]), (scheme, state["shown"])
    assert hidden(state, *(name for n, name in enumerate(SCHEMES) if n != scheme)), (scheme, state["shown"])
    assert state["isJoystick"] is (scheme >= 3), (scheme, state["isJoystick"])
    name, kind = STICKS[stick_in_use]
    assert state["joysticks"]["joystick"] == {"object": name, "kind": kind}, (scheme, state["joysticks"])
    assert state["prefs"]["control"] == scheme
    assert [state["toggles"][f"toggle_controls[{n}]"] for n in range(6)] == [n == scheme for n in range(6)]


# By the operation: a joystick scheme first (so that a joystick is in use), then scheme N; a push
# to the right moves the figure one column in the next frame only where the joystick is read.
for scheme in range(6):
    stick = scheme if scheme >= 3 else 4
    before_state, before, after_state, after = run(binary, (
        "call Options.ChangeToggleControl 4\n"
        f"call Options.ChangeToggleControl {scheme}\n"
        "call MainMenu.Button_NewGame\nprint state\nprint field\n"
        "joystick 1 0\nframes 1\nprint state\nprint field\n"))
    check_scheme(before_state, scheme, stick)
    assert shown(before_state, "GO_panelGameButtons")
    moved = left_edge(after["field"]) - left_edge(before["field"])
    assert moved == (1 if scheme >= 3 else 0), (scheme, moved)
    assert after_state["isPressedRightKey"] is (scheme >= 3), scheme
    assert after_state["JoystickController.isTouchJoystick"] is (scheme >= 3), scheme

# By taps: menu, Options, Controls, then each choice in turn; Back twice and New Game. The last
# choice is the dynamic joystick, which then steers.
order = [3, 0, 4, 1, 2, 5]
script = "".join(tap(*point) for point in (OPTIONS, CONTROLS)) + "print state\n"
script += "".join(tap(*CHOICES[n]) + "print state\n" for n in order)
script += "".join(tap(*point) for point in (BACK, BACK, NEW_GAME)) + "print field\n"
script += "joystick 1 0\nframes 1\nprint field\njoystick 0 1\nframes 2\nprint field\nprint state\n"
lines = run(binary, script)
page, choices, (start, pushed, turned, playing) = lines[0], lines[1:7], lines[7:]
assert shown(page, "GO_panelOptions_Controls"), page["shown"]
stick_in_use = None
for scheme, state in zip(order, choices):
    stick_in_use = scheme if scheme >= 3 else stick_in_use
    check_scheme(state, scheme, stick_in_use)
assert shown(playing, "GO_panelGameButtons", SCHEMES[5]) and playing["isPause"] is False
assert left_edge(pushed["field"]) == left_edge(start["field"]) + 1, "the dynamic joystick moves the figure"
assert len(falling(turned["field"])) == 4
assert playing["JoystickController.isJoystickRotateFigure"] is True, "the push up turned the figure"

# A thumb on the floating (4) or dynamic (5) joystick: down at (300, 1760), dragged 300 px to the
# right and held (a step at once and one repeat in four frames), then 120 px back to the left. The
# floating base stayed at 300, so the thumb still pushes right; the dynamic base followed the thumb
# to 523, so coming back pushes left. A second finger taps the pause button meanwhile, with the
# thumb still down; lifting the thumb later lets go.
for scheme in (4, 5):
    start, dragged, back, tapped, paused = run(binary, (
        f"call Options.ChangeToggleControl {scheme}\ncall MainMenu.Button_NewGame\nprint field\n"
        "pointer down 300 1760 1\nframes 1\npointer move 600 1760 1\nframes 4\nprint field\n"
        "pointer move 480 1760 1\nframes 2\nprint state\n"
        "pointer down 982 286 2\nframes 1\npointer up 982 286 2\nframes 1\nprint state\n"
        "pointer up 480 1760 1\nframes 1\nprint state\n"))
    assert left_edge(dragged["field"]) - left_edge(start["field"]) == 2, (scheme, dragged["field"])
    if scheme == 4:
        assert back["isPressedRightKey"] is True and back["isPressedLeftKey"] is False, scheme
    else:
        assert back["isPressedLeftKey"] is True, scheme  # (right stays held until the stick passes the centre)
    assert tapped["isPause"] is True and shown(tapped, "GO_panelMainMenu"), "the pause button works beside the thumb"
    assert hidden(tapped, "GO_panelGameButtons")
    assert paused["isPause"] is True
print("control_schemes: ok")
CHECK
