"""The real output, recorded by OpenAL Soft's wave writer: leaving the game plays exit.ogg to its
end, and the recording is not silent."""
import array
import math
import os
import sys

from gvpty import QUIET_START, Game, check, leave_from_menu, read_wave

binary = sys.argv[1]

game = Game(binary, draws=QUIET_START + [89, 89])
recording = os.path.join(game.home, "out.wav")
config = os.path.join(game.home, "wave.conf")
with open(config, "w") as handle:
    handle.write("drivers = wave\n[wave]\nfile = %s\n" % recording)
game.close()

game = Game(binary, home=game.home, draws=QUIET_START + [89, 89],
            env={"GORVANE_AUDIO": None, "ALSOFT_CONF": config})
leave_from_menu(game)


(kind, bits, rate, channels), frames = read_wave(recording)
check((kind, bits) in ((1, 16), (3, 32)), "16-bit or float samples expected, got format %d, %d bits" % (kind, bits))
samples = array.array("h" if bits == 16 else "f", frames[:len(frames) - len(frames) % (bits // 8)])
seconds = len(samples) / channels / rate
scale = 32768.0 if bits == 16 else 1.0
rms = math.sqrt(sum((s / scale) ** 2 for s in samples) / max(1, len(samples)))
check(seconds > 0.5, "the recording lasts while exit.ogg plays (%.2f s)" % seconds)
check(rms > 0.005, "the recording is not silent (RMS %.4f)" % rms)
game.remove_home()
print("1 passed, 0 failed")
