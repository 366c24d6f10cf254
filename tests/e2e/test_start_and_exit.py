"""First start: the name window, the menu, leaving by Exit; the farewell and the run's event log;
a second copy, a wrongly named copy and a copy given an unusable GORVANE_HOME refuse to start."""
import os
import re
import sys

from gvpty import QUIET_START, Game, check, enter_name, fail

binary = sys.argv[1]

game = Game(binary, draws=QUIET_START + [89, 89])  # the sound-load remark, the exit remark
enter_name(game)
game.expect("You have your name set to Ivonne Abdi and your gender set to female!")
game.expect("Press Enter.")
game.send("\r")
game.expect("Menu")
game.expect("N: Play online")
game.expect("F: Play offline")
game.expect("X: Exit")

second = Game(binary, home=game.home, draws=QUIET_START)
second.expect("cannot run")
second.expect("please note: there is already a copy of Gorvane running on your system.\n"
              "please close that down before opening this.")
second.send("\r")
check(second.wait() == 0, "the second copy should end by itself")
second.close()

renamed = Game(binary, draws=QUIET_START, argv0="gorvane-old")
renamed.expect("please note! application must be called Gorvane.exe to run.")
check("Gorvane!" not in renamed.output, "no window is shown before the naming message")
renamed.send("\r")
check(renamed.wait() == 0, "the renamed copy should end by itself")
renamed.close()
renamed.remove_home()

forced = Game(binary, draws=[200])
check(forced.wait() == 2, "a forced draw out of its range ends the program with status 2")
check("GORVANE_DRAWS: draw 1 is 200, outside RandomBetween(90, 100)" in forced.stderr_so_far(),
      "and says why on stderr")
forced.close()
forced.remove_home()

# A GORVANE_HOME that is a file cannot hold the player's files: a clear error, status 2, no game.
home_file = os.path.join(game.home, "mn.dat.home")
with open(home_file, "w") as handle:
    handle.write("a file, not a folder")
refused = Game(binary, home=home_file)
check(refused.wait() == 2, "an unusable GORVANE_HOME ends the start with status 2")
check(f"gorvane: GORVANE_HOME={home_file} cannot be used: " in refused.stderr_so_far(),
      "and says why on stderr: " + refused.stderr_so_far())
check("Name and Gender" not in refused.output, "no window is shown")
refused.close()
os.remove(home_file)

game.send("x")
game.expect("bye then. see ya soon, and thanks for playing gorvane.")
game.send("\r")
check(game.wait() == 0, "the game should end with status 0")

stats = game.file("stats.txt")
check(stats is not None, "stats.txt should be written at exit")
stamp = r"On (Monday|Tuesday|Wednesday|Thursday|Friday|Saturday|Sunday), [A-Z][a-z]+ \d{1,2}, \d{4}, " \
        r"at (0\d|1[0-2]):[0-5]\d:[0-5]\d (AM|PM), "
expected = [
    "Program loaded! Game about to start!",
    "You entered your name as Ivonne Abdi and set your gender to female.",
    "Program ended! No more games for a while. Now Gorvane can get some rest!",
]
text = stats.decode("latin-1")
check(text.endswith("\r\n\r\n"), "the run's block ends with an empty line: %r" % text[-40:])
lines = text[:-4].split("\r\n")
check(len(lines) == len(expected), "unexpected log lines: %r" % lines)
for line, wanted in zip(lines, expected):
    if not re.fullmatch(stamp + re.escape(wanted), line):
        fail("log line %r should be a time stamp and %r" % (line, wanted))
game.close()
game.remove_home()
print("1 passed, 0 failed")
