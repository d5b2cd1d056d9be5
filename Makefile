# Roomquest: the commands a developer needs. `make run` and `make test` are all a new
# user has to know; both install what is missing first.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
BUILD := build
ASAN_BUILD := build-asan
ROOMQUEST := $(BUILD)/app/roomquest

.PHONY: deps configure build run play screenshots test test-fast test-asan bench fuzz format check clean web web-serve test-web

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

# The normal build, the sanitizer build, then the browser build's tests (which install
# emscripten and chromium and build the browser's libraries once, see `make web`).
test: test-fast test-asan test-web

bench: build
	cmake --build $(BUILD) --target benchmarks -j $(JOBS)
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && echo "== $$b" && "$$b" || exit 1; done

# The fuzz targets of fuzz/ (clang's libFuzzer, ASan and UBSan, in build-fuzz/), each
# run for FUZZ_SECONDS; fails on a finding. Not part of `make test`.
FUZZ_SECONDS ?= 60
fuzz:
	FUZZ_SECONDS=$(FUZZ_SECONDS) JOBS=$(JOBS) scripts/fuzz

# The browser build (emscripten) in build-web/: `roomquest` for node and the site, an
# installable offline web app, in build-web/site/. Its libraries are built from Debian's
# sources once, into a cache outside the clone (scripts/web-deps).
WEB_BUILD := build-web
WEB_PORT ?= 8080
export NODE_PATH := /usr/share/nodejs
# A build folder configured over another cache of libraries (older build flags or
# package versions) is configured again.
web:
	@scripts/install-deps --web
	@prefix="$$(scripts/web-deps --prefix)"; \
	if [ ! -f $(WEB_BUILD)/build.ninja ] || \
	  ! grep -qxF "ROOMQUEST_WEB_PREFIX:UNINITIALIZED=$$prefix" $(WEB_BUILD)/CMakeCache.txt; then \
	  emcmake cmake -S . -B $(WEB_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release \
	    -DROOMQUEST_WEB_PREFIX="$$prefix" \
	    "-DCMAKE_CROSSCOMPILING_EMULATOR=$$(command -v node);--no-experimental-fetch" >/dev/null; \
	fi
	cmake --build $(WEB_BUILD) -j $(JOBS)

# Serves the site on this machine only, for a desktop browser.
web-serve: web
	@echo "Roomquest: http://127.0.0.1:$(WEB_PORT)/"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB_BUILD)/site

# The browser build's tests: every demo script under node against the native run, and
# the site in headless Chromium (tests/web/). Part of `make test`.
test-web: build web
	JOBS=$(JOBS) tests/web/run

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-fuzz $(WEB_BUILD)
