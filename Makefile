# The two commands of the README: `make run` and `make test`.
JOBS ?= $(shell nproc)
BUILD ?= build
ASAN_BUILD ?= build-asan
FUZZ_SECONDS ?= 5
# Labels whose tests also run in the optimised build, repeated: some faults
# (use after free inside Qt, races with queued events, float rounding the
# optimiser skips) show only there.
OPTIMISED_LABELS ?= core ui app editors
OPTIMISED_REPEAT ?= 3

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
# headers are precompiled once for all targets.
build-asan: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DSOLVANE_SANITIZE=ON -DSOLVANE_FUZZ=ON -DSOLVANE_PCH=ON \
	  -DSOLVANE_FUZZ_SECONDS=$(FUZZ_SECONDS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# Every test binary but the fuzz targets under the sanitizers.
test-sanitized: build-asan
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) -LE fuzz

# Every fuzz target, from its seeds, for FUZZ_SECONDS each.
fuzz: build-asan
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS) -L fuzz

# The UI-facing tests in the optimised build (the same build folder as
# make run, with the tests switched on): only their binaries are built.
test-optimised: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSOLVANE_TESTS=ON \
	  -DSOLVANE_PCH=ON
	cmake --build $(BUILD) -j $(JOBS) --target $(OPTIMISED_TARGETS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) -L '$(OPTIMISED_REGEX)' \
	  --repeat until-fail:$(OPTIMISED_REPEAT)

test: test-sanitized
	$(MAKE) test-optimised
	$(MAKE) fuzz

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-fuzz
