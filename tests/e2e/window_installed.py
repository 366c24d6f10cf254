"""The installed window: bin/gorvane --window becomes lib/gorvane/gorvane-window, which reads the
installed name tables and keeps the player's files in the user's data folder, as the terminal does."""
import os
import re
import shutil
import sys
import tempfile

from gvatspi import RETURN, WindowGame, check, descendants
from gvpty import QUIET_START, install

prefix = install(sys.argv[1])
home = tempfile.mkdtemp(prefix="gorvane-user-")
game = WindowGame(os.path.join(prefix, "bin", "gorvane"), draws=QUIET_START, seed=1,
                  env={"GORVANE_HOME": None, "HOME": home, "XDG_DATA_HOME": None})

# No name at all: the game picks one from its name tables.
form = game.window("dialog", "Name and Gender:")
submit = [b for b in descendants(form) if b.getRoleName() == "push button" and b.name == "Submit"]
check(len(submit) == 1, "the name window's Submit button")
submit[0].queryAction().doAction(0)
named = game.box()
picked = re.fullmatch(r"your full name: .+ (\S+)\. your gender is (male|female)\.", named.text)
check(picked, "a random name: %r" % named.text)
with open(os.path.join(prefix, "share", "gorvane", "data", "surnames.txt")) as handle:
    surnames = handle.read().split()
check(picked.group(1).lower() in surnames, "the surname comes from the installed table: %r" % named.text)
game.key(RETURN)
game.wait_gone(named)

remark = game.box_or_none(5)  # the computer may remark as the sounds load
if remark is not None:
    check(remark.title == "Gorvane" and list(remark.buttons) == ["OK"], "a remark: %r" % remark.text)
    game.key(RETURN)
    game.wait_gone(remark)
menu = game.window("dialog", "Menu")
[b for b in descendants(menu) if b.getRoleName() == "push button" and b.name == "Exit"][0].queryAction().doAction(0)
bye = game.box()
check(bye.text == "bye then. see ya soon, and thanks for playing gorvane.", "the goodbye: %r" % bye.text)
game.key(RETURN)
check(game.wait() == 0, "the installed window ends with status 0")
player_files = os.path.join(home, ".local", "share", "gorvane")
check(os.path.isfile(os.path.join(player_files, "stats.txt")), "stats.txt is in the user's data folder")
check(not os.path.exists(os.path.join(prefix, "lib", "gorvane", "stats.txt")), "and not beside the window program")
game.close()
shutil.rmtree(prefix, ignore_errors=True)
shutil.rmtree(home, ignore_errors=True)
print("1 passed, 0 failed")
