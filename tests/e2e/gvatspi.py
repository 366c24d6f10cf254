"""Drives the real gorvane binary in its window, through the accessibility tree, as Orca reads it.

Run under `xvfb-run -a dbus-run-session -- /usr/bin/python3 ...`: the display first, then a private
session bus, on which the AT-SPI bus starts on demand."""
import os
import shutil
import subprocess
import tempfile
import time

import pyatspi

import gvpty
from gvpty import check, fail

APP = "gorvane"


def text_of(accessible):
    try:
        return accessible.queryText().getText(0, -1)
    except NotImplementedError:
        return ""


def descendants(accessible):
    for child in accessible:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def showing(accessible):
    try:
        return accessible.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:  # the window went while we looked
        return False


class Box:
    """A message box or input box as the tree shows it."""

    def __init__(self, accessible):
        self.accessible = accessible
        self.title = accessible.name
        self.text = accessible.description
        self.role = accessible.getRoleName()
        self.buttons = {b.name: b for b in descendants(accessible) if b.getRoleName() == "push button"}
        self.labels = [text_of(l) for l in descendants(accessible) if l.getRoleName() == "label"]

    def press(self, button):
        check(button in self.buttons, "no button %r on the box %r; it has %r" % (button, self.text, list(self.buttons)))
        self.buttons[button].queryAction().doAction(0)

    def gone(self):
        return not showing(self.accessible)


class WindowGame:
    def __init__(self, binary, draws=None, seed=None, home=None, arguments=("--window",), env=None):
        """env changes the game's environment as gvpty.Game's does (None removes a variable)."""
        self.home = home or tempfile.mkdtemp(prefix="gorvane-window-")
        environment = dict(os.environ)
        for name in ("NO_AT_BRIDGE", "GORVANE_DRAWS", "GORVANE_SEED"):
            environment.pop(name, None)
        environment.update({"GORVANE_HOME": self.home, "GORVANE_AUDIO": "silent", "GTK_A11Y": "atspi"})
        # GTK and its libraries keep caches for the life of the process; they are not the game's leaks.
        environment["ASAN_OPTIONS"] = "detect_leaks=0"
        if draws is not None:
            environment["GORVANE_DRAWS"] = ",".join(str(d) for d in draws)
        if seed is not None:
            environment["GORVANE_SEED"] = str(seed)
        gvpty.apply_env(environment, env)
        self.process = self.start([binary, *arguments], environment)
        self.app = self.wait_for(self.find_app, "the application in the accessibility tree")
        self.last_box = None

    @staticmethod
    def start(command, environment):
        # A display that xvfb-run has just started may refuse the first client for a moment.
        for _ in range(5):
            process = subprocess.Popen(command, env=environment, stdin=subprocess.DEVNULL, stderr=subprocess.PIPE)
            try:
                process.wait(1)
            except subprocess.TimeoutExpired:
                return process
            message = process.stderr.read().decode("utf-8", "replace")
            if "cannot open a window" not in message:
                fail("the game ended at once: %s" % message)
        fail("the game never reached the display")

    def find_app(self):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == APP:
                return app
        return None

    def wait_for(self, probe, what, timeout=30):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.process.poll() is not None:
                fail("the game ended while waiting for %s; stderr: %s" % (what, self.stderr()))
            found = probe()
            if found:
                return found
            time.sleep(0.1)
        fail("never saw %s; windows: %r" % (what, self.window_names()))

    def windows(self):
        return [w for w in self.app if w is not None and showing(w)]

    def window_names(self):
        try:
            return [(w.getRoleName(), w.name, w.description) for w in self.windows()]
        except Exception as error:
            return repr(error)

    def window(self, role, name, timeout=30):
        return self.wait_for(lambda: next((w for w in self.windows() if w.getRoleName() == role and w.name == name),
                                          None), "the %s %r" % (role, name), timeout)

    def box(self, timeout=30):
        """The next box: a showing alert, or a dialog with a prompt, other than the last one read."""
        found = self.box_or_none(timeout)
        if found is None:
            fail("never saw a box; windows: %r" % (self.window_names(),))
        return found

    def box_or_none(self, timeout):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.process.poll() is not None:
                fail("the game ended while waiting for a box; stderr: %s" % self.stderr())
            for w in self.windows():
                last = self.last_box.accessible if self.last_box else None
                if w.getRoleName() in ("alert", "dialog") and w.description and w != last:
                    self.last_box = Box(w)
                    return self.last_box
            time.sleep(0.1)
        return None

    def wait_gone(self, box):
        self.wait_for(box.gone, "the box %r to close" % box.text)

    def key(self, keysym):
        pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)
        time.sleep(0.15)

    def type(self, text):
        for character in text:
            self.key(ord(character))

    def stderr(self):
        if self.process.poll() is None:
            return "(still running)"
        return self.process.stderr.read().decode("utf-8", "replace")

    def wait(self, timeout=30):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            fail("the game did not end; windows: %r" % (self.window_names(),))

    # A file in the game's home folder, as the terminal's helper reads it.
    file = gvpty.Game.file

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.home, ignore_errors=True)


RETURN = 0xff0d
ESCAPE = 0xff1b
