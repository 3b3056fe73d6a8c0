# The two commands of the README: `make play` and `make test`. Each installs what it needs.
BUILD      ?= build
BUILD_SAN  ?= build-san
BUILD_WEB  ?= build-web
HOST       := 127.0.0.1
PORT       := 8080
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=

.PHONY: all deps build test test-unit sanitize play bench soak fuzz web clean format \
        install uninstall deb package-test

all: build

deps:
	@tools/ensure-deps.sh core desktop

build: deps
	@cmake -S . -B $(BUILD) $(CMAKE_ARGS) >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)

# Every test: unit tests, whole games, screens and the browser where present.
test: build
	@tools/ensure-deps.sh screens web fuzz package
	@# Tests whose tools were only just installed are registered (and built) by configuring again.
	@cmake -S . -B $(BUILD) $(CMAKE_ARGS) >/dev/null && cmake --build $(BUILD) -j$(JOBS)
	@# Every header, library and test program the build used comes from a package listed in
	@# tools/ensure-deps.sh (or one they depend on); again at the end for the builds tests make.
	@/usr/bin/python3 tools/deps/check_deps.py $(BUILD)
	ctest --test-dir $(BUILD) --output-on-failure -j$(JOBS) --timeout 900
	@/usr/bin/python3 tools/deps/check_deps.py $(BUILD)

# The game installed under PREFIX (DESTDIR, when given, is put before every path): the program
# in PREFIX/games, its data in PREFIX/share/games/twinpath, the menu entry, icons, AppStream
# metadata, manual page and copyright file under PREFIX/share. `make uninstall` removes it all.
PREFIX  ?= /usr/local
DESTDIR ?=
install: build
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"
	@# What was installed, with DESTDIR, kept apart from the manifest other installs rewrite.
	@sed 's|^|$(DESTDIR)|' $(BUILD)/install_manifest.txt > $(BUILD)/installed-files.txt

uninstall:
	@cmake -DMANIFEST=$(BUILD)/installed-files.txt -P $(BUILD)/packaging/Uninstall.cmake

# The Debian package, $(BUILD)/deb/twinpath_VERSION_ARCH.deb (CPack).
deb: build
	@tools/ensure-deps.sh package
	@cpack --config $(BUILD)/CPackConfig.cmake -B $(abspath $(BUILD))/deb
	@ls $(BUILD)/deb/twinpath_*.deb

# The package installed with apt in a minimal Debian root made by debootstrap, started there
# under Xvfb, then purged (slow: downloads the root and the game's dependencies).
package-test: deb
	@tools/ensure-deps.sh screens system
	/usr/bin/python3 tests/packaging/debian_root_test.py $(BUILD)/deb $(BUILD)/package-root

# The same tests built with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize: deps
	@cmake -S . -B $(BUILD_SAN) -DTP_SANITIZE=ON -DTP_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug $(CMAKE_ARGS) >/dev/null
	@cmake --build $(BUILD_SAN) -j$(JOBS)
	ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --test-dir $(BUILD_SAN) --output-on-failure -j$(JOBS) -LE 'screens|browser|packaging' --timeout 1800

play: build
	@tools/play.sh $(BUILD)

# The native benchmarks, the desktop's still board and its memory over 100 games (under Xvfb),
# then the web measurement (game page beside the yardstick pages, and its memory over 100 games,
# in Chromium) where emscripten, node and Chromium are installed.
bench: build
	@for b in $(BUILD)/bench/bench_*; do "$$b" || exit 1; done
	@bench/desktop.sh $(BUILD)
	@bench/desktop-memory.sh $(BUILD)
	@JOBS=$(JOBS) bench/web/run.sh . $(BUILD)/bench-web

# The long runs, built with AddressSanitizer and UndefinedBehaviorSanitizer (optimised, in a
# folder of their own): SOAK_GAMES whole games, easy and hard in turn, with the board's rules
# checked after every frame, MONKEY_FRAMES frames of random presses across every scene, and
# KILL_ROUNDS kills of a writer of records.
BUILD_SOAK    ?= build-soak
SOAK_GAMES    ?= 10000
MONKEY_FRAMES ?= 1000000
KILL_ROUNDS   ?= 2000
soak: deps
	@cmake -S . -B $(BUILD_SOAK) -DTP_SANITIZE=ON -DTP_BENCH=OFF -DTP_DESKTOP=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS) >/dev/null
	@cmake --build $(BUILD_SOAK) -j$(JOBS) --target tests_soak tests_monkey tests_crash
	ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  TP_SOAK_GAMES=$(SOAK_GAMES) $(BUILD_SOAK)/tests/soak/tests_soak
	ASAN_OPTIONS=detect_leaks=1:halt_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  TP_MONKEY_FRAMES=$(MONKEY_FRAMES) $(BUILD_SOAK)/tests/monkey/tests_monkey
	TP_KILL_ROUNDS=$(KILL_ROUNDS) $(BUILD_SOAK)/tests/crash/tests_crash

# The fuzz targets (clang's libFuzzer) for longer than the short runs of `make test`.
FUZZ_SECONDS ?= 120
fuzz:
	@tools/ensure-deps.sh core fuzz
	tools/fuzz/run.sh -b build-fuzz -t $(FUZZ_SECONDS)

# The game in a browser: built with emscripten into $(BUILD_WEB)/site and served there.
# HOST=0.0.0.0 serves it to phones on the same network.
web:
	@tools/ensure-deps.sh core web
	@if [ ! -f $(BUILD_WEB)/CMakeCache.txt ]; then \
	  emcmake cmake -S . -B $(BUILD_WEB) -DCMAKE_BUILD_TYPE=MinSizeRel -DTP_TESTS=OFF -DTP_BENCH=OFF \
	    -DTP_WEB_SCREENSHOTS=$(abspath $(BUILD))/screens $(CMAKE_ARGS) >/dev/null; fi
	@cmake --build $(BUILD_WEB) --target twinpath_web -j$(JOBS)
	@node web/serve.mjs $(BUILD_WEB)/site --host $(HOST) --port $(PORT)

clean:
	rm -rf $(BUILD) $(BUILD_SAN) $(BUILD_WEB)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i
