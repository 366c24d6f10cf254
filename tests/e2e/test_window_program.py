"""The terminal game does not load GTK: a window is gorvane-window's, which gorvane becomes with the
same arguments, found beside it (the build folder) or in lib/gorvane (an installed copy). Without a
window program to become, gorvane says so and ends with status 2."""
import os
import shutil
import subprocess
import sys
import tempfile

from gvpty import apply_env, check

binary = sys.argv[1]
GTK = ("libgtk", "libgdk", "libatk", "libpango", "libcairo")

# Every library the terminal game loads, its own and theirs: none of GTK's. The window program does
# need GTK, which shows the check sees it where it is.
loaded = subprocess.run(["ldd", binary], capture_output=True, text=True, check=True).stdout
check(not [line for line in loaded.splitlines() if line.strip().startswith(GTK)],
      "the terminal game loads GTK:\n" + loaded)
needed = subprocess.run(["readelf", "-d", os.path.join(os.path.dirname(binary), "gorvane-window")],
                        capture_output=True, text=True, check=True).stdout
check("[libgtk-3.so.0]" in needed, "gorvane-window needs GTK 3:\n" + needed)

# A copy of the game in a prefix of its own, with a window program (a script saying how it was
# started) beside it, in lib/gorvane, unusable, or nowhere.
prefix = tempfile.mkdtemp(prefix="gorvane-lone-")
game = os.path.join(prefix, "bin", "gorvane")
os.makedirs(os.path.dirname(game))
shutil.copy2(binary, game)
beside = os.path.join(prefix, "bin", "gorvane-window")
installed = os.path.join(prefix, "lib", "gorvane", "gorvane-window")
WINDOW_PROGRAM = "#!/bin/sh\necho \"window program $0: $*\"\n"
MISSING = ("gorvane: cannot open a window: no gorvane-window in %s/bin or %s/lib/gorvane. "
           "Play in a terminal without --window.\n" % (prefix, prefix))
desktop = {"DISPLAY": ":99"}  # no terminal on standard input, a display named
no_display = {"DISPLAY": None, "WAYLAND_DISPLAY": None}
cases = [
    # (window program, its mode, arguments, environment, status, stdout, stderr)
    (beside, 0o755, ["--speak", "--window"], no_display, 0, "window program %s: --speak --window\n" % beside, ""),
    (installed, 0o755, ["--window"], no_display, 0, "window program %s: --window\n" % installed, ""),
    (beside, 0o755, [], desktop, 0, "window program %s: \n" % beside, ""),
    (beside, 0o644, ["--window"], no_display, 2, "",
     "gorvane: cannot open a window: %s: Permission denied. Play in a terminal without --window.\n" % beside),
    (None, 0, ["--window"], no_display, 2, "", MISSING),
    (None, 0, [], desktop, 2, "", MISSING),
    (None, 0, ["--help"], no_display, 0, None, ""),
]
for program, mode, arguments, changes, status, stdout, stderr in cases:
    for place in (beside, installed):
        if os.path.exists(place):
            os.remove(place)
    if program:
        os.makedirs(os.path.dirname(program), exist_ok=True)
        with open(program, "w") as handle:
            handle.write(WINDOW_PROGRAM)
        os.chmod(program, mode)
    environment = dict(os.environ, GORVANE_HOME=prefix, GORVANE_AUDIO="silent")
    apply_env(environment, changes)
    run = subprocess.run([game, *arguments], env=environment, stdin=subprocess.DEVNULL, capture_output=True,
                         text=True, timeout=60)
    what = "%s %s %r" % (program, oct(mode), arguments)
    check(run.returncode == status, "%s: status %d, stderr %r" % (what, run.returncode, run.stderr))
    check(run.stderr == stderr, "%s: stderr %r" % (what, run.stderr))
    if stdout is None:
        check(run.stdout.startswith("Usage: gorvane [--window] [--speak]\n"), "%s: the usage" % what)
    else:
        check(run.stdout == stdout, "%s: stdout %r" % (what, run.stdout))
shutil.rmtree(prefix, ignore_errors=True)
print("1 passed, 0 failed")
