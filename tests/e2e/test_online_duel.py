"""Two real copies of the game on one machine, in two folders: one hosts on a free loopback port,
the other joins 127.0.0.1. They play a whole duel to its end on both sides and chat once; then a
second pair where the joiner leaves (its "disconnect" ends the host), and a third where the host is
killed mid-game and the joiner falls back to offline play."""
import http.server
import socket
import sys
import threading
import time

from gvpty import QUIET_START, Game, check, enter_name, fail

binary = sys.argv[1]
DEADLINE = time.time() + 480


class AddressPage(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        body = b"203.0.113.9"
        self.send_response(200)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


page = http.server.HTTPServer(("127.0.0.1", 0), AddressPage)
threading.Thread(target=page.serve_forever, daemon=True).start()
ENV = {"GORVANE_PUBLIC_IP_URL": "http://127.0.0.1:%d/" % page.server_address[1]}


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def last_line(game):
    game.quiet(0.2)
    tail = game.output[game.seen:]
    return tail.rstrip().splitlines()[-1] if tail.strip() else ""


def answer_until(game, text):
    """Answers the boxes the computer's remarks put up until text appears."""
    for _ in range(20):
        if text in game.output[game.seen:]:
            return game.expect(text)
        line = last_line(game)
        if text in game.output[game.seen:]:
            break
        if line == "Press Enter.":
            game.seen = len(game.output)
            game.send("\r")
        elif line.startswith("Yes or no?"):
            game.seen = len(game.output)
            game.send("n")
    return game.expect(text)


def answer_boxes(game):
    """Answers whatever boxes are up (a remark of the computer, say) until none is."""
    for _ in range(10):
        line = last_line(game)
        if line == "Press Enter.":
            game.seen = len(game.output)
            game.send("\r")
        elif line.startswith("Yes or no?"):
            game.seen = len(game.output)
            game.send("n")
        else:
            return


def open_menu(game, name, gender_number):
    enter_name(game, name, gender_number)
    game.expect("Press Enter.")
    game.send("\r")
    game.expect("X: Exit")
    game.send("n")
    game.expect("C: Connect to Server")


def host(port, seed):
    game = Game(binary, draws=QUIET_START + [89, 89], seed=seed, env=ENV)
    open_menu(game, "Ivonne Abdi", 2)
    game.send("h")
    game.expect("[6000] ")
    game.send(str(port) + "\r")
    game.expect("Your public IP: 203.0.113.9")
    game.expect("O: OK")
    game.send("o")
    answer_until(game, "Waiting for an opponent on port %d." % port)
    return game


def join(port, seed):
    game = Game(binary, draws=QUIET_START + [89, 89], seed=seed, env=ENV)
    open_menu(game, "Abba Adams", 1)
    game.send("c")
    game.expect("IP: ")
    game.send("127.0.0.1\r")
    game.expect("Name: ")
    game.send("\r")
    game.expect("Number: ")
    game.send("\r")
    game.expect("Press a button letter: O, C.")
    game.send("o")
    game.expect("Do you wish to add it?")
    game.send("n")
    game.expect("[6000] ")
    game.send(str(port) + "\r")
    game.expect("attempting to connect to IP address 127.0.0.1 on port %d." % port)
    game.send("\r")
    answer_boxes(game)  # the computer may remark on the joining
    return game


def start_pair(port, host_seed, join_seed):
    hosting = host(port, host_seed)
    joining = join(port, join_seed)
    answer_until(hosting, "Someone is trying to connect with you to play gorvane! Would you like to accept?")
    hosting.send("y")
    answer_until(hosting, "Welcome to Gorvane! Your opponent is Abba Adams")
    hosting.send("\r")
    answer_until(joining, "Welcome to Gorvane! Your opponent is Ivonne Abdi")
    joining.send("\r")
    answer_until(joining, "Hey, game has now started, and it is Ivonne's turn!")
    joining.send("\r")
    answer_until(hosting, "hey! game has now started. your turn to try give Abba a good whippin'!")
    hosting.send("\r")
    return hosting, joining


def step(game, goals):
    """Answers what the game asks, or plays its turn (the gun while it has bullets, then the whip);
    returns a goal once seen."""
    line = last_line(game)
    tail = game.output[game.seen:]
    for goal in goals:
        if goal in tail:
            game.seen += tail.find(goal) + len(goal)
            return goal
    game.seen = len(game.output)
    if game.process.poll() is not None:
        fail("a copy ended early; output:\n" + game.output[-3000:])
    if line.startswith("Yes or no?"):
        game.send("n")
    elif line == "Press Enter.":
        game.send("\r")
    elif "no more bullets" in game.output:
        game.send("2")
    else:
        game.send("3")
        game.send("1")
    return None


def play_to_the_end(hosting, joining, chat):
    ends = {}
    turns = 0
    while len(ends) < 2:
        if time.time() > DEADLINE:
            fail("the duel did not end in time; host:\n%s\njoiner:\n%s" % (hosting.output[-2000:],
                                                                          joining.output[-2000:]))
        for name, game in (("host", hosting), ("joiner", joining)):
            if name in ends:
                continue
            goal = step(game, ["play again?"])
            if goal:
                ends[name] = game.output[-600:]
        turns += 1
        if turns == 4 and chat:
            chat()
    return ends


# ---- A whole duel, with one chat message
port = free_port()
hosting, joining = start_pair(port, 5, 6)


def chat_once():
    joining.quiet(0.5)
    # The chat opens from the main window: a box still waiting is answered first.
    while joining.output.rstrip().endswith("Press Enter."):
        joining.send("\r")
        joining.quiet(0.5)
    joining.send("6")
    joining.expect("Type message to Ivonne:")
    joining.expect("Message: ")
    joining.send("good luck: you need it\r")
    joining.expect("Press a button letter: S, C.")
    joining.send("s")
    hosting.expect("Message from Abba!")
    hosting.expect("good luck")
    check("you need it" not in hosting.output[-300:], "the chat text is cut at its colon")


ends = play_to_the_end(hosting, joining, chat_once)
check(("Congratulations to you Ivonne!" in ends["host"]) != ("Congratulations to you Abba!" in ends["joiner"]),
      "exactly one side won:\n%s\n----\n%s" % (ends["host"], ends["joiner"]))
for game in (hosting, joining):
    game.send("n")
    game.expect("thanks for playing gorvane.")
    game.send("\r")
    check(game.wait() == 0, "each copy ends with status 0 after its duel")
stats = hosting.file("stats.txt").decode("latin-1")
check("Online game is started!" in stats, "the host logged the start")
check("Abba said: good luck" in stats, "the host logged the chat")
for game in (hosting, joining):
    game.close()
    game.remove_home()

# ---- The joiner leaves: its "disconnect" ends the host
port = free_port()
hosting, joining = start_pair(port, 7, 8)
joining.quiet(0.5)
joining.send("\x03")  # Ctrl+C closes the main window
hosting.expect("Sorry, but your opponent, Abba Adams, has disconnected from the game. Exitting program.")
hosting.send("\r")
for game in (hosting, joining):
    for _ in range(20):
        if game.process.poll() is not None:
            break
        line = last_line(game)
        game.seen = len(game.output)
        game.send("n" if line.startswith("Yes or no?") else "\r")
    check(game.wait() == 0, "both copies end after the disconnection")
    game.close()
    game.remove_home()

# ---- The host vanishes mid-game: the joiner goes on offline
port = free_port()
hosting, joining = start_pair(port, 9, 10)
hosting.close()
joining.expect("looks like your opponent was forcefully disconnected. Switching to offline mode.")
joining.send("\r")
for _ in range(10):
    if "Choose your machine!" in joining.output:
        break
    line = last_line(joining)
    joining.seen = len(joining.output)
    joining.send("n" if line.startswith("Yes or no?") else "\r")
check("Choose your machine!" in joining.output, "the joiner is offered offline play")
joining.close()
hosting.remove_home()
joining.remove_home()
page.shutdown()
print("3 passed, 0 failed")
