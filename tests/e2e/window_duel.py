"""The window front end read as Orca reads it: from the name window through the menu to the first
turn and a gun hit, every box read through the accessibility tree and answered by its buttons or by
keys. The gun hit's box must say, letter for letter, what the terminal says for the same game."""
import re
import sys

from gvatspi import RETURN, WindowGame, check, descendants, fail, text_of
import gvpty

binary = sys.argv[1]
SEED = 4
DRAWS = gvpty.QUIET_START + [89, 89]  # the sound-load remark and the offline start remark say nothing
HIT = re.compile(r"(\S+) now has (-?\d+)% health remaining\. you took off (\d+)% of (his|her) original health\.")


def by_role(accessible, role):
    return [a for a in descendants(accessible) if a.getRoleName() == role]


def names(accessibles):
    return [a.name for a in accessibles]


def name_window(game):
    form = game.window("dialog", "Name and Gender:")
    entries = by_role(form, "text")
    check(names(entries) == ["Name:"], "the name box is labelled by its prompt: %r" % names(entries))
    lists = by_role(form, "combo box")
    check(names(lists) == ["Gender:"], "the gender list is labelled by its prompt: %r" % names(lists))
    check(names(by_role(lists[0], "menu item")) == ["Male", "Female"], "the genders")
    buttons = by_role(form, "push button")
    check(names(buttons) == ["Submit", "Exit"], "the buttons: %r" % names(buttons))
    check(buttons[0].queryAction().getKeyBinding(0).startswith("<Alt>s"), "Submit's letter is its mnemonic")
    # As in the terminal: type the name, Enter goes on to the gender, its number chooses it, and the
    # button's letter presses it.
    game.type("Ivonne Abdi")
    check(text_of(entries[0]) == "Ivonne Abdi", "the name as typed: %r" % text_of(entries[0]))
    game.key(RETURN)
    game.key(ord("2"))
    game.key(ord("s"))


def answer_ok(game, box):
    game.key(RETURN)
    game.wait_gone(box)


def menu_to_first_turn(game):
    menu = game.window("dialog", "Menu")
    check(names(by_role(menu, "push button")) == ["Play online", "Play offline", "Exit"], "the menu's buttons")
    game.key(ord("f"))
    machines = game.window("dialog", "Choose your machine!")
    levels = by_role(machines, "push button")
    check(len(levels) == 6 and levels[0].name == "Coward: 512KB RAM, 1MHZ processor", "the six machines")
    levels[0].queryAction().doAction(0)
    question = game.box()
    check(question.role == "alert" and question.title == "Question:",
      "the power weapon is a question box: %r %r %r" % (question.role, question.title, question.text))
    check(question.text == "Would you like to have your power weapon enabled?", "its text: %r" % question.text)
    check(sorted(question.buttons) == ["No", "Yes"], "Yes and No")
    question.press("No")
    game.wait_gone(question)
    named = game.box()
    check(named.text.startswith("computer's full name is: "), "the computer's name: %r" % named.text)
    answer_ok(game, named)
    return named.text[len("computer's full name is: "):]


def answer(game, box):
    """No to a question, OK to anything else."""
    if "No" in box.buttons:
        box.press("No")
        game.wait_gone(box)
    else:
        answer_ok(game, box)


def play_to_gun_hit(game):
    """Answers every box (No to a question) and, when none comes, loads and fires: the first hit's box."""
    for _ in range(200):
        box = game.box_or_none(3)
        if box is None:
            game.key(ord("3"))
            game.key(ord("1"))
            continue
        lines = box.text.split("\n")
        if len(lines) == 2 and lines[0].startswith("You") and HIT.fullmatch(lines[1]):
            return box
        answer(game, box)
    fail("no gun hit in 200 boxes")


game = WindowGame(binary, draws=DRAWS, seed=SEED)
name_window(game)
confirmed = game.box()
check(confirmed.role == "alert", "a message box is an alert")
check(confirmed.title == "Gorvane", "a box without a title has the game's: %r" % confirmed.title)
check(confirmed.text == "You have your name set to Ivonne Abdi and your gender set to female!",
      "the box's text is its description: %r" % confirmed.text)
check(confirmed.text in confirmed.labels, "and what its label shows")
check(list(confirmed.buttons) == ["OK"], "one OK button")
answer_ok(game, confirmed)

computer = menu_to_first_turn(game)
main = game.window("frame", "Gorvane!")
check(by_role(main, "status bar") and by_role(by_role(main, "status bar")[0], "notification"),
      "the main window has a status line that announces")
hit = play_to_gun_hit(game)
check(hit.title == "Gorvane" and hit.role == "alert", "the hit is a plain box")
first_name, left, damage, _ = HIT.fullmatch(hit.text.split("\n")[1]).groups()
check(computer.startswith(first_name + " "), "the hit names the computer %r" % computer)
answer_ok(game, hit)

# The terminal, on the same seed and answers, shows the same box letter for letter.
terminal = gvpty.Game(binary, draws=DRAWS, seed=SEED)
gvpty.reach_menu(terminal)
gvpty.start_offline_game(terminal)
gvpty.play_until(terminal, [hit.text.split("\n")[1]], max_steps=200)
check(hit.text in terminal.output, "the terminal shows the same hit:\n%s\nterminal:\n%s" %
      (hit.text, terminal.output[-1500:]))
terminal.close()
terminal.remove_home()

# Closing the program the orderly way (a signal, as when the session ends): boxes still coming from
# the computer's turn are answered until the goodbye.
game.process.terminate()
for _ in range(20):
    box = game.box()
    if box.text == "bye then. see ya soon, and thanks for playing gorvane.":
        break
    answer(game, box)
else:
    fail("no goodbye after the signal")
game.key(RETURN)
check(game.wait() == 0, "the game ends with status 0")
stats = game.file("stats.txt").decode("latin-1")
check("You fire and hit at %s. You took off %s%% health, leaving %s." % (first_name, damage, left) in stats,
      "the hit is logged as the box told it")
game.close()
print("1 passed, 0 failed")
