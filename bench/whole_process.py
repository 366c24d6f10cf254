#!/usr/bin/env python3
"""Whole-process figures of the real release binary, driven in a pseudo-terminal as a player would,
printed as one table (Markdown) together with the in-process load figures of the benchmarks binary.

    bench/whole_process.py build/release/gorvane [--idle-seconds 30] [--runs 7]

Processor time is read per thread from /proc/<pid>/task/<tid>/schedstat (nanoseconds on a CPU), so
it does not depend on how busy the machine is; wall-clock figures (the menu, the latency) do, and
are given as medians of several runs."""
import argparse
import json
import os
import statistics
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "e2e"))
from gvpty import QUIET_START, Game, enter_name, play_until  # noqa: E402

# The start-up remark and the exit remark roll 89: silent. A duel goes on from a fixed seed.
DRAWS = QUIET_START + [89, 89]
DUEL_DRAWS = QUIET_START + [89]
LOUD = 300  # a sample above this is the sound, not the output's dither


def thread_times(pid):
    """{thread name: nanoseconds on a CPU}, threads of the same name added together. Our own threads
    have names (gv-stream, gv-render, gv-loader); the game's thread is called "game", and the threads
    OpenAL Soft starts (its mixer for a device or the wave writer) keep the program's name, "gorvane"."""
    times = {}
    task = "/proc/%d/task" % pid
    for tid in os.listdir(task):
        try:
            with open(os.path.join(task, tid, "comm")) as handle:
                name = "game" if int(tid) == pid else handle.read().strip()
            with open(os.path.join(task, tid, "schedstat")) as handle:
                nanoseconds = int(handle.read().split()[0])
        except OSError:
            continue  # the thread ended meanwhile
        times[name] = times.get(name, 0) + nanoseconds
    return times


def idle_cpu(pid, seconds):
    """Percent of one core used over `seconds` of idling, per thread and in all."""
    before = thread_times(pid)
    start = time.monotonic()
    time.sleep(seconds)
    after = thread_times(pid)
    wall = time.monotonic() - start
    per_thread = {name: 100.0 * (ns - before.get(name, 0)) / 1e9 / wall for name, ns in after.items()}
    return sum(per_thread.values()), per_thread


def rss_mib(pid):
    with open("/proc/%d/status" % pid) as handle:
        for line in handle:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024.0
    return 0.0


def wave_config(folder):
    path = os.path.join(folder, "wave.conf")
    recording = recording_path(folder)
    with open(path, "w") as handle:
        handle.write("drivers = wave\n")
        handle.write("[wave]\nfile = %s\n" % recording)
    return path, recording


def output_env(kind, folder):
    """The environment for an output: "silent", "recorder" (the game's own, GORVANE_RECORD) or "wave"
    (OpenAL Soft's wave writer, chosen in its configuration)."""
    if kind == "silent":
        return {}
    if kind == "recorder":
        return {"GORVANE_AUDIO": None, "GORVANE_RECORD": recording_path(folder)}
    config, _ = wave_config(folder)
    return {"GORVANE_AUDIO": None, "ALSOFT_CONF": config}


def recording_path(folder):
    return os.path.join(folder, "out.wav")


def to_menu(game):
    """Names the player; returns the milliseconds from the last key of the name window to the menu, on
    the wall clock and on the game thread's processor time."""
    enter_name(game)
    game.expect("Press Enter.")
    before = thread_times(game.process.pid).get("game", 0)
    os.write(game.master, b"\r")
    pressed = time.monotonic()
    game.expect("X: Exit")
    wall = 1000.0 * (time.monotonic() - pressed)
    return wall, (thread_times(game.process.pid).get("game", 0) - before) / 1e6


def settle(game, seconds=1.5):
    """Lets the loading and the last sounds end, answering nothing."""
    game.quiet(seconds)
    game.seen = len(game.output)


def start_duel(game):
    """From the menu into a duel on Coward, waiting at the opening box with the hum and the music on."""
    game.send("f")
    game.expect("Impossible")
    game.send("c")
    play_until(game, ["Would you like to have your power weapon enabled?"])
    game.send("n")
    play_until(game, ["game has now started"])


def leave(game, from_menu=True, remove=True):
    if from_menu:
        game.send("x")
    game.expect("bye then.")
    game.send("\r")
    game.wait()
    game.close()
    if remove:
        game.remove_home()


def startup_figures(binary, runs):
    exec_ms, menu_ms, menu_cpu_ms = [], [], []
    for _ in range(runs):
        spawned = time.monotonic()
        game = Game(binary, draws=DRAWS)
        game.expect("Name and Gender:")
        exec_ms.append(1000.0 * (time.monotonic() - spawned))
        game.seen = 0
        wall, cpu = to_menu(game)
        menu_ms.append(wall)
        menu_cpu_ms.append(cpu)
        settle(game, 0.5)
        leave(game)
    return statistics.median(exec_ms), statistics.median(menu_ms), statistics.median(menu_cpu_ms)


def idle_figures(binary, kind, seconds):
    """Idle processor time at the menu and in a duel, and the resident memory of each."""
    home = tempfile.mkdtemp(prefix="gorvane-bench-")
    game = Game(binary, home=home, draws=DUEL_DRAWS, seed=4, env=output_env(kind, home))
    to_menu(game)
    settle(game)
    pid = game.process.pid
    menu_rss = rss_mib(pid)
    menu = idle_cpu(pid, seconds)
    start_duel(game)
    settle(game)
    duel_rss = rss_mib(pid)
    duel = idle_cpu(pid, seconds)
    game.close()
    game.remove_home()
    return {"menu": menu, "duel": duel, "menu_rss": menu_rss, "duel_rss": duel_rss}


def wave_data(path):
    """(channels, rate, sample format, bytes per sample, offset of the data) of a WAV file."""
    with open(path, "rb") as handle:
        data = handle.read(4096)
    at, fmt = 12, None
    while at + 8 <= len(data):
        tag, size = data[at:at + 4], struct.unpack("<I", data[at + 4:at + 8])[0]
        if tag == b"fmt ":
            kind, channels, rate = struct.unpack("<HHI", data[at + 8:at + 16])
            bits = struct.unpack("<H", data[at + 22:at + 24])[0]
            if kind == 0xFFFE:
                kind = struct.unpack("<H", data[at + 32:at + 34])[0]
            fmt = (channels, rate, "f" if kind == 3 else "h", bits // 8)
        elif tag == b"data":
            return fmt + (at + 8,)
        at += 8 + size + (size & 1)
    raise RuntimeError("no data chunk in " + path)


def first_loud_frame(path, channels, sample, width, offset):
    with open(path, "rb") as handle:
        handle.seek(offset)
        data = handle.read()
    scale = 32768.0 if sample == "f" else 1.0
    count = len(data) // width
    for index, value in enumerate(struct.unpack("<%d%s" % (count, sample), data[:count * width])):
        if abs(value * scale) > LOUD:
            return index // channels
    return None


def key_to_sample_ms(binary, kind):
    """One run: at the idle menu, Exit is pressed; exit.ogg is the first sound the recording holds.
    The figure is the time from the key to the moment the file first holds that sound's first frame
    (the file's size is watched every half millisecond)."""
    home = tempfile.mkdtemp(prefix="gorvane-bench-")
    game = Game(binary, home=home, draws=DRAWS, env=output_env(kind, home))
    recording = recording_path(home)
    to_menu(game)
    settle(game)
    sizes = []
    os.write(game.master, b"x")
    pressed = time.monotonic()
    while time.monotonic() - pressed < 0.5:
        size = os.stat(recording).st_size
        if not sizes or size != sizes[-1][1]:
            sizes.append((time.monotonic(), size))
        time.sleep(0.0005)
    leave(game, from_menu=False, remove=False)
    channels, rate, sample, width, offset = wave_data(recording)
    frame = first_loud_frame(recording, channels, sample, width, offset)
    game.remove_home()
    if frame is None:
        return None
    needed = offset + (frame + 1) * channels * width
    written = next((when for when, size in sizes if size >= needed), None)
    return None if written is None else 1000.0 * (written - pressed)


def latency_figures(binary, runs, kind):
    samples = [ms for ms in (key_to_sample_ms(binary, kind) for _ in range(runs)) if ms is not None]
    if not samples:
        return None, None, 0
    return statistics.median(samples), max(samples), len(samples)


def load_ratio(benchmarks):
    """The load benchmark's processor time against a bare decode of the same frames."""
    if not os.path.exists(benchmarks):
        return None
    result = subprocess.run([benchmarks, "--benchmark_filter=BM_LoadTheSoundSet", "--benchmark_format=json"],
                            capture_output=True, text=True, check=False)
    try:
        counters = json.loads(result.stdout)["benchmarks"][0]
    except (ValueError, KeyError, IndexError):
        return None
    return counters


def threads_text(per_thread):
    busy = sorted(per_thread.items(), key=lambda item: -item[1])
    return ", ".join("%s %.2f" % (name, pct) for name, pct in busy if pct >= 0.005) or "none"


def row(what, figure, target, how):
    print("| %s | %s | %s | %s |" % (what, figure, target, how))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("binary")
    parser.add_argument("--idle-seconds", type=float, default=30.0)
    parser.add_argument("--runs", type=int, default=7)
    args = parser.parse_args()
    binary = os.path.abspath(args.binary)
    benchmarks = os.path.join(os.path.dirname(binary), "benchmarks")

    load_average = os.getloadavg()[0]
    exec_ms, menu_ms, menu_cpu_ms = startup_figures(binary, args.runs)
    silent = idle_figures(binary, "silent", args.idle_seconds)
    recorder = idle_figures(binary, "recorder", args.idle_seconds)
    wave = idle_figures(binary, "wave", args.idle_seconds)
    latency, worst, samples = latency_figures(binary, args.runs, "recorder")
    wave_latency, wave_worst, wave_samples = latency_figures(binary, args.runs, "wave")
    load = load_ratio(benchmarks)

    print("Measured %s on %d cores, load average %.1f at the start (wall-clock figures suffer from it)."
          % (time.strftime("%Y-%m-%d"), os.cpu_count(), load_average))
    print()
    print("| what | measured | target | how |")
    print("|---|---|---|---|")
    row("exec to the name window", "%.0f ms" % exec_ms, "", "wall clock, median of %d runs" % args.runs)
    row("name window to the menu", "%.1f ms (game thread: %.1f ms of processor time)" % (menu_ms, menu_cpu_ms),
        "< 30 ms", "wall clock from the last key of the name window to the menu's last line, silent output, "
        "median of %d runs; the sounds go on loading after it" % args.runs)
    for label, figures, key, target in (("idle menu, silent output", silent, "menu", "< 0.1 %"),
                                        ("idle duel, silent output", silent, "duel", "< 0.5 %"),
                                        ("idle menu, wave writer (GORVANE_RECORD)", recorder, "menu", ""),
                                        ("idle duel, wave writer (GORVANE_RECORD)", recorder, "duel", "< 0.5 %"),
                                        ("idle menu, OpenAL Soft's wave writer", wave, "menu", ""),
                                        ("idle duel, OpenAL Soft's wave writer", wave, "duel", "")):
        total, per_thread = figures[key]
        row(label, "%.2f %% of a core" % total, target,
            "processor time over %.0f s, per thread: %s" % (args.idle_seconds, threads_text(per_thread)))
    row("resident memory at the menu", "%.1f MiB" % silent["menu_rss"], "", "VmRSS, silent output, loading done")
    row("resident memory in a duel", "%.1f MiB" % silent["duel_rss"], "< 30 MiB",
        "VmRSS, silent output, hum and music playing")
    if latency is not None:
        row("key to first sample, wave writer (GORVANE_RECORD)", "%.1f ms median, %.1f ms worst" % (latency, worst),
            "< 10 ms", "Exit at the idle menu to exit.ogg's first frame in the file, %d runs" % samples)
    if wave_latency is not None:
        row("key to first sample, OpenAL Soft's wave writer", "%.1f ms median, %.1f ms worst"
            % (wave_latency, wave_worst), "", "the same, with the periods of the alsoft.conf we ship, %d runs"
            % wave_samples)
    if load is not None:
        row("loading the sound table", "%.0f ms of processor time" % load["load_cpu_ms"], "",
            "benchmarks BM_LoadTheSoundSet: %d sounds, every thread of the process" % load["sounds"])
        row("load against a bare decode", "%.2f" % load["load_to_decode"], "< 1.1",
            "median of 9 runs of the load against a bare decode of the same frames (%.0f ms)"
            % load["decode_cpu_ms"])


if __name__ == "__main__":
    main()
