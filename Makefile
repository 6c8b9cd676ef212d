# make run: build the programs (Release) and start the engine.  make test: build the programs and
# the tests with sanitizers, run every test (needs GoogleTest), then the threaded search tests
# under the thread sanitizer.
# make bench: build the programs (Release) and run the benchmarks.
PREFIX ?= /usr/local
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build run test bench e2e e2e-uci-client install deb package-test fuzz clean format format-check
.PHONY: match match-test time-to-depth gauntlet
.PHONY: windows windows-dist windows-test
.PHONY: web web-serve web-test web-dist

all: build

build:
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DFALCONTE_TESTS=OFF
	cmake --build build -j $(JOBS)

run: build
	./build/falconte

test:
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFALCONTE_SANITIZE=ON -DFALCONTE_TESTS=ON
	cmake --build build-asan -j $(JOBS)
	ctest --test-dir build-asan --output-on-failure -j $(JOBS)
	cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFALCONTE_THREAD_SANITIZE=ON -DFALCONTE_TESTS=ON
	cmake --build build-tsan -j $(JOBS) --target falconteThreadTests
	TSAN_OPTIONS=halt_on_error=1 ctest --test-dir build-tsan --output-on-failure -j $(JOBS)

bench: build
	@for script in tools/bench/*.sh; do echo "== $$script"; sh "$$script" build || exit 1; done

# Falconte against Fairy-Max in the real xboard GUI, headless; installs what it needs.
e2e: build
	sh tools/e2e/run.sh

# Falconte driven by node-uci, a UCI client library from the npm registry, with chess.js as the
# referee: a MultiPV analysis and a game at 1 s + 0.1 s (installs Node.js and both when missing).
e2e-uci-client: build
	sh tools/e2e/uciClient.sh build

# The engine in WebAssembly and its page in build-web/ (Debian's emscripten, npm), compiled on
# JOBS cores when JOBS is given (one otherwise); web-serve serves it on http://HOST:PORT/ (or the
# next free port), 127.0.0.1:8080 unless given (HOST=0.0.0.0 for the other devices of the network);
# web-test runs it under Node.js and in headless Chromium; web-dist packs what a static host needs
# into build-web/falconte-web.tar.gz.
HOST ?= 127.0.0.1
PORT ?= 8080
web:
	$(if $(filter command line environment,$(origin JOBS)),JOBS=$(JOBS) )sh web/build.sh build-web

web-serve: web
	node build-web/serve.js build-web $(PORT) $(HOST)

web-test: web
	sh web/test/run.sh build-web

web-dist: web
	sh web/dist.sh build-web

# The match tools' own tests under Node.js: the Elo formulas and the rating fit, the openings, the
# referee and the UCI and xboard drivers against scripted engines, the gauntlet's opponents and
# table (installs Node.js and chess.js into build/match-node when missing; needs no engine built).
match-test:
	sh tools/match/needNode.sh build
	NODE_PATH="$(CURDIR)/build/match-node/node_modules" node --test tools/match/

# What a multi-threaded search gains, measured by hand (both take long, so CI runs neither).
# make match: GAMES games at TC (base+increment in seconds) between the configurations FIRST and
# SECOND (setoption NAME=VALUE pairs) of the release build, two games per opening, the PGN in
# build/match/games.pgn; installs Node.js and chess.js (the referee) when missing.
# make time-to-depth: "go depth DEPTH" over UCI on the bench positions for each count in THREADS.
GAMES ?= 100
TC ?= 10+0.1
FIRST ?= Threads=2
SECOND ?= Threads=1
DEPTH ?= 9
THREADS ?= 1 2
match: build
	sh tools/match/match.sh build $(GAMES) $(TC) $(foreach option,$(FIRST),--first $(option)) \
	  $(foreach option,$(SECOND),--second $(option))

time-to-depth: build
	sh tools/match/timeToDepth.sh build $(DEPTH) "$(THREADS)"

# make gauntlet: the release build, with the setoption NAME=VALUE pairs of FALCONTE, against each
# of OPPONENTS in turn (NAME[:OPTION=VALUE,...][@RATING]; tools/match/opponents.js has the names),
# GAMES games each (20 unless GAMES is given) at TC, HASH megabytes of hash for every engine,
# openings drawn by SEED; one table at the end, Falconte's rating fitted to the opponents that
# carry one (Stockfish's are its own calibration of UCI_Elo), the PGN in build/gauntlet/games.pgn.
# Installs Node.js, chess.js and the opponents' Debian packages when missing. Glaurung plays when
# named, but is not in the default: it runs its clock down to a fraction of a second and then
# thinks longer than it has left, losing on time in most games at 5+0.05 and at 10+0.1. Sjeng
# learns from its games into ~/.sjeng, so it drifts a little over a long gauntlet.
OPPONENTS ?= stockfish:UCI_LimitStrength=true,UCI_Elo=1700@1700 \
  stockfish:UCI_LimitStrength=true,UCI_Elo=1850@1850 \
  stockfish:UCI_LimitStrength=true,UCI_Elo=2000@2000 \
  fairymax phalanx gnuchess hoichess sjeng toga2
FALCONTE ?=
HASH ?= 32
SEED ?= 1
gauntlet: build
	sh tools/match/gauntlet.sh build \
	  $(if $(filter command line environment,$(origin GAMES)),$(GAMES),20) $(TC) \
	  --hash $(HASH) --seed $(SEED) $(foreach option,$(FALCONTE),--falconte $(option)) $(OPPONENTS)

# Installs under $(PREFIX) (DESTDIR is honoured): the program with its settings and book in
# lib/falconte, a link in bin, the manual page in share/man/man6, the licences in
# share/doc/falconte, and xboard's plugin file and logo in share/games/plugins.
install: build
	DESTDIR="$(DESTDIR)" cmake --install build --prefix "$(PREFIX)"

# The Debian package build-deb/falconte_<version>_amd64.deb, made by CPack from a build laid out
# as Debian lays out games (/usr/games/falconte, the settings in /etc/falconte); dpkg-dev's
# dpkg-shlibdeps (installed when missing) finds the libraries it depends on.
deb:
	sh tools/windows/need.sh dpkg-dev
	cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=Release -DFALCONTE_TESTS=OFF \
	  -DCMAKE_INSTALL_PREFIX=/usr -DFALCONTE_DEBIAN_LAYOUT=ON
	cmake --build build-deb -j $(JOBS)
	cd build-deb && cpack

# The package as a user meets it: lintian, dpkg -i, the command and its manual page, xboard adding
# it to its engines by itself and playing a game with it, dpkg -r (as root; installs what it needs).
package-test: deb
	sh tools/e2e/package.sh build-deb

# The command interpreter, then the UCI front end, under libFuzzer and sanitizers (needs clang),
# FUZZ_SECONDS each; new inputs go to build-fuzz/corpus and build-fuzz/uciCorpus, the small seed
# corpora in tests/fuzz/corpus and tests/fuzz/uciCorpus are replayed by the tests.
FUZZ_SECONDS ?= 600
fuzz:
	cmake -S tests/fuzz -B build-fuzz -DCMAKE_CXX_COMPILER=clang++
	cmake --build build-fuzz -j $(JOBS)
	mkdir -p build-fuzz/corpus build-fuzz/uciCorpus
	cd build-fuzz && nice -n 10 ./falconteFuzz -max_total_time=$(FUZZ_SECONDS) -timeout=10 \
	  -dict=../tests/fuzz/commands.dict corpus ../tests/fuzz/corpus
	cd build-fuzz && nice -n 10 ./falconteUciFuzz -max_total_time=$(FUZZ_SECONDS) -timeout=10 \
	  -dict=../tests/fuzz/uci.dict uciCorpus ../tests/fuzz/uciCorpus

# Windows, cross-built with Debian's mingw-w64 (installed when missing): build-windows/Falconte,
# the folder a Windows user unzips (the stripped falconte.exe, Start.obk, Falconte.cfg, README.txt
# and LICENSE.txt), and the probe in build-windows/tools. make windows-dist zips the folder as
# build-windows/Falconte-<version>-windows.zip; make windows-test runs the Windows tests and the
# bench under Wine (installed when missing).
WINDOWS_BUILD = build-windows
windows:
	sh tools/windows/need.sh g++-mingw-w64-x86-64 cmake
	cmake -S . -B $(WINDOWS_BUILD) -DCMAKE_BUILD_TYPE=Release --no-warn-unused-cli \
	  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
	cmake --build $(WINDOWS_BUILD) -j $(JOBS) --target windowsFolder falconte-probe

windows-dist: windows
	cmake --build $(WINDOWS_BUILD) --target windowsZip

windows-test: windows
	sh tools/windows/test.sh build $(WINDOWS_BUILD) $(JOBS)

# Every C++ source of the project through clang-format with the repository's .clang-format.
SOURCES = git ls-files '*.cpp' '*.h'
format:
	$(SOURCES) | xargs clang-format -i

format-check:
	$(SOURCES) | xargs clang-format --dry-run --Werror

# Every build folder, whichever target made it (build, build-asan, build-tsan, build-deb,
# build-fuzz, build-windows, build-web, ...): all of them, and nothing else, are named build or
# build-<something>, as .gitignore has them.
clean:
	rm -rf build build-*/ $(WINDOWS_BUILD)
