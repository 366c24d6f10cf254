"""Started as a desktop launcher starts it (no arguments, no terminal on standard input, a display
present), the game opens its window; a termination signal closes it the orderly way."""
import sys

from gvatspi import RETURN, WindowGame, check
from gvpty import QUIET_START

game = WindowGame(sys.argv[1], draws=QUIET_START + [89], arguments=())
game.window("dialog", "Name and Gender:")
game.process.terminate()
bye = game.box()
check(bye.text == "bye then. see ya soon, and thanks for playing gorvane.", "the goodbye: %r" % bye.text)
game.key(RETURN)
check(game.wait() == 0, "the game ends with status 0")
check(b"Program ended!" in game.file("stats.txt"), "the exit is logged")
game.close()
print("1 passed, 0 failed")
