"""gorvane --speak against a small speech-dispatcher of the test's own: each box is spoken, a new box
first cuts off the last one, and characters typed into a line are spoken once. Without a
speech-dispatcher, or when it goes away during the game, the game says so in one line and plays on."""
import os
import shutil
import socket
import sys
import tempfile
import threading

from gvpty import QUIET_START, Game, check, leave_from_menu

binary = sys.argv[1]

# What a client of speech-dispatcher is told after each command (SSIP: lines ending in CR LF, a
# status line of three digits; a message's text follows SPEAK and ends with a line holding ".").
REPLIES = {
    "SET": "200 OK SET\r\n",
    "CANCEL": "210 OK CANCELED\r\n",
    "QUIT": "231 HAPPY HACKING\r\n",
}


class FakeSpeechServer:
    """Serves one client on a Unix socket and writes down what it is asked to do, in order:
    ("speak", text), ("char", character), ("cancel",), ("set", setting). With hang_up_after it goes
    away after that many messages."""

    def __init__(self, path, hang_up_after=None):
        self.events = []
        self.hang_up_after = hang_up_after
        self.listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.listener.bind(path)
        self.listener.listen(1)
        self.thread = threading.Thread(target=self.serve, daemon=True)
        self.thread.start()

    def serve(self):
        connection, _ = self.listener.accept()
        reader = connection.makefile("rb")
        message_id = 0
        for raw in reader:
            command = raw.decode("utf-8", "replace").rstrip("\r\n")
            word = command.split(" ", 1)[0].upper()
            if word == "SPEAK":
                connection.sendall(b"230 OK RECEIVING DATA\r\n")
                text = []
                for body in reader:
                    line = body.decode("utf-8", "replace").rstrip("\r\n")
                    if line == ".":
                        break
                    text.append(line[1:] if line.startswith("..") else line)
                self.events.append(("speak", "\n".join(text)))
            elif word == "CHAR":
                self.events.append(("char", command.split(" ", 1)[1]))
            elif word == "CANCEL":
                self.events.append(("cancel",))
            elif word == "SET":
                self.events.append(("set", command.split(" ", 2)[2]))
            if word in ("SPEAK", "CHAR"):
                message_id += 1
                connection.sendall(b"225-%d\r\n225 OK MESSAGE QUEUED\r\n" % message_id)
            else:
                connection.sendall(REPLIES.get(word, "200 OK\r\n").encode())
            if word == "QUIT" or message_id == self.hang_up_after:
                break
        connection.close()


def play_to_the_menu_and_leave(game):
    leave_from_menu(game)
    game.close()


folder = tempfile.mkdtemp(prefix="gorvane-speech-")
address = os.path.join(folder, "speechd.sock")
server = FakeSpeechServer(address)
game = Game(binary, draws=QUIET_START + [89, 89], args=["--speak"],
            env={"SPEECHD_ADDRESS": "unix_socket:" + address}, stderr_on_terminal=True)
play_to_the_menu_and_leave(game)
game.remove_home()
server.thread.join(10)
events = [event for event in server.events if event[0] != "set"]  # settings come before every message
spoken = [event[1] for event in events if event[0] == "speak"]
check("speech-dispatcher" not in game.output, "nothing said about speech when it works:\n" + game.output)


def first(event):
    check(event in events, "%r was asked for; the server heard:\n%r" % (event, events))
    return events.index(event)


# Each box and window is spoken whole, and begins by cutting off what is still being said.
BOXES = [
    ["Name and Gender:", "Name:", "Gender: none (1 Male, 2 Female)", "S: Submit", "X: Exit"],
    ["You have your name set to Ivonne Abdi and your gender set to female!", "Press Enter."],
    ["Menu", "N: Play online", "F: Play offline", "X: Exit"],
    ["bye then. see ya soon, and thanks for playing gorvane.", "Press Enter."],
]
at = 0
for lines in BOXES:
    start = first(("speak", lines[0]))
    check(start > at and events[start - 1] == ("cancel",),
          "%r follows a cancel of what came before; the server heard:\n%r" % (lines[0], events))
    for offset, line in enumerate(lines):
        check(events[start + offset] == ("speak", line), "%r spoken in its place; heard:\n%r" % (line, events))
    at = start
# The name typed into its line is spoken once, character by character.
typed = [event[1] for event in events if event[0] == "char"]
check("".join(typed) == "Ivonne Abdi2", "the typed name and gender number spoken: %r" % typed)
check(spoken.count("bye then. see ya soon, and thanks for playing gorvane.") == 1, "each line once: %r" % spoken)

# No speech-dispatcher: one line says so, and the game plays on.
game = Game(binary, draws=QUIET_START + [89, 89], args=["--speak"],
            env={"SPEECHD_ADDRESS": "unix_socket:" + os.path.join(folder, "nobody.sock"), "SPEECHD_CMD": None},
            stderr_on_terminal=True)
play_to_the_menu_and_leave(game)
game.remove_home()
about_speech = [line for line in game.output.splitlines()
                if any(word in line.lower() for word in ("speech", "spawn", "socket", "connect"))]
check(about_speech == ["gorvane: cannot reach speech-dispatcher; not speaking"],
      "one line about speech, got %r" % about_speech)

# A speech-dispatcher that goes away during the game: one line says so, and the game plays on.
address = os.path.join(folder, "leaving.sock")
server = FakeSpeechServer(address, hang_up_after=3)
game = Game(binary, draws=QUIET_START + [89, 89], args=["--speak"],
            env={"SPEECHD_ADDRESS": "unix_socket:" + address}, stderr_on_terminal=True)
play_to_the_menu_and_leave(game)
game.remove_home()
about_speech = [line for line in game.output.splitlines() if "speech" in line.lower()]
check(about_speech == ["gorvane: speech-dispatcher stopped answering; not speaking"],
      "one line about speech going away, got %r" % about_speech)

shutil.rmtree(folder, ignore_errors=True)
print("1 passed, 0 failed")
