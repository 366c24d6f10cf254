"""A duel recorded by OpenAL Soft's wave writer, with its output limiter switched off so that nothing
hides a mix that is too hot: shots, lashes, screams, the music and the machine hum together never
reach full scale."""
import array
import math
import os
import sys

from gvpty import QUIET_START, Game, check, play_until, reach_menu, read_wave, start_offline_game

binary = sys.argv[1]

game = Game(binary, draws=QUIET_START + [89], seed=4)
recording = os.path.join(game.home, "duel.wav")
config = os.path.join(game.home, "wave.conf")
with open(config, "w") as handle:
    handle.write("drivers = wave\noutput-limiter = false\nsample-type = float32\n[wave]\nfile = %s\n" % recording)
game.close()

game = Game(binary, home=game.home, draws=QUIET_START + [89], seed=4,
            env={"GORVANE_AUDIO": None, "ALSOFT_CONF": config})
reach_menu(game)
start_offline_game(game)
play_until(game, ["Would you like to have your power weapon enabled?"])
game.send("n")
# Two of the computer's shots that hit (each with a scream), or the duel's end, whichever comes first.
for _ in range(2):
    if play_until(game, ["% of your original health.", "play again?"]) == "play again?":
        break
# Leave the orderly way: answer what is asked, then Ctrl+C in the main window.
for _ in range(50):
    game.quiet(1.0)
    tail = game.output[game.seen:].rstrip()
    game.seen = len(game.output)
    if "bye then." in tail:
        break
    if tail.endswith("Press Enter."):
        game.send("\r")
    elif tail.endswith("Y or N, Enter for yes."):
        game.send("n")
    elif not tail:
        game.send("\x03")
game.send("\r")
check(game.wait() == 0, "the game should end with status 0")

(kind, bits, rate, channels), frames = read_wave(recording)
check((kind, bits) == (3, 32), "float samples were asked for, got format %d, %d bits" % (kind, bits))
samples = array.array("f", frames[:len(frames) - len(frames) % 4])
seconds = len(samples) / channels / rate
peak = max(abs(min(samples)), abs(max(samples)))
check(seconds > 10, "a duel was recorded (%.1f s)" % seconds)
check(peak > 0.05, "the recording is not silent (peak %.3f)" % peak)
check(peak < 1.0, "no sample at full scale: the peak is %.2f dBFS" % (20 * math.log10(peak)))
print("peak %.2f dBFS over %.0f s" % (20 * math.log10(peak), seconds))
game.remove_home()
print("1 passed, 0 failed")
