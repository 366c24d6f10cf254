# The two commands of the README: `make play` and `make check`. Each installs what is missing
# (Debian packages), configures, builds, and then plays or tests. `make fuzz` runs the fuzz targets
# for longer (FUZZ_SECONDS each).
PACKAGES := build-essential cmake ninja-build pkg-config python3 clang-format \
  libgtest-dev libgmock-dev libbenchmark-dev libglib2.0-dev libopenal-dev libsndfile1-dev \
  libsodium-dev libasound2-dev libspeechd-dev libcurl4-openssl-dev sox libsox-fmt-all espeak-ng vorbis-tools \
  clang libclang-rt-14-dev libgtk-3-dev xvfb xauth dbus at-spi2-core python3-pyatspi
JOBS ?= $(shell nproc)
PREFIX ?= /usr/local
# Seconds each fuzz target runs: a few minutes in `make fuzz`, a short smoke in `make check`.
FUZZ_SECONDS ?= 180
FUZZ_SMOKE_SECONDS ?= 20

.PHONY: play check bench deps release debug fuzz fuzzers format install

# Only what a game needs (the game, gvpack and the sound set), so the first game comes quickly.
play: deps
	cmake --preset release
	cmake --build --preset release -j$(JOBS) --target game
	./build/release/gorvane

check: debug fuzzers
	ctest --preset debug -j$(JOBS)
	tests/fuzz/run.sh build/fuzz $(FUZZ_SMOKE_SECONDS)

fuzz: fuzzers
	tests/fuzz/run.sh build/fuzz $(FUZZ_SECONDS)

# Whole-process and in-process figures of the release build, printed as one table (about 3 minutes).
bench: release
	python3 bench/whole_process.py build/release/gorvane

# The game for the desktop menu: `make install PREFIX=~/.local` for one player, or the system prefix.
install: release
	cmake --install build/release --prefix $(PREFIX)

release: deps
	cmake --preset release
	cmake --build --preset release -j$(JOBS)

debug: deps
	cmake --preset debug
	cmake --build --preset debug -j$(JOBS)

fuzzers: deps
	cmake --preset fuzz
	cmake --build --preset fuzz -j$(JOBS)

deps:
	@missing=$$(for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:" $$missing; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	  else \
	    echo "Gorvane needs these Debian packages. Install them, then run make again:"; \
	    echo "  sudo apt-get install" $$missing; \
	    exit 1; \
	  fi; \
	fi

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')
