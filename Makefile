# make run: build (Release) and start the engine.  make test: build with sanitizers, run every test.
# make bench: build (Release) and run the benchmarks.
PREFIX ?= /usr/local
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build run test bench e2e install fuzz clean format format-check

all: build

build:
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
	cmake --build build -j $(JOBS)

run: build
	./build/falconte

test:
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFALCONTE_SANITIZE=ON
	cmake --build build-asan -j $(JOBS)
	ctest --test-dir build-asan --output-on-failure -j $(JOBS)

bench: build
	@for script in tools/bench/*.sh; do echo "== $$script"; sh "$$script" build || exit 1; done

# Falconte against Fairy-Max in the real xboard GUI, headless; installs what it needs.
e2e: build
	sh tools/e2e/run.sh

# Installs under $(PREFIX) (DESTDIR is honoured): the program with its settings and book in
# lib/falconte, a link in bin, the manual page in share/man/man6.
install: build
	DESTDIR="$(DESTDIR)" cmake --install build --prefix "$(PREFIX)"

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

# Every C++ source of the project through clang-format with the repository's .clang-format.
SOURCES = git ls-files '*.cpp' '*.h'
format:
	$(SOURCES) | xargs clang-format -i

format-check:
	$(SOURCES) | xargs clang-format --dry-run --Werror

clean:
	rm -rf build build-asan build-fuzz
