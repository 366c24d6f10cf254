"""The game's own recorder (GORVANE_RECORD): the file follows the wall clock from the start to the end,
the quiet wait at the menu kept as silence, and exit.ogg lands where Exit was pressed."""
import array
import os
import sys
import time

from gvpty import QUIET_START, Game, check, reach_menu, read_wave

binary = sys.argv[1]
IDLE_SECONDS = 2.0
LOUD = 1000

game = Game(binary, draws=QUIET_START + [89, 89])
recording = os.path.join(game.home, "take.wav")
game.close()
game = Game(binary, home=game.home, draws=QUIET_START + [89, 89],
            env={"GORVANE_AUDIO": None, "GORVANE_RECORD": recording})
reach_menu(game)
game.expect("X: Exit")
menu_shown = time.monotonic()
game.quiet(IDLE_SECONDS)
game.seen = len(game.output)
pressed = time.monotonic()
game.send("x")
game.expect("bye then.")
game.send("\r")
check(game.wait() == 0, "the game should end with status 0")
ended = time.monotonic()

(kind, bits, rate, channels), frames = read_wave(recording)
check((kind, bits, channels) == (1, 16, 2), "16-bit stereo PCM expected, got %s" % ((kind, bits, channels),))
samples = array.array("h", frames)
length = len(samples) / channels / rate
first = next((i for i, s in enumerate(samples) if abs(s) > LOUD), None)
check(first is not None, "exit.ogg is in the recording")
sound_at = first / channels / rate
check(sound_at >= pressed - menu_shown - 0.05,
      "the wait at the menu is kept as silence: exit.ogg at %.2f s, Exit pressed %.2f s after the menu"
      % (sound_at, pressed - menu_shown))
after = length - sound_at
check(0 <= (ended - pressed) - after < 1.0,
      "the file goes on to the end: %.2f s after exit.ogg began, the game ended %.2f s after Exit"
      % (after, ended - pressed))
print("exit.ogg at %.3f s of %.3f s; Exit %.3f s after the menu, the end %.3f s after Exit"
      % (sound_at, length, pressed - menu_shown, ended - pressed))
game.remove_home()
print("1 passed, 0 failed")
