"""Drives the real gorvane binary in a pseudo-terminal, as a player at a terminal would."""
import fcntl
import os
import pty
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time


class Game:
    def __init__(self, binary, home=None, draws=None, seed=None, env=None, argv0=None, args=(), columns=0,
                 stderr_on_terminal=False, preexec=None):
        """columns sets the terminal's width (0: unknown, as a bare pseudo-terminal starts); with
        stderr_on_terminal what the program writes on stderr shows in the output, as a player sees it."""
        self.home = home or tempfile.mkdtemp(prefix="gorvane-e2e-")
        environment = dict(os.environ)
        environment.update({"GORVANE_HOME": self.home, "GORVANE_AUDIO": "silent", "TERM": "xterm"})
        environment.pop("GORVANE_DRAWS", None)
        environment.pop("GORVANE_SEED", None)
        if draws is not None:
            environment["GORVANE_DRAWS"] = ",".join(str(d) for d in draws)
        if seed is not None:
            environment["GORVANE_SEED"] = str(seed)
        apply_env(environment, env)
        master, slave = pty.openpty()
        if columns:
            fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 40, columns, 0, 0))
        self.process = subprocess.Popen([argv0 or binary, *args], executable=binary, stdin=slave, stdout=slave,
                                        stderr=slave if stderr_on_terminal else subprocess.PIPE,
                                        env=environment, close_fds=True, preexec_fn=preexec)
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
        if self.process.stderr is None:
            return "(shown in the output)"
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


def apply_env(environment, env):
    """A test's changes to the game's environment: a value of None removes the variable."""
    for name, value in (env or {}).items():
        if value is None:
            environment.pop(name, None)
        else:
            environment[name] = value


def install(binary):
    """`make install` of the build folder that holds `binary`, under a new temporary prefix: the prefix."""
    prefix = tempfile.mkdtemp(prefix="gorvane-prefix-")
    done = subprocess.run(["cmake", "--install", os.path.dirname(binary), "--prefix", prefix],
                          capture_output=True, text=True)
    check(done.returncode == 0, "cmake --install failed: %s" % done.stderr)
    return prefix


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


def leave_from_menu(game):
    """From the name window to the menu, then out by Exit and the farewell box."""
    reach_menu(game)
    game.expect("X: Exit")
    game.send("x")
    game.expect("bye then.")
    game.send("\r")
    check(game.wait() == 0, "the game should end with status 0")


def answer_box(game, last):
    """Answers the box whose prompt is the last line, No to a question and Enter to OK; False when
    no box waits. A game that ended fails the test."""
    if last.startswith("Yes or no?"):
        game.send("n")
    elif last == "Press Enter.":
        game.send("\r")
    elif game.process.poll() is not None:
        fail("the game ended early; output:\n" + game.output[-3000:])
    else:
        return False
    return True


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
        if not answer_box(game, last):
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


def read_wave(path):
    """The sample format, rate, channels and sample data of a WAV file, extensible ones included."""
    with open(path, "rb") as handle:
        data = handle.read()
    check(data[:4] == b"RIFF" and data[8:12] == b"WAVE", "not a WAV file")
    at, fmt, samples = 12, None, b""
    while at + 8 <= len(data):
        tag, size = data[at:at + 4], struct.unpack("<I", data[at + 4:at + 8])[0]
        body = data[at + 8:at + 8 + size]
        if tag == b"fmt ":
            kind, channels, rate = struct.unpack("<HHI", body[:8])
            bits = struct.unpack("<H", body[14:16])[0]
            if kind == 0xFFFE:  # extensible: the sub-format's first two bytes say PCM (1) or float (3)
                kind = struct.unpack("<H", body[24:26])[0]
            fmt = (kind, bits, rate, channels)
        elif tag == b"data":
            samples = body
        at += 8 + size + (size & 1)
    check(fmt is not None, "the WAV file has no format chunk")
    return fmt, samples
