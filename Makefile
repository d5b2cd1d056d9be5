# Roomquest: the commands a developer needs. `make run` and `make test` are all a new
# user has to know; both install what is missing first.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD := build
ASAN_BUILD := build-asan
ROOMQUEST := $(BUILD)/app/roomquest

.PHONY: deps configure build run play screenshots test test-fast test-asan bench fuzz format check clean

deps:
	@scripts/install-deps

$(BUILD)/build.ninja: | deps
	cmake --preset default >/dev/null

configure: $(BUILD)/build.ninja

build: deps configure
	cmake --build $(BUILD) -j $(JOBS)

# Plays the demo experience headlessly with its bundled script.
run: build
	$(ROOMQUEST) run content/demo --script content/demo/scripts/playthrough.json

# Opens the demo in a desktop window. The app runs only offline; the window takes the
# device as offline so that a connected desktop still plays (drop the option to see
# the connectivity notice).
play: build
	$(ROOMQUEST) play content/demo --network offline

# One picture per step of the demo's play-through, from the player under Xvfb.
screenshots: build
	scripts/demo-screenshots screenshots

check: build
	$(ROOMQUEST) check content/demo

test-fast: build
	ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure

$(ASAN_BUILD)/build.ninja: | deps
	cmake --preset asan >/dev/null

test-asan: deps $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	ctest --test-dir $(ASAN_BUILD) -j $(JOBS) --output-on-failure

# The normal build, then the sanitizer build.
test: test-fast test-asan

bench: build
	cmake --build $(BUILD) --target benchmarks -j $(JOBS)
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && echo "== $$b" && "$$b" || exit 1; done

# The fuzz targets of fuzz/ (clang's libFuzzer, ASan and UBSan, in build-fuzz/), each
# run for FUZZ_SECONDS; fails on a finding. Not part of `make test`.
FUZZ_SECONDS ?= 60
fuzz:
	FUZZ_SECONDS=$(FUZZ_SECONDS) JOBS=$(JOBS) scripts/fuzz

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-fuzz
