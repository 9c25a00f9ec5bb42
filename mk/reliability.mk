# Long runs against bad input and of the game itself (tests/monkey, tests/reliability, fuzz/).
# Included by the Makefile; `make test` runs their CI sizes (the monkey, soak and reliability
# ctests of both builds, and test-fuzz), these targets the full ones:
#
#   make soak        SOAK_SEEDS x SOAK_EVENTS monkey events and SOAK_GAMES games of each
#                    puzzle type in the optimised build, all in parallel; the figures are
#                    printed at the end and kept in $(BUILD)/soak-results/
#   make fuzz        every fuzzer for FUZZ_SECONDS, in parallel; logs, findings and the grown
#                    corpora in $(FUZZ_BUILD)/
#   make test-fuzz   every fuzzer for 60 s from its seed corpus, and its regression inputs
#
# The fuzzers need clang and libFuzzer (packages clang, libclang-rt-14-dev), so they have a
# build tree of their own.
JOBS ?= $(shell nproc)
BUILD ?= build
CMAKE_FLAGS ?=
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 3600
SOAK_SEEDS ?= 1 2 3 4 5
SOAK_EVENTS ?= 1000000
SOAK_GAMES ?= 2000
SOAK_RESULTS = $(BUILD)/soak-results
HEADLESS_ENV = SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software

.PHONY: soak fuzz test-fuzz fuzz-build

# Each run writes its own log; the target fails when any run fails, after all have ended.
soak: build
	@rm -rf $(SOAK_RESULTS) && mkdir -p $(SOAK_RESULTS)
	@echo "soak: $(words $(SOAK_SEEDS)) monkey seeds of $(SOAK_EVENTS) events and" \
	      "$(SOAK_GAMES) games of each puzzle, in parallel; logs in $(SOAK_RESULTS)/"
	@pids=""; \
	for seed in $(SOAK_SEEDS); do \
	    $(HEADLESS_ENV) ./$(BUILD)/tests/monkey/monkey_runner --seed $$seed \
	        --events $(SOAK_EVENTS) --progress-every 100000 \
	        --require-scenes Menu,GameRotateTiles,GameSwapTiles \
	        > $(SOAK_RESULTS)/monkey-$$seed.log 2>&1 & pids="$$pids $$!"; \
	done; \
	for puzzle in rotate swap; do \
	    $(HEADLESS_ENV) ./$(BUILD)/tests/monkey/soak_runner --puzzle $$puzzle \
	        --games $(SOAK_GAMES) --sample-every 100 \
	        > $(SOAK_RESULTS)/soak-$$puzzle.log 2>&1 & pids="$$pids $$!"; \
	done; \
	failed=0; for p in $$pids; do wait $$p || failed=1; done; \
	for f in $(SOAK_RESULTS)/*.log; do \
	    echo "== $$f"; grep -E "survived|FAILED|replay|died|scene loads|soak: [a-z]+: |game [0-9]+:" $$f; \
	done; \
	exit $$failed

fuzz-build: deps
	cmake -S fuzz -B $(FUZZ_BUILD) -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
	      -DPT_FUZZ_SECONDS=$(FUZZ_SECONDS_NOW) $(CMAKE_FLAGS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

# The fuzzers run side by side (one core each), then their regression inputs are replayed.
fuzz: FUZZ_SECONDS_NOW = $(FUZZ_SECONDS)
fuzz: fuzz-build
	ctest --test-dir $(FUZZ_BUILD) -j 10 -V --output-log $(FUZZ_BUILD)/fuzz.log > /dev/null; \
	status=$$?; \
	grep -E "^[0-9]+: (stat::number_of_executed_units|stat::average_exec_per_sec|Done [0-9]+ runs|#[0-9]+.*DONE)" \
	    $(FUZZ_BUILD)/fuzz.log; \
	grep -E "tests passed|tests failed|Failed|\*\*\*" $(FUZZ_BUILD)/fuzz.log; \
	exit $$status

test-fuzz: FUZZ_SECONDS_NOW = 60
test-fuzz: fuzz-build
	ctest --test-dir $(FUZZ_BUILD) --output-on-failure -j 10
