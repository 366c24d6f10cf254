"""Drives the real gorvane binary in a pseudo-terminal, as a player at a terminal would."""
import os
import pty
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import termios
import time


class Game:
    def __init__(self, binary, home=None, draws=None, seed=None, env=None, argv0=None, preexec=None):
        self.home = home or tempfile.mkdtemp(prefix="gorvane-e2e-")
        environment = dict(os.environ)
        environment.update({"GORVANE_HOME": self.home, "GORVANE_AUDIO": "silent", "TERM": "xterm"})
        environment.pop("GORVANE_DRAWS", None)
        environment.pop("GORVANE_SEED", None)
        if draws is not None:
            environment["GORVANE_DRAWS"] = ",".join(str(d) for d in draws)
        if seed is not None:
            environment["GORVANE_SEED"] = str(seed)
        for name, value in (env or {}).items():
            if value is None:
                environment.pop(name, None)
            else:
                environment[name] = value
        master, slave = pty.openpty()
        self.process = subprocess.Popen([argv0 or binary], executable=binary, stdin=slave, stdout=slave,
                                        stderr=subprocess.PIPE, env=environment, close_fds=True,
                                        preexec_fn=preexec)
        os.close(slave)
        self.master = master
        self.output = ""
        self.seen = 0  # how much of the output earlier expectations have consumed

    def read(self, timeout):
        ready, _, _ = select.select([self.master], [], [], timeout)
        if not ready:
            return False
        try:
            data = os.read(self.master, 65536)
        except OSError:
            return False
        if not data:
            return False
        self.output += data.decode("utf-8", "replace").replace("\r\n", "\n")
        return True

    def expect(self, text, timeout=20):
        """Waits for text to appear after what earlier expectations consumed; returns what came before it."""
        deadline = time.time() + timeout
        while True:
            at = self.output.find(text, self.seen)
            if at >= 0:
                before = self.output[self.seen:at]
                self.seen = at + len(text)
                return before
            if time.time() > deadline or (not self.read(0.2) and self.process.poll() is not None
                                          and not self.read(0.2)):
                fail(f"never saw {text!r}; output since the last match:\n{self.output[self.seen:]}\n"
                     f"stderr: {self.stderr_so_far()}")

    def quiet(self, seconds=0.6):
        """Reads until nothing more arrives for the given time."""
        while self.read(seconds):
            pass

    def send(self, keys):
        os.write(self.master, keys.encode("utf-8"))
        time.sleep(0.15)

    def wait(self, timeout=30):
        try:
            status = self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            fail(f"the game did not end; output:\n{self.output[-3000:]}")
        while self.read(0.1):
            pass
        return status

    def signal(self, number):
        self.process.send_signal(number)

    def terminal_is_cooked(self):
        """True when the terminal is back in line mode with echo, as the game found it."""
        lflag = termios.tcgetattr(self.master)[3]
        return bool(lflag & termios.ECHO) and bool(lflag & termios.ICANON) and bool(lflag & termios.ISIG)

    def stderr_so_far(self):
        if self.process.poll() is None:
            return "(still running)"
        return self.process.stderr.read().decode("utf-8", "replace")

    def close(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGKILL)
            self.process.wait()
        os.close(self.master)

    def file(self, name):
        path = os.path.join(self.home, name)
        if not os.path.exists(path):
            return None
        with open(path, "rb") as handle:
            return handle.read()

    def remove_home(self):
        shutil.rmtree(self.home, ignore_errors=True)


def fail(message):
    print("FAIL:", message)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)


# Start-up draws that let the game start whatever the hour: the hour's remark rolls 90 (silent at
# every hour), the start-up remark 89 (silent).
QUIET_START = [90, 89]


def enter_name(game, name="Ivonne Abdi", gender_number=2):
    game.expect("Name and Gender:")
    game.expect("Name:")
    game.send(name + "\r")
    game.expect("Number:")
    game.send(str(gender_number))
    game.expect("Press a button letter")
    game.send("s")


def reach_menu(game):
    """Names the player and answers the confirmation, so that the game menu comes next."""
    enter_name(game)
    game.expect("Press Enter.")
    game.send("\r")


def play_until(game, goals, max_steps=600):
    """Answers boxes and plays the gun until one of the goals appears; returns the goal seen.

    A box that asks Yes or No is answered No (the power weapon), an OK box Enter; when nothing is
    asked it is the player's turn: fire, and load first when the gun is empty."""
    need_load = False
    for _ in range(max_steps):
        game.quiet(0.5)
        tail = game.output[game.seen:]
        for goal in goals:
            if goal in tail:
                game.seen += tail.find(goal) + len(goal)
                return goal
        game.seen = len(game.output)
        if "isn't loaded" in tail:
            need_load = True
        last = tail.rstrip().splitlines()[-1] if tail.strip() else ""
        if last.startswith("Yes or no?"):
            game.send("n")
        elif last == "Press Enter.":
            game.send("\r")
        elif game.process.poll() is not None:
            fail("the game ended early; output:\n" + game.output[-3000:])
        else:
            if need_load:
                game.send("3")
                need_load = False
            game.send("1")
    fail("none of %r appeared; output:\n%s" % (goals, game.output[-3000:]))


def start_offline_game(game, level_letter="c"):
    game.expect("Menu")
    game.expect("X: Exit")
    game.send("f")
    game.expect("Choose your machine!")
    game.expect("Impossible")
    game.send(level_letter)
