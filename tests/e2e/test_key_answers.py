"""What a player hears from the keys in the real binary: "Your turn." is the last line when the keys come
back, every box's answer is said, each setting key says its new state, F1, F2 and F3 (and h, r, l) give
help, the last box and the recent events, and Ctrl+C in a box leaves the game the orderly way. At 60
columns no line is wider than the terminal."""
import sys

from gvpty import QUIET_START, Game, answer_box, check, fail, play_until, reach_menu, start_offline_game

binary = sys.argv[1]
COLUMNS = 60

PAGE_UP, PAGE_DOWN, BACKSPACE = "\x1b[5~", "\x1b[6~", "\x7f"
F1, F2, F3 = "\x1bOP", "\x1bOQ", "\x1bOR"


def last_line(game):
    lines = game.output.rstrip().splitlines()
    return lines[-1] if lines else ""


def until_your_turn(game, max_steps=300):
    """Answers boxes until the keys come back to the player."""
    for _ in range(max_steps):
        game.quiet(0.5)
        last = last_line(game)
        if last == "Your turn.":
            game.seen = len(game.output)
            return
        if not answer_box(game, last) and "play again?" in game.output.lower():
            fail("the duel ended before the test was done; output:\n" + game.output[-3000:])
    fail("never the player's turn; output:\n" + game.output[-3000:])


def press(game, keys):
    """Presses keys and returns the lines they print."""
    game.seen = len(game.output)
    game.send(keys)
    game.quiet(0.4)
    said = game.output[game.seen:].strip("\n").splitlines()
    game.seen = len(game.output)
    return said


def key_says(game, keys, expected):
    said = press(game, keys)
    check(said == expected, "%r said %r, expected %r" % (keys, said, expected))


def key_says_block(game, keys, first_line):
    """The block the keys print, which starts with first_line."""
    said = press(game, keys)
    check(said and said[0] == first_line, "%r said %r, expected it to start with %r" % (keys, said, first_line))
    return said


game = Game(binary, draws=QUIET_START + [89], seed=4, columns=COLUMNS)
reach_menu(game)
start_offline_game(game)
play_until(game, ["Would you like to have your power weapon enabled?"])
game.send("n")
game.expect("computer's full name is: ")
game.send("\r")
until_your_turn(game)

# No box ever stays last with its prompt: each answer is said.
lines = game.output.splitlines()
for at, line in enumerate(lines[:-1]):
    if line == "Press Enter.":
        check(lines[at + 1] == "OK.", "the answer follows the prompt, got %r" % lines[at + 1])

# Each setting key says its new state, and nothing else: the turn cue is not repeated after it.
key_says(game, "\r", ["Music off."])
key_says(game, "\r", ["Music on."])
key_says(game, " ", ["Screams off."])
key_says(game, " ", ["Screams on."])
key_says(game, PAGE_DOWN, ["Music volume 98%."])
key_says(game, PAGE_UP, ["Music volume 100%."])
key_says(game, BACKSPACE, ["Event log off."])
key_says(game, BACKSPACE, ["Event log on."])
key_says(game, "\x13", ["Name saved."])
key_says(game, "\x12", ["Random names from now on."])
key_says(game, "3", ["Gun loaded."])

# Help, the last box and the recent events, by function key and by letter.
help_lines = key_says_block(game, F1, "Keys now:")
for line in ("1: fire the gun.", "Enter: music off or on.", "F3 or L: the recent events.", "Ctrl+C: leave the game."):
    check(line in help_lines, "F1 lists %r; got %r" % (line, help_lines))
check(key_says_block(game, "h", "Keys now:") == help_lines, "h says what F1 says")
game.seen = len(game.output)
game.send("4")
status = game.expect("Press Enter.\n").strip("\n").splitlines()
check(status[0].startswith("your status:"), "the status box was shown; got %r" % status)
game.send("\r")
game.expect("OK.\nYour turn.\n")
check(key_says_block(game, F2, status[0]) == status, "F2 says the last box again")
check(key_says_block(game, "r", status[0]) == status, "r says what F2 says")
events = key_says_block(game, F3, "Recent events, newest last:")
check(events[-1] == "you check your status.", "the newest event comes last; got %r" % events)
check(key_says_block(game, "l", events[0]) == events, "l says what F3 says")

# A turn: fire until the keys come back; the cue is the last line before the next key.
game.send("1")
until_your_turn(game)
check(last_line(game) == "Your turn.", "Your turn. is the last line before the player's key")

# Ctrl+C in a box answers it and closes the main window the orderly way.
game.send("4")
game.expect("Press Enter.")
game.send("\x03")
game.expect("OK.")
play_until(game, ["bye then. see ya soon, and thanks for playing gorvane."])
game.send("\r")
check(game.wait() == 0, "the game should end with status 0")

too_long = [line for line in game.output.splitlines() if len(line) > COLUMNS]
check(too_long == [], "lines wider than the terminal: %r" % too_long)
joined = " ".join(line.strip() for line in game.output.splitlines())
check("F2 or R: the last box again." in joined, "wrapped lines keep their words whole")
game.close()
game.remove_home()
print("1 passed, 0 failed")
