# One-command entry points; see README.md.
JOBS ?= $(shell nproc)
CMAKE_GEN := -G "Unix Makefiles"

.PHONY: setup build run test bench screens clean format check-format fuzz-build fuzz package package-check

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
	@$(MAKE) --no-print-directory fuzz-build
	@cd build-fuzz && ctest --output-on-failure -j $(JOBS)

# libFuzzer targets of the readers of outside input, built with clang. `make test` replays
# the regression corpus and fuzzes each target for a short time; `make fuzz` fuzzes each
# for FUZZ_TIME seconds and keeps the crashes it finds in tests/fuzz/regressions/, which
# every later `make test` replays.
FUZZ_TIME ?= 300
fuzz-build: setup
	@cmake -S . -B build-fuzz $(CMAKE_GEN) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVELO_FUZZ=ON -DTARVELO_GUI=OFF -DTARVELO_TESTS=OFF >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target fuzzers

fuzz: fuzz-build
	@for f in build-fuzz/fuzz/fuzz_*; do \
	  name=$${f##*/fuzz_}; mkdir -p tests/fuzz/regressions/$$name build-fuzz/fuzz-corpus/$$name; \
	  echo "== $$name ($(FUZZ_TIME) s)"; \
	  $$f -max_total_time=$(FUZZ_TIME) -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
	    -artifact_prefix=tests/fuzz/regressions/$$name/ build-fuzz/fuzz-corpus/$$name \
	    $$( [ -d tests/fuzz/seeds/$$name ] && echo tests/fuzz/seeds/$$name ) || exit 1; \
	  rmdir tests/fuzz/regressions/$$name 2>/dev/null || true; \
	done

bench: setup
	@cmake -S . -B build-bench $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DTARVELO_TESTS=OFF -DTARVELO_BENCH=ON >/dev/null
	@cmake --build build-bench -j $(JOBS) --target benchmarks
	@failed=""; for b in build-bench/bench/bench_*; do echo "== $$b"; \
	  out=build-bench/$${b##*/}.out; \
	  { $$b --benchmark_min_time=0.2 2>&1; echo "exit status $$?"; } | tee $$out; \
	  if ! grep -q "^exit status 0$$" $$out || grep -q "ERROR OCCURRED" $$out; then \
	    failed="$$failed $${b##*/}"; fi; done; \
	if [ -n "$$failed" ]; then echo "Benchmark programs that failed or had a case end in an error:$$failed"; exit 1; fi; \
	echo "Every benchmark program ran to the end, and no case ended in an error."

# The Debian package (build-package/tarvelo_VERSION_ARCH.deb): a release build of the two
# programs and the print module with the distribution's hardening flags, configured for the
# package's prefix (the module goes to the distribution's library folder), then CPack.
# `make package-check` runs lintian and the validators on it, installs it, runs both
# programs and removes it again.
package: setup
	@export DEB_BUILD_MAINT_OPTIONS=hardening=+all; \
	cmake -S . -B build-package $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Release -DTARVELO_TESTS=OFF \
	  -DCMAKE_INSTALL_PREFIX=/usr \
	  -DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)" \
	  -DCMAKE_MODULE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)" >/dev/null
	@cmake --build build-package -j $(JOBS)
	@rm -f build-package/tarvelo_*.deb
	@cd build-package && cpack -G DEB >/dev/null && ls tarvelo_*.deb

package-check: package
	@bash scripts/check-package.sh

# Every picture of docs/, drawn by the desktop program's --render (scripts/make-screens.sh).
screens: build
	@bash scripts/make-screens.sh build/bin/tarvelo

format: setup
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

check-format: setup
	@bash scripts/check-format.sh

clean:
	rm -rf build build-test build-tsan build-bench build-fuzz build-package
