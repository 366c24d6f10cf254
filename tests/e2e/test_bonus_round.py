"""A bonus round in the real binary, forced by the draws: the player walks the notes with the real
arrow keys, marks two with Space before the three seconds run out, and reads the prize report."""
import sys

from gvpty import QUIET_START, Game, check, reach_menu, start_offline_game

binary = sys.argv[1]

# The computer's lash that misses, with the draws of its narration and its silent remark.
COMPUTER_LASH_MISSES = [0, 0, 0, 0, 1, 2, 9, 0, 0, 89]
draws = (QUIET_START + [89]  # the sound-load remark
         + [89, 2, 1, 1, 1]  # the start's remark; a two-word name, female, the first name and surname
         + [1]  # the computer begins
         + COMPUTER_LASH_MISSES + [8]  # and its action ends in a bonus round
         + [2, 1, 1, 4]  # the first mark: the player gains 1 point; the second: the computer loses 2% health
         + COMPUTER_LASH_MISSES + [0]  # the computer acts again, then the turn is the player's
         + [89])  # the exit remark

game = Game(binary, draws=draws)
reach_menu(game)
start_offline_game(game, "b")
game.expect("Would you like to have your power weapon enabled?")
game.send("n")
game.expect("computer's full name is: ")
first_name = game.expect("\n").split(" ")[0]
game.send("\r")
game.expect("'s turn to start the fight!")
game.send("\r")
game.expect("Press Enter.")  # the lash that missed
game.send("\r")

game.expect("Bonus round:")
game.send("\x1b[C \x1b[C ")  # Right, Space, Right, Space: all within the three seconds
game.expect("Note 1.")
game.expect("Marked note 1.")
game.expect("Note 2.")
game.expect("Marked note 2.")
game.expect("Time is up")
game.expect(first_name + " has lost 2% health.\nYou have gained 1 points.\nPress Enter.")  # in the fixed order
game.send("\r")

game.expect("Press Enter.")  # the computer acts next: another lash that misses
game.send("\r")
game.quiet()
game.send("\x03")
game.expect("bye then. see ya soon, and thanks for playing gorvane.")
game.send("\r")
check(game.wait() == 0, "the game should end with status 0")

stats = game.file("stats.txt").decode("latin-1")
check("you received a chance to complete the bonus." in stats, "the round is logged")
check("In the bonus round: \r\nYou marked 2 notes.\r\n" + first_name
      + " has lost 2% health.\r\nYou have gained 1 points.\r\n" in stats, "the prizes are logged")
game.close()
game.remove_home()
print("1 passed, 0 failed")
