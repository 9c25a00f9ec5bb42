# Developer commands. Each installs what it is missing first: `make run` only what the game
# needs (scripts/install-deps game), the others the test tools too.
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
WEB_BUILD ?= build-web
PACKAGE_BUILD ?= build-package
RELEASE_BUILD ?= build-release
CMAKE_FLAGS ?=
# The project's own sources, for clang-format and clang-tidy.
SOURCE_DIRS := app src engine tools tests bench

.PHONY: web web-run deps-web test-web
.PHONY: deps deps-game deps-test build run test test-fast test-asan test-release bench clean package \
        format format-check lint

deps:
	@bash scripts/install-deps
deps-game:
	@bash scripts/install-deps game
deps-test:
	@bash scripts/install-deps test
deps-web:
	@bash scripts/install-deps web

# The game for the browser, as static files in $(WEB_BUILD)/ (docs/web.md). The native
# build's generators paint and synthesise the assets first; the wasm libraries are built
# once into the user's cache (scripts/build-web-deps).
web: deps-web
	$(call configure,)
	cmake --build $(BUILD) -j $(JOBS) --target build_assets generated_assets app_icons picture_icon
	@deps=$$(scripts/web-env scripts/build-web-deps) && \
	scripts/web-env emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	    -DPT_WEB_DEPS="$$deps" -DPT_NATIVE_BUILD=$(CURDIR)/$(BUILD) $(CMAKE_FLAGS) >/dev/null
	scripts/web-env cmake --build $(WEB_BUILD) -j $(JOBS)

# Serves $(WEB_BUILD)/ on 127.0.0.1 (PORT, default 8080) and prints the address.
PORT ?= 8080
web-run: web
	python3 scripts/serve-web $(WEB_BUILD) --port $(PORT)

# The web build in headless Chromium (web/tests, docs/web.md): every end-to-end script in
# the page, touch solves, settings across a reload, the offline reload. One test file at a
# time: each drives a browser of its own, and the touch tests keep to the page's pace.
test-web: web
	BUILD_WEB=$(CURDIR)/$(WEB_BUILD) SOURCE_DIR=$(CURDIR) node --test --test-concurrency=1 web/tests/

# $(call configure,OPTIONS): configures $(BUILD) with the named CMake options (PT_TESTS,
# PT_BENCH) switched on, only when needed: when it has no cache yet (the options not named
# start off, so `make run` on a fresh clone configures the game alone), when one of them is
# off, or when CMAKE_FLAGS asks for something. Otherwise ninja re-runs CMake by itself
# whenever a CMakeLists changes, and a rebuild starts at once.
define configure
	@fresh=; [ -f $(BUILD)/CMakeCache.txt ] || fresh="-DPT_TESTS=OFF -DPT_BENCH=OFF"; \
	need=; for o in $(1); do \
	    grep -qx "$$o:BOOL=ON" $(BUILD)/CMakeCache.txt 2>/dev/null || need="$$need -D$$o=ON"; \
	done; \
	if [ -n "$$fresh$$need" ] || [ -n "$(strip $(CMAKE_FLAGS))" ]; then \
	    set -x; cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $$fresh $$need \
	        $(CMAKE_FLAGS); \
	fi
endef

# Everything: the game, the tests and the benchmarks.
build: deps
	$(call configure,PT_TESTS PT_BENCH)
	cmake --build $(BUILD) -j $(JOBS)

# The game alone: the executable, its assets and the generators that paint and synthesise
# them (the build tree's tests and benchmarks, if any, are left as they are).
run: deps-game
	$(call configure,)
	cmake --build $(BUILD) -j $(JOBS) --target picture-tiles
	./$(BUILD)/app/picture-tiles $(ARGS)

test-fast: deps-test
	$(call configure,PT_TESTS)
	cmake --build $(BUILD) -j $(JOBS)
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-asan: deps-test
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPT_SANITIZE=ON -DPT_TESTS=ON \
	      -DPT_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS)

# The whole tree (the game, the tests and the benchmarks) as a release build, built only:
# GCC warns at -O3 of things it does not see at -O2, and every build type builds with -Werror.
test-release: deps-test
	cmake -S . -B $(RELEASE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DPT_TESTS=ON \
	      -DPT_BENCH=ON $(CMAKE_FLAGS)
	cmake --build $(RELEASE_BUILD) -j $(JOBS)

# Every test, once in an optimised build and once under AddressSanitizer + UBSan, every
# fuzzer for a minute (mk/reliability.mk), the release build of the whole tree, and the
# web build with its browser tests.
test: test-fast test-asan test-fuzz test-release test-web

# Every benchmark of bench/, then one table of the results with the ratio of each
# benchmark to its baseline (pairs in cmake/bench_baselines.txt). bench_startup_baseline
# and bench_idle_baseline are no Google Benchmarks: bench_startup.sh (start-up to the first
# presented frame, 20 interleaved rounds) and bench_idle.sh (CPU and wake-ups of an
# untouched window over 10 s) time them and the game from outside, in windows (under
# xvfb-run when there is no DISPLAY).
bench: deps-test
	$(call configure,PT_BENCH)
	cmake --build $(BUILD) -j $(JOBS)
	@rm -rf $(BUILD)/bench-results && mkdir -p $(BUILD)/bench-results
	@for b in $(BUILD)/bench/bench_*; do \
	    [ -x "$$b" ] || continue; \
	    case "$$(basename "$$b")" in bench_startup_baseline|bench_idle_baseline) continue;; esac; \
	    "$$b" --benchmark_out=$(BUILD)/bench-results/$$(basename "$$b").json \
	          --benchmark_out_format=json || exit 1; \
	done
	@cmake -DBUILD=$(BUILD) -DSOURCE=$(CURDIR) -DOUT=$(BUILD)/bench-results/bench_startup.json \
	       -P cmake/BenchStartup.cmake
	@cmake -DBUILD=$(BUILD) -DSOURCE=$(CURDIR) -DOUT=$(BUILD)/bench-results/bench_idle.json \
	       -P cmake/BenchIdle.cmake
	@echo
	@cmake -DRESULTS=$(BUILD)/bench-results -DPAIRS=cmake/bench_baselines.txt -P cmake/BenchTable.cmake

# The Debian package, from a release build of its own installed under /usr:
# $(PACKAGE_BUILD)/picture-tiles_VERSION_ARCH.deb. It gets the hardening every Debian
# package gets from dpkg-buildflags (stack protector, checked libc calls, relocations
# read-only and bound at start-up); the build type keeps its own -O3, and CPack strips.
HARDENING = DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CXXFLAGS_MAINT_STRIP="-g -O2"
PACKAGE_CXXFLAGS = $(shell $(HARDENING) dpkg-buildflags --get CPPFLAGS) \
                   $(shell $(HARDENING) dpkg-buildflags --get CXXFLAGS)
PACKAGE_LDFLAGS = $(shell $(HARDENING) dpkg-buildflags --get LDFLAGS)
package: deps
	cmake -S . -B $(PACKAGE_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	      -DCMAKE_INSTALL_PREFIX=/usr -DPT_TESTS=OFF -DPT_BENCH=OFF \
	      -DCMAKE_CXX_FLAGS="$(PACKAGE_CXXFLAGS)" -DCMAKE_EXE_LINKER_FLAGS="$(PACKAGE_LDFLAGS)" \
	      $(CMAKE_FLAGS)
	cmake --build $(PACKAGE_BUILD) -j $(JOBS) --target picture-tiles asset_indexes app_icons install_files
	cd $(PACKAGE_BUILD) && cpack -G DEB
	@ls $(PACKAGE_BUILD)/picture-tiles_*.deb

# clang-format (.clang-format) over every C++ file of the project, in place;
# format-check only reports the files that differ.
format:
	find $(SOURCE_DIRS) \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 -r clang-format -i

format-check:
	find $(SOURCE_DIRS) \( -name '*.cpp' -o -name '*.h' \) -print0 | \
	    xargs -0 -r clang-format --dry-run -Werror

# clang-tidy (.clang-tidy) over every C++ file of the project that the build compiles;
# any finding fails. The path-sensitive analyzer runs over the shipped code and the tools
# only (see .clang-tidy). LINT_FILES="a.cpp b.cpp" lints just those files.
LINT_FILES ?=
define lint_files
find $(1) -name '*.cpp' | LC_ALL=C sort | while read -r f; do \
    grep -qF "\"file\": \"$(CURDIR)/$$f\"" $(BUILD)/compile_commands.json && echo "$$f"; \
done
endef
lint: deps
	$(call configure,PT_TESTS PT_BENCH)
ifeq ($(strip $(LINT_FILES)),)
	@$(call lint_files,app src engine tools) | xargs -r -P $(JOBS) -n 1 clang-tidy -p $(BUILD) --quiet
	@$(call lint_files,tests bench) | \
	    xargs -r -P $(JOBS) -n 1 clang-tidy -p $(BUILD) --quiet --checks='-clang-analyzer-*'
else
	@clang-tidy -p $(BUILD) --quiet $(LINT_FILES)
endif
	@echo "lint: no findings"

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(RELEASE_BUILD) $(PACKAGE_BUILD) $(WEB_BUILD) $(FUZZ_BUILD)

include mk/reliability.mk
