"""An offline game in the real binary, from the menu to the play-again question and back to the
menu, then out by Exit."""
import re
import sys

from gvpty import QUIET_START, Game, check, play_until, reach_menu, start_offline_game

binary = sys.argv[1]

game = Game(binary, draws=QUIET_START + [89], seed=4)
reach_menu(game)
start_offline_game(game)
play_until(game, ["Would you like to have your power weapon enabled?"])
game.send("n")
game.expect("computer's full name is: ")
name_line = game.expect("\n")
first_name = name_line.split(" ")[0]
check(re.fullmatch(r"[A-Za-z-]+( [A-Za-z-]+){1,4}", name_line) is not None, "odd computer name %r" % name_line)
game.send("\r")
opening = play_until(game, ["'s turn to start the fight!", "good whippin'!"])
check(("It is " + first_name) in game.output or ("try give " + first_name) in game.output,
      "the opening names the computer")

end = play_until(game, ["Would you like to play again?", "would you like to play again?"])
check("You attack " + first_name + "." in game.output or "You try to attack " + first_name + "." in game.output,
      "a narration of the player's attack was shown")
if end.startswith("Would"):
    check("Congratulations to you Ivonne!" in game.output, "the win text")
    check("  finished game with " in game.output, "two spaces before 'finished game with'")
else:
    check("congratulations to " + first_name + "! " in game.output, "the loss text")
game.send("y")
play_until(game, ["X: Exit"])
check("Menu" in game.output[-200:], "the menu is shown again")
game.send("x")
play_until(game, ["bye then. see ya soon, and thanks for playing gorvane."])
game.send("\r")
check(game.wait() == 0, "the game should end with status 0")

stats = game.file("stats.txt").decode("latin-1")
check("Offline game started on Coward difficulty!" in stats, "the start is logged")
check("Computer's name is set to " + name_line in stats, "the computer's name is logged")
check(("lost the game with" in stats) or (" won with " in stats), "the end is logged")
game.close()
game.remove_home()
print("1 passed, 0 failed")
