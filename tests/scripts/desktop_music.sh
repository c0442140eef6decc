#!/usr/bin/env bash
# The desktop game plays its music. Started live as at a first start (music on), with SDL's disk audio
# driver writing what the device plays to a file, it is stopped after a few seconds of music and the
# file is checked. The game asks the device for 48000 Hz, 16-bit samples in the machine's byte order
# and two channels; the disk driver takes that as it is and writes it raw. The audio written must be
#   - whole frames of two identical channels (the mix is mono);
#   - not silence: its RMS far above the 16-bit floor;
#   - not noise: notes and their harmonics stand out of the spectrum as sharp peaks; noise of any
#     colour has none. A peak here is a bin of a 4096-sample window's power spectrum more than 30 times
#     the median of the bins within 375 Hz of it. A bin of noise (its power spread exponentially round
#     a smooth local mean) does that with a chance of 2^-30, so eight windows of noise, white or
#     low-passed, show none; our tracks show 38 (the sparest opening) to 383 in their first 3 s. The
#     spectral flatness would not do: a low-passed noise is as "flat" as some music.
#   - not clipped: no sample at full scale;
#   - the track the game says it started, exactly: as our synthesiser makes it at 48000 Hz
#     (tools/dump_music), at the music's volume, sample for sample from the device block it started in,
#     so no block was lost, doubled or resampled on the way.
# Usage: desktop_music.sh path/to/stackfall   (dump_music from STACKFALL_DUMP_MUSIC, else beside it)
set -euo pipefail
stackfall="$1"
dump_music="${STACKFALL_DUMP_MUSIC:-$(dirname "$stackfall")/dump_music}"
scores="$(cd "$(dirname "$0")/../.." && pwd)/src/content/music"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

if SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$stackfall" --backend sdl --script /dev/null 2>&1 |
    grep -q 'no desktop backend'; then
    echo "desktop_music: built without SDL, skipped"
    exit 0
fi

python3 - "$stackfall" "$dump_music" "$scores" "$work" <<'CHECK'
import array, cmath, glob, json, math, os, pathlib, signal, statistics, subprocess, sys, time, wave

stackfall, dump_music, scores, work = sys.argv[1:5]
RATE, CHANNELS, VOLUME, FULL_SCALE = 48000, 2, 0.6, 32768
MUSIC_SECONDS = 3.0
capture = os.path.join(work, "played.raw")
setup = os.path.join(work, "setup.txt")
pathlib.Path(setup).write_text("frames 1\nprint state\n")  # the first frame starts a track: which?
env = dict(os.environ, XDG_DATA_HOME=os.path.join(work, "data"), SDL_VIDEODRIVER="offscreen",
           SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=capture)
game = subprocess.Popen([stackfall, "--setup", setup], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                        text=True)


def written():
    """The channels of the whole frames written so far."""
    raw = pathlib.Path(capture).read_bytes() if os.path.exists(capture) else b""
    samples = array.array("h")  # the machine's byte order, as the game asks for
    samples.frombytes(raw[: len(raw) // (2 * CHANNELS) * (2 * CHANNELS)])
    return samples[0::2], samples[1::2], len(raw)


def first_sound(channel):
    return next((i for i, v in enumerate(channel) if v != 0), None)


# Wait until the device has played enough music (a bound on liveness, not a measure of speed).
deadline = time.monotonic() + 120
while time.monotonic() < deadline and game.poll() is None:
    time.sleep(0.25)
    left, _, _ = written()
    start = first_sound(left)
    if start is not None and len(left) - start > MUSIC_SECONDS * RATE:
        break
game.send_signal(signal.SIGTERM)
out, err = game.communicate(timeout=60)
assert game.returncode == 0, f"the game ended with {game.returncode}: {err}"
music = json.loads(out.splitlines()[0])["audio"]["MusicSource"]
assert music["playing"] is True and music["volume"] == VOLUME, music

left, right, size = written()
assert size % (2 * CHANNELS) == 0, f"{size} bytes: not whole frames of two 16-bit channels"
assert left == right, "the two channels differ"
start = first_sound(left)
assert start is not None, "only silence was written"
played = left[start:]
assert len(played) >= MUSIC_SECONDS * RATE, f"only {len(played) / RATE:.2f} s of music"

rms = math.sqrt(sum(v * v for v in played) / len(played))
rms_db = 20 * math.log10(rms / FULL_SCALE)
assert rms_db > -45, f"RMS {rms_db:.1f} dBFS: too quiet for music"
peak = max(abs(v) for v in played)
assert peak < FULL_SCALE - 1, f"a sample at full scale ({peak}): clipped"


def fft(values):
    n = len(values)
    if n == 1:
        return list(values)
    even, odd = fft(values[0::2]), fft(values[1::2])
    turns = [cmath.exp(-2j * math.pi * k / n) * odd[k] for k in range(n // 2)]
    return [even[k] + turns[k] for k in range(n // 2)] + [even[k] - turns[k] for k in range(n // 2)]


def spectral_peaks(window, ratio=30, reach=32):
    n = len(window)
    hann = [0.5 - 0.5 * math.cos(2 * math.pi * i / (n - 1)) for i in range(n)]
    power = [abs(c) ** 2 + 1e-9 for c in fft([w * h for w, h in zip(window, hann)])[: n // 2]]
    return sum(1 for k in range(reach, len(power) - reach)
               if power[k] >= max(power[k - 1], power[k + 1])
               and power[k] > ratio * statistics.median(power[k - reach : k + reach + 1]))


WINDOW = 4096
span = int(MUSIC_SECONDS * RATE)
peaks = [spectral_peaks(played[i : i + WINDOW]) for i in range(0, span - WINDOW, span // 8)][:8]
assert sum(peaks) >= 16, f"spectral peaks per window {peaks}: noise, not notes"

# The track the game named, made by the synthesiser at the device's rate: each score's first line is
# "# Title", in track order.
titles = [pathlib.Path(p).read_text().splitlines()[0][2:] for p in sorted(glob.glob(os.path.join(scores, "*.score")))]
track = titles.index(music["clip"])
made = subprocess.run([dump_music, os.path.join(work, "made"), str(track), str(RATE)], capture_output=True, text=True)
assert made.returncode == 0, made.stdout + made.stderr
with wave.open(glob.glob(os.path.join(work, "made", "*.wav"))[0]) as wav:
    assert wav.getframerate() == RATE
    reference = array.array("h")
    reference.frombytes(wav.readframes(wav.getnframes()))
# The track starts at the beginning of a device block; its first samples may round to 0 at this volume.
begin = max(0, start - 256)
offset = min(range(begin, start + 1),
             key=lambda o: max(abs(left[o + k] - reference[k] * VOLUME) for k in range(2048)))
worst = max(abs(left[offset + k] - reference[k] * VOLUME) for k in range(len(left) - offset))
assert worst <= 1, f"the device played something else than track {track} at {VOLUME}: off by up to {worst}"
print(f"desktop_music: ok ({music['clip']!r}, {(len(left) - offset) / RATE:.1f} s from device frame {offset}, "
      f"RMS {rms_db:.1f} dBFS, peak {20 * math.log10(peak / FULL_SCALE):.1f} dBFS, spectral peaks {peaks})")
CHECK
