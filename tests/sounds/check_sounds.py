#!/usr/bin/env python3
"""Checks a generated default sound set (the OUTDIR of tools/sounds/generate.sh).

    check_sounds.py OUTDIR [LEVELS]

The names below are the game's sound table: the pack must hold exactly these, the speech folders the
26 letters and 10 digits. Every file must be Ogg Vorbis at 44100 Hz that soxi can read, carry sound and
no DC offset; the sounds the game waits for must be short; the superweapon hum must outlast the 300 s
where firing moves it and then wind down. Every sound must sit at the level of its kind in the mix
(LEVELS, by default tools/sounds/levels.txt), and the mix must keep its shape: the hum well under the
music, the actions clearly above it, and a shot, a scream, the music and the hum together below full
scale.
"""

import array
import fnmatch
import math
import re
import string
import subprocess
import sys
from pathlib import Path


def members(prefix, count):
    return [f"{prefix}{n}" for n in range(1, count + 1)]


PACK = [
    "computerstart", "computerrun", "computerstop", "itemclick", "itemclock", "itemtimeout",
    *members("computerrestore", 4), "userrestore", *members("computerhitm", 8),
    *members("computerhitf", 4), *members("userhit", 33), "miss", "dog", *members("laughm", 3),
    *members("laughf", 5), "userbomb", "computerbomb", *members("note", 13), "stuff", "arse", "beast",
    "level1", "level2", "level3", "level1o", "level2o", "level3o", "dr", "connecting", "end", "exit",
    "win", "wino", "die", "dieo", "computergun", "usergun", "computerwhip", "computerhealth30",
    "computerhealth15", "userwhip", "computerdie", "userdie", "enterch", "type", "select", "error",
    "computerload", "userload", "exitch", "userweaponrun", "userweaponready", "userweaponpowerdown",
    "userweaponhit", "userweaponattack",
]
LETTERS = list(string.ascii_lowercase)
DIGITS = list(string.digits)

# Longest allowed length in seconds of the sounds the game plays and then waits for.
WAITED_FOR = {
    "computerstart": 2.0, "exit": 3.0, "end": 3.0, "dr": 3.0, "computerdie": 3.0, "userdie": 3.0,
    "die": 3.0, "dieo": 3.0, "userrestore": 1.5, "userwhip": 2.0, "computergun": 2.0,
    "itemtimeout": 2.0, "type": 0.5, "stuff": 3.0, "arse": 3.0, "beast": 3.0,
    **{name: 1.5 for name in members("computerrestore", 4)},
    **{name: 2.0 for name in members("computerhitm", 8) + members("computerhitf", 4)},
    **{name: 2.0 for name in members("userhit", 33)},
    **{name: 2.5 for name in members("laughm", 3) + members("laughf", 5)},
}
PEAK_FLOOR = 0.01  # -40 dBFS: quieter than this is silence
DC_LIMIT = 0.05
SPOKEN_MAX = 1.5
FIRE_POSITION = 300.0  # 13230000 samples at 44100 Hz
WIND_DOWN_MAX = 10.0

# The shape of the mix, in dB. The kinds are those of the levels file.
HUM_UNDER_MUSIC = 6.0  # the hum's RMS at least this far under the quietest music's
ACTIONS_OVER_MUSIC = 6.0  # the actions' loudest 100 ms at least this far over the loudest music's RMS
ACTIONS = ["shots", "whips", "loads", "hits", "screams"]
TOGETHER = ["shots", "screams", "music", "hum"]  # their loudest peaks added must stay below full scale
PEAK_ABOVE = 0.5  # encoding may push a peak a little past where the generator set it
PEAK_BELOW = 2.0
BURST_WINDOW = 0.1
DEFAULT_LEVELS = Path(__file__).resolve().parents[2] / "tools" / "sounds" / "levels.txt"

failures = []


def fail(message):
    failures.append(message)


def soxi(path):
    """Type, rate and length as soxi reads them, or None when it cannot."""
    run = subprocess.run(["soxi", str(path)], capture_output=True, text=True)
    if run.returncode != 0:
        return None
    fields = dict(re.findall(r"^(.+?)\s*: (.*)$", run.stdout, re.M))
    samples = re.search(r"= (\d+) samples", fields.get("Duration", ""))
    rate = int(fields.get("Sample Rate", "0"))
    seconds = int(samples.group(1)) / rate if samples and rate else 0.0
    return fields.get("Sample Encoding", ""), rate, seconds


def stat(path, *effects):
    """sox's stat figures (peak, RMS, mean) of the file, after the given effects."""
    run = subprocess.run(["sox", str(path), "-n", *effects, "stat"], capture_output=True, text=True)
    values = {" ".join(key.split()): float(value)
              for key, value in re.findall(r"^(\w+ +\w+):\s+(-?[\d.e+-]+)$", run.stderr, re.M)}
    return {
        "peak": max(values["Maximum amplitude"], -values["Minimum amplitude"]),
        "rms": values["RMS amplitude"],
        "mean": values["Mean amplitude"],
    }


def check_file(path, label):
    """Common checks; returns the length in seconds, or None when the file is unusable."""
    if not path.is_file():
        fail(f"{label}: missing")
        return None
    if path.read_bytes()[:4] != b"OggS":
        fail(f"{label}: not an Ogg file")
        return None
    info = soxi(path)
    if info is None:
        fail(f"{label}: soxi cannot read it")
        return None
    encoding, rate, seconds = info
    if encoding != "Vorbis":
        fail(f"{label}: encoded as {encoding!r}, not Vorbis")
    if rate != 44100:
        fail(f"{label}: {rate} Hz, not 44100 Hz")
    figures = stat(path)
    if figures["peak"] < PEAK_FLOOR:
        fail(f"{label}: silent (peak {figures['peak']:.3f})")
    if abs(figures["mean"]) > DC_LIMIT:
        fail(f"{label}: DC offset {figures['mean']:.3f}")
    return seconds


def check_pack(pack):
    if not pack.is_dir():
        fail(f"{pack}: no pack folder")
        return
    present = {p.name for p in pack.iterdir()}
    for name in sorted(present - {f"{name}.ogg" for name in PACK}):
        fail(f"pack/{name}: not a sound of the game")
    lengths = {name: check_file(pack / f"{name}.ogg", f"pack/{name}.ogg") for name in PACK}

    for name, limit in WAITED_FOR.items():
        if lengths[name] is not None and lengths[name] > limit:
            fail(f"pack/{name}.ogg: waited for, lasts {lengths[name]:.2f} s (at most {limit} s)")
    check_superweapon_hum(pack / "userweaponrun.ogg", lengths["userweaponrun"])


def check_superweapon_hum(path, seconds):
    if seconds is None:
        return
    if not FIRE_POSITION < seconds <= FIRE_POSITION + WIND_DOWN_MAX:
        fail(f"pack/userweaponrun.ogg: lasts {seconds:.1f} s, wanted a wind-down just after 300 s")
        return
    if stat(path, "trim", str(FIRE_POSITION))["rms"] < PEAK_FLOOR:
        fail("pack/userweaponrun.ogg: nothing to hear after 300 s, where firing moves it")
    if stat(path, "trim", f"{seconds - 0.05:.3f}")["peak"] > PEAK_FLOOR:
        fail("pack/userweaponrun.ogg: does not wind down to silence")


def read_levels(path):
    """The kinds of the levels file in order: name, measure, peak, low, high and name patterns."""
    kinds = []
    for line in path.read_text().splitlines():
        words = line.split()
        if not words or words[0].startswith("#"):
            continue
        kind, measure, peak, _lift, low, high, *patterns = words
        kinds.append({"kind": kind, "measure": measure, "peak": float(peak), "low": float(low),
                      "high": float(high), "patterns": patterns})
    return kinds


def kind_of(kinds, name):
    return next((k for k in kinds if any(fnmatch.fnmatchcase(name, p) for p in k["patterns"])), None)


def decibels(amplitude):
    return 20 * math.log10(max(amplitude, 1e-9))


def loudest_stretch(path, seconds):
    """The RMS of the loudest stretch of the given length, as an amplitude."""
    raw = subprocess.run(["sox", str(path), "-t", "f32", "-c", "1", "-"], capture_output=True, check=True)
    samples = array.array("f", raw.stdout)
    block = 441  # 10 ms blocks, summed ten at a time
    energy = [sum(x * x for x in samples[i:i + block]) for i in range(0, len(samples), block)]
    blocks = max(1, round(seconds * 44100 / block))
    best = running = sum(energy[:blocks])
    for i in range(blocks, len(energy)):
        running += energy[i] - energy[i - blocks]
        best = max(best, running)
    return math.sqrt(best / (blocks * block))


def measure_levels(root, kinds):
    """Every sound's kind, peak and level in dBFS, by name."""
    files = {p.stem: p for p in sorted((root / "pack").glob("*.ogg"))}
    for folder in ("alphabet", "numbers"):
        files.update({f"{folder}/{p.stem}": p for p in sorted((root / "speech" / folder).glob("*.ogg"))})
    levels = {}
    for name, path in files.items():
        kind = kind_of(kinds, name)
        if kind is None:
            fail(f"{name}: no kind in the levels file")
            continue
        figures = stat(path)
        level = figures["rms"] if kind["measure"] == "bed" else loudest_stretch(path, BURST_WINDOW)
        levels[name] = (kind, decibels(figures["peak"]), decibels(level))
    return levels


def check_levels(levels):
    for name, (kind, peak, level) in levels.items():
        if not kind["peak"] - PEAK_BELOW <= peak <= kind["peak"] + PEAK_ABOVE:
            fail(f"{name}: peak {peak:.1f} dBFS, its kind {kind['kind']} is set to {kind['peak']:.0f}")
        if not kind["low"] <= level <= kind["high"]:
            fail(f"{name}: level {level:.1f} dBFS, its kind {kind['kind']} wants "
                 f"{kind['low']:.0f} to {kind['high']:.0f}")


def check_mix(levels):
    def of_kind(kind, index):
        return [figures[index] for figures in levels.values() if figures[0]["kind"] == kind]

    for kind in ["hum", "music", *ACTIONS]:
        if not of_kind(kind, 2):
            fail(f"the mix has no sound of kind {kind}")
            return
    hum, music = max(of_kind("hum", 2)), of_kind("music", 2)
    if hum > min(music) - HUM_UNDER_MUSIC:
        fail(f"the hum ({hum:.1f} dBFS) is not {HUM_UNDER_MUSIC} dB under the music ({min(music):.1f})")
    for kind in ACTIONS:
        quietest = min(of_kind(kind, 2))
        if quietest < max(music) + ACTIONS_OVER_MUSIC:
            fail(f"the {kind} ({quietest:.1f} dBFS) are not {ACTIONS_OVER_MUSIC} dB over the music "
                 f"({max(music):.1f})")
    together = sum(10 ** (max(of_kind(kind, 1)) / 20) for kind in TOGETHER)
    if together >= 1.0:
        fail(f"{', '.join(TOGETHER)} at their peaks together reach {decibels(together):.1f} dBFS")


def check_speech(speech):
    for folder, names in (("alphabet", LETTERS), ("numbers", DIGITS)):
        for name in names:
            label = f"speech/{folder}/{name}.ogg"
            seconds = check_file(speech / folder / f"{name}.ogg", label)
            if seconds is not None and seconds > SPOKEN_MAX:
                fail(f"{label}: lasts {seconds:.2f} s (at most {SPOKEN_MAX} s)")


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(f"usage: {sys.argv[0]} OUTDIR [LEVELS]")
    root = Path(sys.argv[1])
    levels_file = Path(sys.argv[2]) if len(sys.argv) == 3 else DEFAULT_LEVELS
    check_pack(root / "pack")
    check_speech(root / "speech")
    levels = measure_levels(root, read_levels(levels_file))
    check_levels(levels)
    check_mix(levels)
    for message in failures:
        print(message)
    checked = len(PACK) + len(LETTERS) + len(DIGITS)
    print(f"{checked} sounds checked, {len(failures)} problems")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
