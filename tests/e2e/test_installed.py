"""`make install`: the installed game finds its resources in share/gorvane, keeps the player's files
in the user's data folder, and the desktop menu entry starts the installed window."""
import os
import shutil
import subprocess
import sys
import tempfile

from gvpty import QUIET_START, Game, check, enter_name, install, play_until

prefix = install(sys.argv[1])
home = tempfile.mkdtemp(prefix="gorvane-user-")

shared = os.path.join(prefix, "share", "gorvane")
for resource in ("data/surnames.txt", "awsp10.gvn", "speech/alphabet/a.ogg"):
    check(os.path.isfile(os.path.join(shared, resource)), resource + " is installed in share/gorvane")
with open(os.path.join(prefix, "share", "applications", "gorvane.desktop")) as handle:
    entry = handle.read()
check("Exec=%s/bin/gorvane --window\n" % prefix in entry, "the menu entry starts the installed window:\n" + entry)
check("Terminal=false" in entry, "without a terminal")

# The installed game opens its window with the installed window program, the only one that can say
# that there is no display to open it on (window_installed.py plays the installed window itself).
no_display = dict(os.environ, GORVANE_HOME=home)
for name in ("DISPLAY", "WAYLAND_DISPLAY"):
    no_display.pop(name, None)
window = subprocess.run([os.path.join(prefix, "bin", "gorvane"), "--window"], env=no_display,
                        stdin=subprocess.DEVNULL, capture_output=True, text=True, timeout=60)
check((window.returncode, window.stderr) ==
      (2, "gorvane: cannot open a window: no display. Play in a terminal without --window.\n"),
      "the installed window program answers: %d %r" % (window.returncode, window.stderr))

# The installed copy, with no GORVANE_HOME: the name window shows the name tables loaded (a one-word
# name is replaced by a random one from them), and the player's files land in ~/.local/share/gorvane.
game = Game(os.path.join(prefix, "bin", "gorvane"), draws=QUIET_START, seed=1,
            env={"GORVANE_HOME": None, "HOME": home, "XDG_DATA_HOME": None})
enter_name(game, name="Ivonne")
game.expect("Next time kiddo, please enter a surname.")
game.send("\r")
game.expect("your full name: ")
check(game.expect(". your character is").count(" ") >= 1, "a random name from the installed tables")
game.send("\r")
play_until(game, ["X: Exit"])  # past any remark as the sounds load
game.send("x")
play_until(game, ["bye then. see ya soon, and thanks for playing gorvane."])
game.send("\r")
check(game.wait() == 0, "the installed game ends with status 0")
player_files = os.path.join(home, ".local", "share", "gorvane")
check(os.path.isfile(os.path.join(player_files, "stats.txt")), "stats.txt is in the user's data folder")
check(not os.path.exists(os.path.join(prefix, "bin", "stats.txt")), "and not beside the executable")
game.close()
shutil.rmtree(prefix, ignore_errors=True)
shutil.rmtree(home, ignore_errors=True)
print("1 passed, 0 failed")
