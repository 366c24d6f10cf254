# The two commands of the README: `make play` and `make check`. Each installs what is missing
# (Debian packages), configures, builds, and then plays or tests.
PACKAGES := build-essential cmake ninja-build pkg-config python3 clang-format \
  libgtest-dev libgmock-dev libbenchmark-dev libglib2.0-dev libopenal-dev libsndfile1-dev \
  libsodium-dev libasound2-dev libcurl4-openssl-dev sox libsox-fmt-all espeak-ng vorbis-tools
JOBS ?= $(shell nproc)

.PHONY: play check bench deps release debug format

play: release
	./build/release/gorvane

check: debug
	ctest --preset debug -j$(JOBS)

# Whole-process and in-process figures of the release build, printed as one table (about 3 minutes).
bench: release
	python3 bench/whole_process.py build/release/gorvane

release: deps
	cmake --preset release
	cmake --build --preset release -j$(JOBS)

debug: deps
	cmake --preset debug
	cmake --build --preset debug -j$(JOBS)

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
