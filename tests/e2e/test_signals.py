"""A shutdown's signals end the game the orderly way without waiting for a key: SIGTERM or SIGHUP at a
box, at the menu or during a sound wait; a second signal hurries the end; SIGTERM then SIGKILL 3 s
later as a system shutdown sends them. Each time the run's log is in stats.txt, the terminal is given
back as it was, and the next start in the same folder works."""
import signal
import sys
import time

from gvpty import QUIET_START, Game, check, enter_name, reach_menu

binary = sys.argv[1]
FAREWELL = "bye then. see ya soon, and thanks for playing gorvane."
LOADED = b"Program loaded! Game about to start!"
ENDED = b"Program ended! No more games for a while. Now Gorvane can get some rest!"


def at_a_box(game):
    enter_name(game)
    game.expect("Press Enter.")


def at_the_menu(game):
    reach_menu(game)
    game.expect("X: Exit")


def in_a_sound_wait(game):
    """Exit from the menu plays its sound to the end before the farewell box: the signal comes then."""
    at_the_menu(game)
    game.send("x")
    time.sleep(0.3)
    check(FAREWELL not in game.output, "the signal should come while the exit sound still plays")


def ends_in_order(game, started, what, log_lines=(LOADED, ENDED), limit=10):
    status = game.wait(limit)
    took = time.time() - started
    check(status == 0, f"{what}: exit status {status}, stderr: {game.stderr_so_far()}")
    check(took < limit, f"{what}: took {took:.1f} s")
    check(game.terminal_is_cooked(), f"{what}: the terminal was not restored")
    stats = game.file("stats.txt") or b""
    for line in log_lines:
        check(line in stats, f"{what}: stats.txt lacks {line!r}: {stats!r}")
    return stats


def next_start_works(game, what):
    again = Game(binary, home=game.home, draws=QUIET_START)
    again.expect("Name and Gender:")
    check("cannot run" not in again.output, f"{what}: the next start thought a copy still ran")
    again.close()


def run(what, reach, number=signal.SIGTERM, second=None, draws=QUIET_START + [89, 89, 89, 89]):
    game = Game(binary, draws=draws, seed=3)
    reach(game)
    started = time.time()
    game.signal(number)
    if second is not None:
        time.sleep(0.2)
        game.signal(second)
        # Hurried: the log is saved as it stood, without the farewell.
        ends_in_order(game, started, what, log_lines=(LOADED,))
    else:
        game.expect(FAREWELL, timeout=8)
        ends_in_order(game, started, what)
    next_start_works(game, what)
    game.close()
    game.remove_home()


run("SIGTERM at a box", at_a_box)
run("SIGTERM at the menu", at_the_menu)
run("SIGHUP at the menu", at_the_menu, number=signal.SIGHUP)
run("SIGTERM during a sound wait", in_a_sound_wait)
run("a second SIGTERM while closing", in_a_sound_wait, second=signal.SIGTERM)

# A system shutdown: SIGTERM, then SIGKILL 3 s later for whatever still runs.
game = Game(binary, draws=QUIET_START + [89, 89], seed=3)
at_the_menu(game)
game.signal(signal.SIGTERM)
time.sleep(3)
game.signal(signal.SIGKILL)
check(game.wait(5) == 0, "the game should have ended by itself before the SIGKILL")
check(game.terminal_is_cooked(), "shutdown: the terminal was not restored")
stats = game.file("stats.txt") or b""
check(LOADED in stats and ENDED in stats, f"shutdown: stats.txt lacks the run's log: {stats!r}")
next_start_works(game, "shutdown")
game.close()
game.remove_home()
print("1 passed, 0 failed")
