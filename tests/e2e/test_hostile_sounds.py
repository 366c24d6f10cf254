"""A sound pack with crafted entries (a FLAC declaring two billion frames, a WAV at 2,000,000,000 Hz,
a header cut short): each fails its own load, is said once on stderr, and the game goes on to the
menu and a normal exit. Memory is bounded while it runs, so a load that trusted its header would
fail the test: ulimit -v for a plain build, AddressSanitizer's allocation cap for a sanitizer build
(which needs far more address space than any ulimit leaves)."""
import os
import resource
import shutil
import struct
import subprocess
import sys
import tempfile

from gvpty import QUIET_START, Game, check, reach_menu

binary = os.path.abspath(sys.argv[1])
build = os.path.dirname(binary)
KEY = "tinker_lantern"
ADDRESS_SPACE = 3 << 30


def tone(folder, name, rate=44100):
    path = os.path.join(folder, name)
    subprocess.run(["sox", "-n", "-r", str(rate), "-c", "1", "-b", "16", path, "synth", "0.2", "sine", "440"],
                   check=True)
    with open(path, "rb") as handle:
        return bytearray(handle.read())


def crafted(folder):
    huge = tone(folder, "huge.flac")
    word = struct.unpack(">Q", huge[18:26])[0]  # STREAMINFO: the low 36 bits count the frames
    huge[18:26] = struct.pack(">Q", (word & ~((1 << 36) - 1)) | 2147418112)
    fast = tone(folder, "fast.wav")
    fast[24:28] = struct.pack("<I", 2000000000)
    cut = tone(folder, "cut.wav")[:30]
    return {"stuff.ogg": huge, "level1.ogg": fast, "beast.ogg": cut}


with tempfile.TemporaryDirectory(prefix="gorvane-hostile-") as place:
    sources = os.path.join(place, "sources")
    shutil.copytree(os.path.join(build, "sounds-src", "pack"), sources)
    bad = crafted(place)
    for name, data in bad.items():
        with open(os.path.join(sources, name), "wb") as handle:
            handle.write(data)
    # The game reads its resources beside the executable: a copy of it, with the crafted pack.
    game_folder = os.path.join(place, "game")
    os.mkdir(game_folder)
    shutil.copy2(binary, game_folder)
    for folder in ("data", "speech"):
        shutil.copytree(os.path.join(build, folder), os.path.join(game_folder, folder))
    subprocess.run([os.path.join(build, "gvpack"), "create", os.path.join(game_folder, "awsp10.gvn"), KEY,
                    sources], check=True, stdout=subprocess.DEVNULL)

    with open(binary, "rb") as handle:
        sanitized = b"__asan_init" in handle.read()
    env = {}
    limit = None
    if sanitized:
        env["ASAN_OPTIONS"] = "max_allocation_size_mb=256:allocator_may_return_null=0"
    else:
        limit = lambda: resource.setrlimit(resource.RLIMIT_AS, (ADDRESS_SPACE, ADDRESS_SPACE))
    game = Game(os.path.join(game_folder, os.path.basename(binary)), draws=QUIET_START + [89, 89], env=env,
                preexec=limit)
    reach_menu(game)
    game.expect("X: Exit")
    game.send("x")
    game.expect("bye then. see ya soon, and thanks for playing gorvane.")
    game.send("\r")
    status = game.wait()
    errors = game.stderr_so_far()
    check(status == 0, f"the game should end normally, not {status}; stderr:\n{errors}")
    pack = os.path.join(game_folder, "awsp10.gvn")
    for name in bad:
        line = f"gorvane: cannot use sound {pack}: {name}: unsupported sound format"
        check(errors.count(line) == 1, f"stderr should say once: {line}\nstderr:\n{errors}")
    game.close()
    game.remove_home()
print("1 passed, 0 failed")
