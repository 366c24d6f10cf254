"""Ctrl+S during the player's turn saves the name in mn.dat; the next start greets the player by it.
Backspace switches the event log off and on; Ctrl+C leaves with the farewell box."""
import sys

from gvpty import QUIET_START, Game, check, play_until, reach_menu, start_offline_game

binary = sys.argv[1]

game = Game(binary, draws=QUIET_START + [89], seed=11)
reach_menu(game)
start_offline_game(game)
play_until(game, ["Would you like to have your power weapon enabled?"])
game.send("n")
play_until(game, ["good whippin'!", "'s turn to start the fight!"])
game.expect("Press Enter.")
game.send("\r")
# Wait for the player's turn: nothing more is asked.
while True:
    game.quiet(1.0)
    tail = game.output[game.seen:].rstrip()
    game.seen = len(game.output)
    if tail.endswith("Press Enter."):
        game.send("\r")
    elif not tail:
        break
game.send("\x13")        # Ctrl+S
game.send("\x7f\x7f")    # Backspace twice: the log off, then on again
game.send("\x03")        # Ctrl+C
play_until(game, ["bye then. see ya soon, and thanks for playing gorvane."])
game.send("\r")
check(game.wait() == 0, "the game should end with status 0")

saved = game.file("mn.dat")
check(saved is not None and saved.endswith(b":r\r\n"), "mn.dat holds the coded name and female: %r" % saved)
check(b"Ivonne" not in saved, "the name is stored coded")
stats = game.file("stats.txt").decode("latin-1")
check("You saved your name.\r\n" in stats, "saving is logged")
check(stats.endswith("Program ended! No more games for a while. Now Gorvane can get some rest!\r\n\r\n"),
      "the run's block ends with the farewell line and an empty line")
game.close()

again = Game(binary, home=game.home, draws=QUIET_START + [89, 89])
again.expect("Starting game.")
again.expect("Your full name is Ivonne Abdi. Your gender is female.")
check("Name and Gender:" not in again.output, "the name window is not shown")
again.send("\r")
again.expect("X: Exit")
again.send("x")
again.expect("bye then.")
again.send("\r")
check(again.wait() == 0, "the second run ends with status 0")
again.close()
again.remove_home()
print("1 passed, 0 failed")
