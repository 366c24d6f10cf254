"""What the terminal shows besides the game's own lines. With no sound device there is one line about
sound and none from the sound libraries, unless GORVANE_DEBUG=1 asks for them. Long lines are wrapped
at spaces to the terminal's width, so a screen reader reading line by line never speaks half a word."""
import os
import shutil
import sys
import tempfile

from gvpty import QUIET_START, Game, check, reach_menu

binary = sys.argv[1]

# OpenAL Soft is sent to a sound card that is not there, wherever the test runs.
home = tempfile.mkdtemp(prefix="gorvane-e2e-")
config = os.path.join(home, "nodevice.conf")
with open(config, "w") as handle:
    handle.write("drivers = alsa\n[alsa]\ndevice = hw:99\n")
NO_DEVICE = {"GORVANE_AUDIO": None, "ALSOFT_CONF": config, "ALSOFT_LOGLEVEL": None}
LIBRARY_MARKS = ("ALSA lib", "AL lib", "[ALSOFT]", "alsa", "openal", "OpenAL")


def start_and_leave(environment, columns=0):
    game = Game(binary, home=home, draws=QUIET_START + [89, 89],
                env=environment, columns=columns, stderr_on_terminal=True)
    reach_menu(game)
    game.expect("X: Exit")
    game.send("f")
    game.expect("Impossible")
    game.send("\x1b")  # closing the difficulty window leaves the game
    game.expect("bye then.")
    game.send("\r")
    check(game.wait() == 0, "the game should end with status 0")
    game.close()
    return game.output.splitlines()


lines = start_and_leave(NO_DEVICE)
about_sound = [line for line in lines if "sound" in line.lower()]
check(about_sound == ["gorvane: cannot open the sound device; playing silently"],
      "one line about sound, got %r" % about_sound)
noise = [line for line in lines if any(mark in line for mark in LIBRARY_MARKS)]
check(noise == [], "no line from the sound libraries, got %r" % noise)

# A developer asks for the libraries' own lines, and gets them.
lines = start_and_leave(dict(NO_DEVICE, GORVANE_DEBUG="1"))
check(any(any(mark in line for mark in LIBRARY_MARKS) for line in lines),
      "GORVANE_DEBUG=1 lets the libraries speak; got only:\n" + "\n".join(lines))

# A log level the player set for OpenAL Soft is the player's: its errors show.
lines = start_and_leave(dict(NO_DEVICE, ALSOFT_LOGLEVEL="1"))
check(any("AL lib" in line or "[ALSOFT]" in line for line in lines),
      "ALSOFT_LOGLEVEL=1 is kept; got only:\n" + "\n".join(lines))

# At 40 columns the long lines (and the gender prompt) wrap between words: joined again with single spaces, every
# text is whole.
COLUMNS = 40
lines = start_and_leave({}, columns=COLUMNS)
too_long = [line for line in lines if len(line) > COLUMNS]
check(too_long == [], "lines wider than the terminal: %r" % too_long)
joined = " ".join(line.strip() for line in lines)
for text in ("I: Impossible - 40GB flash memory, QuadCore 4.0GHZ processor",
             "Gender: none (1 Male, 2 Female). Number: 2",
             "bye then. see ya soon, and thanks for playing gorvane."):
    check(text in joined, "%r is printed with whole words; output:\n%s" % (text, "\n".join(lines)))
check(any(line.startswith("I: Impossible") and len(line) <= COLUMNS for line in lines),
      "the long button line was wrapped")

shutil.rmtree(home, ignore_errors=True)
print("1 passed, 0 failed")
