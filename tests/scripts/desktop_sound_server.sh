#!/usr/bin/env bash
# The desktop game's sound through a real sound server, as a player with a desktop hears it: the test
# starts its own PulseAudio with one null sink (48000 Hz, 16-bit, two channels), records that sink's
# monitor, and runs the game under Xvfb with SDL's own choice of audio (no SDL_AUDIODRIVER: SDL finds
# the server through PULSE_SERVER, as any program in that session would). The game starts the test
# position (music on, as at a first start), a player moves the figure (Left), and the game is ended.
# What was recorded must be the game's own samples, every one of the first three seconds of sound:
#   - the two channels equal (the game's mix is mono);
#   - the music: the track that the game says it started, as our synthesiser makes it at 48000 Hz
#     (tools/dump_music) at the music's volume, found in the recording by sliding it along and
#     counting the samples that agree;
#   - every other sound one of the game's effects (tools/dump_sounds), resampled and mixed over the
#     music as the game's mixer does (linear interpolation, the soft limit), found where the recording
#     leaves the model; at least three (the New game button's click at the start, the figure's steps
#     down, the player's move).
# Tolerance: one step of 16 bits on each sample. Measured here: the server passes the game's samples
# on unchanged (the stream's format is the sink's, one stream at full volume: no resampling, no
# mixing), so the recording equals the model to the sample; the step allowed is the model's own
# rounding (it mixes in double precision, the game in single). A recording made 1 % louder, resampled
# by 10^-4, with one sample changed or an effect swapped fails. A gap is allowed and reported: under
# load the game can be late to fill the server's buffer, and the server then plays silence (seen
# here: 255 or 510 zeros at a load of 45 on 15 cores) and goes on with the game's samples, some
# dropped or not; after a gap the game's output is found again within half a second.
# Usage: desktop_sound_server.sh path/to/stackfall
#   (dump_music and dump_sounds from STACKFALL_DUMP_MUSIC / STACKFALL_DUMP_SOUNDS, else beside it)
set -euo pipefail
stackfall="$(realpath "$1")"
fail() { echo "desktop_sound_server: $*" >&2; exit 1; }
dump_music="${STACKFALL_DUMP_MUSIC:-$(dirname "$stackfall")/dump_music}"
dump_sounds="${STACKFALL_DUMP_SOUNDS:-$(dirname "$stackfall")/dump_sounds}"
# Debian's Python with Debian's numpy (python3-numpy), whatever python3 comes first on PATH.
python=/usr/bin/python3
for tool in Xvfb xdotool pulseaudio parec pactl "$python" "$dump_music" "$dump_sounds"; do
    command -v "$tool" > /dev/null || { echo "desktop_sound_server: no $tool, skipped"; exit 0; }
done
"$python" -c 'import numpy' 2> /dev/null || { echo "desktop_sound_server: no numpy for $python, skipped"; exit 0; }
if SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$stackfall" --backend sdl --script /dev/null 2>&1 |
    grep -q 'no desktop backend'; then
    echo "desktop_sound_server: built without SDL, skipped"
    exit 0
fi
source "$(dirname "$0")/support/in_xvfb.sh"
in_xvfb 1080x1920x24 "$0" "$stackfall"
unset SDL_AUDIODRIVER

work="$(mktemp -d)"
source "$(dirname "$0")/support/desktop_window.sh"
server=
recorder=
stop() {
    [ -n "$game" ] && kill "$game" 2> /dev/null
    [ -n "$recorder" ] && kill "$recorder" 2> /dev/null
    if [ -n "$server" ]; then
        kill "$server" 2> /dev/null
        wait "$server" 2> /dev/null
    fi
    rm -rf "$work"
}
trap stop EXIT

# The server: everything of it in $work (as root and as anybody else), no other module, no way for a
# client to stop it, no exit when idle; clients reach it by PULSE_SERVER only.
export HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" PULSE_RUNTIME_PATH="$work/runtime/pulse"
export PULSE_STATE_PATH="$work/state" PULSE_SERVER="unix:$work/native"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
cat > "$work/server.pa" << PA
load-module module-null-sink sink_name=game rate=48000 channels=2 format=s16le
load-module module-native-protocol-unix socket=$work/native auth-anonymous=1
set-default-sink game
PA
pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit --disallow-module-loading -n -F "$work/server.pa" \
    --use-pid-file=no --log-target=stderr > "$work/server.log" 2>&1 &
server=$!
for _ in $(seq 1200); do pactl info > /dev/null 2>&1 && break; sleep 0.05; done
pactl info > /dev/null 2>&1 || fail "the sound server did not start: $(cat "$work/server.log")"

parec --device=game.monitor --format=s16le --rate=48000 --channels=2 --latency-msec=20 > "$work/recorded.raw" &
recorder=$!
for _ in $(seq 1200); do [ -n "$(pactl list short source-outputs)" ] && break; sleep 0.05; done
[ -n "$(pactl list short source-outputs)" ] || fail "the recorder did not connect"

# The game: the test position and, after its first frame, which track it started.
{ cat "$position"; printf 'frames 1\nprint state\n'; } > "$work/setup.txt"
XDG_DATA_HOME="$work/data" "$stackfall" --setup "$work/setup.txt" > "$work/state.json" 2> "$work/game.err" &
game=$!
window="$(timeout 60 xdotool search --sync --name '^Stackfall$' | head -1)"
[ -n "$window" ] || fail "no window: $(cat "$work/game.err")"
xdotool windowfocus --sync "$window"
for _ in $(seq 1200); do [ -n "$(pactl list short sink-inputs)" ] && break; sleep 0.05; done
[ -n "$(pactl list short sink-inputs)" ] || fail "the game plays nothing through the server: $(cat "$work/game.err")"
# Until the recording holds 3 s after its first sound (a bound on liveness, not a measure of speed),
# with the player's move after the first second. Counted in samples of both channels.
samples_of_sound() {
    "$python" -c 'import numpy, sys; a = numpy.fromfile(sys.argv[1], "<i2"); n = numpy.flatnonzero(a); print(len(a) - n[0] if len(n) else 0)' \
        "$work/recorded.raw"
}
moved=
for _ in $(seq 600); do
    sound="$(samples_of_sound)"
    if [ -z "$moved" ] && [ "$sound" -gt $((2 * 48000)) ]; then xdotool key Left; moved=1; fi
    [ "$sound" -gt $((2 * 3 * 48000)) ] && break
    sleep 0.1
done
end_game
sleep 0.3  # the last of it through the server
kill "$recorder"
wait "$recorder" 2> /dev/null || true
recorder=
kill "$server"
wait "$server" 2> /dev/null || true
server=

mkdir -p "$work/music" "$work/sounds"
"$dump_sounds" "$work/sounds" > /dev/null || fail "dump_sounds failed"
scores="$repo/src/content/music"
"$python" - "$work" "$dump_music" "$scores" << 'CHECK'
import glob, json, os, subprocess, sys, wave
import numpy as np

work, dump_music, scores = sys.argv[1:4]
RATE, VOLUME, KNEE, FULL = 48000, 0.6, 0.7, 32768.0
TOLERANCE = 1          # 16-bit steps, see the header
CHECKED = 3 * RATE     # the first three seconds of sound


def fail(message):
    sys.exit(f"desktop_sound_server: {message}")


def read_wav(path):
    with wave.open(path) as wav:
        return wav.getframerate(), np.frombuffer(wav.readframes(wav.getnframes()), "<i2").astype(np.float64)


state = json.loads(open(os.path.join(work, "state.json")).read().splitlines()[-1])
music = state["audio"]["MusicSource"]
if not music["playing"] or music["volume"] != VOLUME:
    fail(f"no music at {VOLUME}: {music}")
titles = [open(p).readline()[2:].strip() for p in sorted(glob.glob(os.path.join(scores, "*.score")))]
track = titles.index(music["clip"])
made = subprocess.run([dump_music, os.path.join(work, "music"), str(track), str(RATE)], capture_output=True, text=True)
if made.returncode != 0:
    fail(made.stdout + made.stderr)
rate, track_samples = read_wav(glob.glob(os.path.join(work, "music", "*.wav"))[0])
assert rate == RATE
music_level = track_samples * np.float32(VOLUME)  # the voice's gain, applied as the mixer does

# Each effect as the mixer plays it at 48000 Hz: a 32.32 fixed-point step rounded up, linear
# interpolation, the sample after the last taken as 0.
effects = {}
for path in sorted(glob.glob(os.path.join(work, "sounds", "*.wav"))):
    clip_rate, clip = read_wav(path)
    step = -(-(clip_rate << 32) // RATE)
    positions = np.arange(0, (len(clip) << 32) // step + 1, dtype=np.uint64) * np.uint64(step)
    positions = positions[(positions >> np.uint64(32)) < len(clip)]
    index = (positions >> np.uint64(32)).astype(np.int64)
    fraction = (positions & np.uint64((1 << 32) - 1)).astype(np.float64) / 2.0**32
    after = np.append(clip, 0.0)[index + 1]
    effects[os.path.basename(path)[:-4]] = clip[index] + (after - clip[index]) * fraction


def mixed(level):
    """What the mixer writes for a sum of voices (in 16-bit units): the soft limit, rounded."""
    x = level / FULL
    bent = np.sign(x) * (KNEE + (1 - KNEE) * np.tanh((np.abs(x) - KNEE) / (1 - KNEE)))
    return np.round(np.where(np.abs(x) <= KNEE, x, bent) * FULL)


raw = np.fromfile(os.path.join(work, "recorded.raw"), "<i2")
frames = raw[: len(raw) // 2 * 2].reshape(-1, 2).astype(np.float64)
if not np.array_equal(frames[:, 0], frames[:, 1]):
    fail("the two channels differ")
recorded = frames[:, 0]
sounding = np.flatnonzero(recorded)
if len(sounding) == 0:
    fail("only silence was recorded")
first = int(sounding[0])
if len(recorded) - first < CHECKED:
    fail(f"only {(len(recorded) - first) / RATE:.2f} s of sound recorded")

# The model of what the game wrote, in its own samples ("game time": the track's sample 0 is 0): the
# music, and each effect heard so far from where it began. The recording is that, shifted by where
# the track began in it, and shifted again at each gap.
heard = []  # (effect, game time it began)


def game_output(u0, u1, extra=None):
    level = np.zeros(u1 - u0)
    lo, hi = max(u0, 0), min(u1, len(music_level))
    if lo < hi:
        level[lo - u0 : hi - u0] += music_level[lo:hi]
    for name, begin in heard + ([extra] if extra else []):
        effect = effects[name]
        lo, hi = max(u0, begin), min(u1, begin + len(effect))
        if lo < hi:
            level[lo - u0 : hi - u0] += effect[lo - begin : hi - begin]
    return mixed(level)


def locate(part, lo, hi):
    """The game time in [lo, hi) at which `part` of the recording begins: the one at which the most of
    its audible samples (a quiet sample matches too often to count) are the model's to the step. An
    effect not yet heard may sound over some of them. (A cross-correlation's peak, tried first, missed
    by a sample or two under an effect, or landed on a repeated bar of the tune.) With that count."""
    model = game_output(lo, hi + len(part))
    audible = np.abs(part) > 64
    counts = np.concatenate([  # 200 game times at a time: a few tens of megabytes
        ((np.abs(np.lib.stride_tricks.sliding_window_view(model[k : min(k + 200, hi - lo) + len(part) - 1],
                                                          len(part)) - part) <= TOLERANCE) & audible).sum(axis=1)
        for k in range(0, hi - lo, 200)])
    return lo + int(np.argmax(counts)), int(counts.max()), int(audible.sum())


# The music's start: where the track's first samples lie in the recording, near its first sound (the
# first effect may have begun a device block before the music, or after it).
start, matched, audible = locate(recorded[first : first + RATE // 2], -RATE // 10, RATE // 10)
if matched < audible // 2:
    fail(f"the track {music['clip']!r} is not in the recording's first half second ({matched} of {audible} samples)")
shift = first - start
gaps = []  # (recorded index, silent samples, new shift)
IDENTIFY = 1024  # samples of an effect's start that tell which it is
at = first
end = first + CHECKED
for _ in range(200):
    u = at - shift
    off = np.abs(recorded[at:end] - game_output(u, u + end - at)) > TOLERANCE
    if not off.any():
        break
    at += int(np.argmax(off))  # the first sample the model does not explain
    u = at - shift
    # One of the game's effects, begun at most 10 ms before: the one whose start fits.
    fits = []
    for name, effect in effects.items():
        for begin in range(u - RATE // 100, u + 1):
            span = min(IDENTIFY, len(effect), len(recorded) - (begin + shift))
            part = recorded[begin + shift : begin + shift + span]
            worst = np.abs(part - game_output(begin, begin + span, (name, begin))).max()
            fits.append((worst, name, begin))
    worst, name, begin = min(fits)
    if worst <= TOLERANCE:
        heard.append((name, begin))
        continue
    # Neither: a gap, where the server played silence while the game was late (a millisecond or more
    # of zeros) and then went on with the game's samples, or dropped some: the game's output found
    # again close by, where it was, further on or back. Anything else (other samples) fails.
    resume = at
    while resume < len(recorded) and recorded[resume] == 0:
        resume += 1
    span = RATE // 10
    part = recorded[resume : resume + span]
    guess = resume - shift
    if len(part) < span or len(gaps) == 5:
        fail(f"at {at / RATE:.3f} s the recording is neither the game's music nor one of its effects "
             f"(the closest, {name}, is off by up to {worst:.0f} steps)")
    found, matched, audible = locate(part, guess - RATE // 2, guess + RATE // 2)
    if (resume - found == shift and resume - at < RATE // 1000) or matched < audible // 4:
        fail(f"at {at / RATE:.3f} s the recording is neither the game's music nor one of its effects "
             f"(the closest, {name}, is off by up to {worst:.0f} steps)")
    shift = resume - found
    gaps.append((at, resume - at, shift))
    at = resume
else:
    fail("the recording could not be followed")

if len(heard) < 3:
    fail(f"only {len(heard)} effects heard: {heard}")
print(f"desktop_sound_server: ok ({music['clip']!r} from the recording's {first / RATE:.3f} s, "
      f"{CHECKED / RATE:.0f} s checked; effects (game time, s) {[(n, round(b / RATE, 3)) for n, b in heard]}; "
      f"gaps (recording's s, silent samples, new shift) {[(round(a / RATE, 3), z, s) for a, z, s in gaps]})")
CHECK
