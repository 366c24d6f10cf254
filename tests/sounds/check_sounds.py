#!/usr/bin/env python3
"""Checks a generated default sound set (the OUTDIR of tools/sounds/generate.sh).

    check_sounds.py OUTDIR

The names below are the game's sound table: the pack must hold exactly these, the speech folders the
26 letters and 10 digits. Every file must be Ogg Vorbis at 44100 Hz that soxi can read, carry sound and
no DC offset; the sounds the game waits for must be short; the music must be audible; the superweapon
hum must outlast the 300 s where firing moves it and then wind down.
"""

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
LOOPS = ["level1", "level2", "level3", "level1o", "level2o", "level3o", "computerrun", "connecting"]
LOOP_RMS_FLOOR = 0.05
PEAK_FLOOR = 0.1
DC_LIMIT = 0.05
SPOKEN_MAX = 1.5
FIRE_POSITION = 300.0  # 13230000 samples at 44100 Hz
WIND_DOWN_MAX = 10.0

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
    for name in LOOPS:
        if lengths[name] is not None and stat(pack / f"{name}.ogg")["rms"] < LOOP_RMS_FLOOR:
            fail(f"pack/{name}.ogg: looped but nearly silent")
    check_superweapon_hum(pack / "userweaponrun.ogg", lengths["userweaponrun"])


def check_superweapon_hum(path, seconds):
    if seconds is None:
        return
    if not FIRE_POSITION < seconds <= FIRE_POSITION + WIND_DOWN_MAX:
        fail(f"pack/userweaponrun.ogg: lasts {seconds:.1f} s, wanted a wind-down just after 300 s")
        return
    if stat(path, "trim", str(FIRE_POSITION))["rms"] < LOOP_RMS_FLOOR:
        fail("pack/userweaponrun.ogg: nothing to hear after 300 s, where firing moves it")
    if stat(path, "trim", f"{seconds - 0.05:.3f}")["peak"] > PEAK_FLOOR:
        fail("pack/userweaponrun.ogg: does not wind down to silence")


def check_speech(speech):
    for folder, names in (("alphabet", LETTERS), ("numbers", DIGITS)):
        for name in names:
            label = f"speech/{folder}/{name}.ogg"
            seconds = check_file(speech / folder / f"{name}.ogg", label)
            if seconds is not None and seconds > SPOKEN_MAX:
                fail(f"{label}: lasts {seconds:.2f} s (at most {SPOKEN_MAX} s)")


def main():
    if len(sys.argv) != 2:
        sys.exit(f"usage: {sys.argv[0]} OUTDIR")
    root = Path(sys.argv[1])
    check_pack(root / "pack")
    check_speech(root / "speech")
    for message in failures:
        print(message)
    checked = len(PACK) + len(LETTERS) + len(DIGITS)
    print(f"{checked} sounds checked, {len(failures)} problems")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
