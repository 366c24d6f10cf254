"""Takes the README's pictures of the window front end. Run from the repository's root:

    xvfb-run -a -s "-screen 0 720x420x24" dbus-run-session -- /usr/bin/python3 tools/window-screenshots.py \
        build/release/gorvane docs
"""
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "tests", "e2e"))
from gvatspi import RETURN, WindowGame  # noqa: E402

binary, folder = sys.argv[1], sys.argv[2]


def shoot(name):
    time.sleep(1.0)  # let the window draw
    subprocess.run(["import", "-window", "root", os.path.join(folder, name)], check=True)


game = WindowGame(binary, draws=[90, 89, 89, 89], seed=4)
game.window("dialog", "Name and Gender:")
game.type("Ivonne Abdi")
game.key(RETURN)
game.key(ord("2"))
game.key(ord("s"))
game.box()
game.key(RETURN)
game.window("dialog", "Menu")
game.key(ord("f"))
game.window("dialog", "Choose your machine!")
game.key(ord("c"))
question = game.box()
shoot("window-box.png")
question.press("No")
game.wait_gone(question)
while True:
    box = game.box_or_none(4)
    if box is None:
        break
    game.key(RETURN)
    game.wait_gone(box)
shoot("window-main.png")
game.close()
