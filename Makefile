# make run: build (Release) and start the engine.  make test: build with sanitizers, run every test.
# make bench: build (Release) and run the benchmarks.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build run test bench clean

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

clean:
	rm -rf build build-asan
