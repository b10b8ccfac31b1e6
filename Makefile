# One-command entry points; see README.md.
JOBS ?= $(shell nproc)
CMAKE_GEN := -G "Unix Makefiles"

.PHONY: setup build run test bench screens clean format check-format

setup:
	@bash scripts/setup.sh

build: setup
	@cmake -S . -B build $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DTARVELO_TESTS=OFF >/dev/null
	@cmake --build build -j $(JOBS)

run: build
	./build/bin/tarvelo

# Test build with AddressSanitizer and UndefinedBehaviorSanitizer, plus a ThreadSanitizer
# build of the emulator link (its worker thread); CTest runs everything.
test: setup
	@cmake -S . -B build-test $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DTARVELO_SANITIZE=address >/dev/null
	@cmake --build build-test -j $(JOBS)
	@cmake -S . -B build-tsan $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DTARVELO_SANITIZE=thread -DTARVELO_GUI=OFF >/dev/null
	@cmake --build build-tsan -j $(JOBS) --target tarvelo_tsan_tests
	@cd build-test && ctest --output-on-failure -j $(JOBS)
	@cd build-tsan && ctest --output-on-failure -j $(JOBS) -L tsan

bench: setup
	@cmake -S . -B build-bench $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DTARVELO_TESTS=OFF -DTARVELO_BENCH=ON >/dev/null
	@cmake --build build-bench -j $(JOBS) --target benchmarks
	@for b in build-bench/bench/bench_*; do echo "== $$b"; $$b --benchmark_min_time=0.2 || exit 1; done

# Every picture of docs/, drawn by the desktop program's --render (scripts/make-screens.sh).
screens: build
	@bash scripts/make-screens.sh build/bin/tarvelo

format: setup
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

check-# Every picture of docs/, drawn by the desktop program's --render (scripts/make-screens.sh).
screens: build
	@bash scripts/make-screens.sh build/bin/tarvelo

format: setup
	@bash scripts/check-format.sh

clean:
	rm -rf build build-test build-tsan build-bench
