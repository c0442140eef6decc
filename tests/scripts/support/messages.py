"""Every message that shows text from outside (a command-line value, a path, a script or replay
line, an environment variable SDL quotes) escapes control bytes and invalid UTF-8 and is cut: run
each case with a hostile value and look at standard error.

usage: messages.py path/to/stackfall WORK_FOLDER"""
import os
import subprocess
import sys

stackfall, work = sys.argv[1], sys.argv[2]

# What a terminal acts on, and bytes that are no UTF-8; then a value far longer than a message.
# (Bytes that are no UTF-8 stand as surrogates, which os.fsencode turns back into those bytes.)
# A newline in it must not begin a line of its own ("FAKE: ..." would pass for one of ours).
HOSTILE = "\x1b[31m\x1b]0;owned\x07\x00\u009b\u202e\udc9b\udcff\udcc3\nFAKE"
LONG = "x" * 100_000  # a command-line value or variable takes at most 128 KiB
# A system language the game does not know is English, without a word.
QUIET = {"system language"}
LONGEST_LINE = 600  # bytes; the longest message line is a cut path and a sentence around it
MOST_SAID = 4096  # bytes of standard error in all, the usage's lines (after a bad option) included


def path(name):
    return os.path.join(work, name)


def write(name, data):
    with open(path(name), "wb") as f:
        f.write(data.encode("utf-8", "surrogateescape") if isinstance(data, str) else data)
    return path(name)


def arg(text):
    return os.fsencode(text) if isinstance(text, str) else text


def cases(bad):
    """(name, arguments, environment, standard input) with `bad` as the outside text; each run
    fails with a message, but for a name in QUIET."""
    missing = path("missing-" + bad[:100])
    folder_missing = os.path.join(missing, "f")
    yield "unknown option", ["--" + bad], {}, b""
    yield "board", ["--headless", "--board", bad], {}, b""
    yield "seed", ["--headless", "--seed", bad], {}, b""
    yield "frames", ["--headless", "--frames", bad], {}, b""
    yield "backend", ["--backend", bad], {}, b""
    yield "script path", ["--headless", "--script", missing], {}, b""
    yield "prefs path", ["--headless", "--prefs", folder_missing], {}, b""
    yield "replay path", ["--headless", "--replay", missing], {}, b""
    yield "setup path", ["--backend", "sdl", "--setup", missing], {}, b""
    yield "record path", ["--backend", "sdl", "--record", folder_missing], {}, b""
    yield "screenshot path", ["--backend", "sdl", "--screenshot", folder_missing, "--frames", "1"], {}, b""
    yield "system language", ["--headless", "--system-language", bad], {}, b"frames 2\nprint state\n"
    script_lines = [
        bad,
        "frames " + bad,
        "key " + bad + " down",
        "call " + bad + ".Go",
        "call MainMenu." + bad,
        "call MainMenu.Button_NewGame " + bad,
        "set " + bad + " 1",
        "set isPause " + bad,
        "set GameManager." + bad + " 1",
        "set field " + bad + " 0 11",
        "set pref k int " + bad,
        "print " + bad,
        "canvas " + bad,
        "joystick " + bad + " 0",
    ]
    for number, line in enumerate(script_lines):
        yield f"script line {number}", ["--headless"], {}, (line + "\n").encode("utf-8", "surrogateescape")
    replay_lines = [
        "#@ replay " + bad,
        "#@ " + bad,
        "#@ replay 1\n#@ seed " + bad,
        "#@ replay 1\n#@ board " + bad,
        "#@ replay 1\n#@ pref " + bad,
        "#@ replay 1\n#@ system-language " + bad,
        "#@ replay 1\n#@ end " + bad,
        "#@ replay 1\n#@ check " + bad,
        "#@ replay 1\n#@ seed 1\n" + bad,
        '#@ replay 1\n#@ seed 1\n#@ end 0\n#@ end-state {"' + bad + '": 1}',
        '#@ replay 1\n#@ seed 1\n#@ end 0\n#@ end-field {"field": "' + bad + '"}',
    ]
    for number, text in enumerate(replay_lines):
        replay = write(f"replay-{number}.txt", text + "\n")
        yield f"replay line {number}", ["--headless", "--replay", replay], {}, b""
    sdl = {"SDL_AUDIODRIVER": "dummy"}
    yield "video driver", ["--backend", "sdl", "--screenshot", path("v.png"), "--frames", "1"], \
        dict(sdl, SDL_VIDEODRIVER=bad), b""
    yield "render driver", ["--backend", "sdl", "--screenshot", path("r.png"), "--frames", "1"], \
        dict(sdl, SDL_VIDEODRIVER="offscreen", SDL_RENDER_DRIVER=bad), b""
    yield "font", ["--backend", "sdl", "--screenshot", path("f.png"), "--frames", "1"], \
        dict(sdl, SDL_VIDEODRIVER="offscreen", STACKFALL_FONT=missing), b""
    yield "data folder", ["--backend", "sdl", "--screenshot", path("d.png"), "--frames", "1"], \
        dict(sdl, SDL_VIDEODRIVER="offscreen", XDG_DATA_HOME=os.path.join(write("a-file", ""), bad)), b""


def faults(stderr):
    """What is wrong with one run's standard error, or nothing."""
    found = []
    if len(stderr) > MOST_SAID:
        found.append(f"{len(stderr)} bytes said: {stderr[:80]!r}...")
    for line in stderr.split(b"\n"):
        if len(line) > LONGEST_LINE:
            found.append(f"a line of {len(line)} bytes: {line[:80]!r}...")
        if line.startswith(b"FAKE") or line.startswith(b"stackfall: FAKE"):
            found.append(f"a newline from outside began a line: {line[:80]!r}")
        controls = sorted({b for b in line if b < 0x20 or b == 0x7F})
        if controls:
            found.append(f"control bytes {controls} in {line[:120]!r}")
        try:
            text = line.decode("utf-8")
        except UnicodeDecodeError as error:
            found.append(f"invalid UTF-8 ({error.reason}) in {line[:120]!r}")
            continue
        if any(0x80 <= ord(c) <= 0x9F for c in text):
            found.append(f"a C1 control in {line[:120]!r}")
    return found


def main():
    failed = []
    for bad in (HOSTILE, LONG, HOSTILE + LONG):
        for name, arguments, environment, stdin in cases(bad):
            env = dict(os.environ)
            env.update({k: v for k, v in environment.items()})
            env_bytes = {os.fsencode(k): arg(v).replace(b"\x00", b"") for k, v in env.items()}
            args = [stackfall] + [arg(a).replace(b"\x00", b"") for a in arguments]
            try:
                run = subprocess.run(args, input=stdin, capture_output=True, env=env_bytes, timeout=120, cwd=work)
            except OSError as error:  # an argument the system takes for too long
                failed.append(f"{name}: cannot start ({error})")
                continue
            shown = "hostile" if bad == HOSTILE else "long" if bad == LONG else "hostile and long"
            if not run.stderr and name not in QUIET:
                failed.append(f"{name} ({shown}): no message")
            for fault in faults(run.stderr):
                failed.append(f"{name} ({shown}): {fault}")
    for fault in failed:
        print("messages:", fault, file=sys.stderr)
    if failed:
        sys.exit(1)
    print("messages: ok")


main()
