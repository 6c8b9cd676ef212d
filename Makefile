# make run: build (Release) and start the engine.  make test: build with sanitizers, run every test.
# make bench: build (Release) and run the benchmarks.
PREFIX ?= /usr/local
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build run test bench e2e install clean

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

clean:
	rm -rf build build-asan
