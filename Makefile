# The two commands of the README: `make run` and `make test`.
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
OPT_BUILD ?= build-opt
FUZZ_SECONDS ?= 5
# Labels whose tests also run in the optimised build, repeated: some faults
# (use after free inside Qt, races with queued events, float rounding the
# optimiser skips) show only there.
OPTIMISED_LABELS ?= core ui app editors
OPTIMISED_REPEAT ?= 3
# The command and gesture sweeps run every command and pane gesture of every
# editor once, and the walks seeded series of them, under the sanitizers;
# what they compare (pane pictures) does not change with the optimiser, and
# repeating them would double the suite's time.
OPTIMISED_SKIP ?= _sweep_qt_tests$$
# The walks run once more in the optimised build, not repeated, with their
# longer seed sets (each test picks its set by the build it is in): a step
# runs several times faster there, so the same minutes search further.
WALK_LABEL ?= walk

empty :=
space := $(empty) $(empty)
OPTIMISED_TARGETS = $(addprefix tests_,$(OPTIMISED_LABELS))
OPTIMISED_REGEX = ^($(subst $(space),|,$(strip $(OPTIMISED_LABELS))))$$

.PHONY: run test deps build build-asan test-sanitized test-optimised fuzz clean

deps:
	@bash scripts/install-deps

# The program and its modules only: the tests and benchmarks are left out,
# so that the first start on a fresh machine builds no more than it needs.
build: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSOLVANE_TESTS=OFF \
	  -DSOLVANE_PCH=ON
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -x $(BUILD)/solvane ]; then \
	  exec $(BUILD)/solvane; \
	else \
	  echo "No program is built yet: solvane does not exist in this tree."; \
	fi

# One clang build with AddressSanitizer and UndefinedBehaviorSanitizer serves
# both the whole suite and the fuzz targets (the libraries these link carry
# the fuzzer's coverage instrumentation); the standard, Qt and test framework
# headers are precompiled once for all targets. Line tables are all the
# debug information the sanitizers' reports need.
build-asan: deps
	@# A folder configured by an earlier GCC sanitizer build is started afresh.
	@if [ -f $(ASAN_BUILD)/CMakeCache.txt ] && \
	    ! grep -q '^CMAKE_CXX_COMPILER:.*clang++' $(ASAN_BUILD)/CMakeCache.txt; then \
	  rm -rf $(ASAN_BUILD); \
	fi
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_C_FLAGS_DEBUG=-gline-tables-only -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only \
	  -DSOLVANE_SANITIZE=ON -DSOLVANE_FUZZ=ON -DSOLVANE_PCH=ON \
	  -DSOLVANE_FUZZ_SECONDS=$(FUZZ_SECONDS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# Every test binary but the fuzz targets under the sanitizers.
test-sanitized: build-asan
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) -LE fuzz

# Every fuzz target, from its seeds, for FUZZ_SECONDS each.
fuzz: build-asan
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) -L fuzz

# The UI-facing tests in an optimised build of their own: the optimisation
# of make run's build without its debug information, linked with lld, and
# only the binaries of those labels and the walks.
test-optimised: deps
	cmake -S . -B $(OPT_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_C_FLAGS_RELEASE='-O2 -DNDEBUG' -DCMAKE_CXX_FLAGS_RELEASE='-O2 -DNDEBUG' \
	  -DSOLVANE_TESTS=ON -DSOLVANE_PCH=ON -DSOLVANE_LLD=ON
	cmake --build $(OPT_BUILD) -j $(JOBS) --target $(OPTIMISED_TARGETS) tests_$(WALK_LABEL)
	cd $(OPT_BUILD) && ctest --output-on-failure -j $(JOBS) -L '$(OPTIMISED_REGEX)' \
	  -E '$(OPTIMISED_SKIP)' --repeat until-fail:$(OPTIMISED_REPEAT)
	cd $(OPT_BUILD) && ctest --output-on-failure -j $(JOBS) -L '^$(WALK_LABEL)$$'

test: test-sanitized
	$(MAKE) test-optimised
	$(MAKE) fuzz

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(OPT_BUILD) build-fuzz
