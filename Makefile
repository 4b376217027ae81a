# Korvane: set-up, build and test from a fresh clone.
#   make run    install what is missing, build, run korvane on a bundled example
#   make test   install what is missing, build (normal and sanitizer), run every test
#   make bench  build, run the benchmarks (bench/run.py; BENCH_ARGS passes options to it)
#   make difftest N=10000 [SEED=1] [ROUTE=reachable|superset]
#               compare korvane with the reference checker on N generated files
#               (ROUTE: with the checks held to that way to their verdict)
#   make fuzz SECONDS=600 [FUZZ_JOBS=8]
#               fuzz the front end (FUZZ_JOBS worker processes)
#   make memcheck
#               run the command-line cases with the program under valgrind's memcheck

MAKEFLAGS += --no-print-directory
JOBS     ?= $(shell nproc 2>/dev/null || echo 2)
BUILD    ?= build
ASAN     ?= build-asan
EXAMPLE  ?= examples/lac-operon.rs
N        ?= 1000
SEED     ?= 1
ROUTE    ?=
FUZZ     ?= build-fuzz
SECONDS  ?= 60
FUZZ_JOBS ?= 1
MEMCHECK ?= build-memcheck

.PHONY: all deps build asan run test test-normal test-asan bench difftest fuzz memcheck clean

all: build

deps:
	@./scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

asan: deps
	@cmake -S . -B $(ASAN) -DCMAKE_BUILD_TYPE=Debug -DKORVANE_SANITIZE=ON >/dev/null
	@cmake --build $(ASAN) -j $(JOBS)

run: build
	./$(BUILD)/korvane -P -s -c $(EXAMPLE)

test-normal: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan: asan
	cd $(ASAN) && ctest --output-on-failure -j $(JOBS)

test: test-normal test-asan

bench: build
	python3 bench/run.py --korvane $(BUILD)/korvane $(BENCH_ARGS)

difftest: build
	./$(BUILD)/difftest --korvane ./$(BUILD)/$(if $(ROUTE),route_driver --route $(ROUTE),korvane) \
		--cases $(N) --seed $(SEED) --jobs $(JOBS) --out $(BUILD)/difftest-failures

fuzz:
	@sh tests/fuzz/fuzz.sh $(FUZZ) $(SECONDS) $(FUZZ_JOBS)

memcheck: deps
	@./scripts/install-deps.sh valgrind
	@cmake -S . -B $(MEMCHECK) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(MEMCHECK) -j $(JOBS) --target korvane cli_runner korvane_unit
	@sh tests/memcheck/memcheck.sh $(MEMCHECK)

clean:
	rm -rf $(BUILD) $(ASAN) $(FUZZ) $(MEMCHECK)
