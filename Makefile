# Front door of the project. `make play` and `make test` are the two commands a newcomer needs.
BUILD ?= build
JOBS  ?= $(shell nproc)
SAN   ?= 0
ifeq ($(SAN),1)
  BUILD := build-san
  CMAKE_FLAGS += -DSB_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
else
  CMAKE_FLAGS += -DCMAKE_BUILD_TYPE=Release
endif

.PHONY: setup configure build play avatars test demo soak bench fuzz clean web web-serve web-test web-shot web-bench

setup:
	@bash scripts/setup.sh

$(BUILD)/build.ninja:
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

configure: setup $(BUILD)/build.ninja

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	./$(BUILD)/splashbrawl

# The game with the avatar model service running on 127.0.0.1 (sign-in and downloaded avatars).
avatars: build
	@bash scripts/avatars.sh ./$(BUILD) $(ARGS)

test: build
	cd $(BUILD) && ctest --no-tests=error --output-on-failure -j $(JOBS)

# The demo and the soak start past the tutorial; TUTORIAL=0 plays it first.
TUTORIAL ?= 1
demo: build
	./$(BUILD)/splashbrawl --headless --autoplay --seed 1 --seconds 160 --profile-dir $(BUILD)/demo-profile --pref Tutorial=$(TUTORIAL) --trace $(BUILD)/demo-trace.jsonl
	@bash scripts/trace_summary.sh $(BUILD)/demo-trace.jsonl

# MATCHES whole matches in one process, with memory traced each match (SAN=1 for the sanitizers).
# DRAW=offscreen draws every frame with the offscreen renderer, DRAW=window in a window under
# Xvfb; CORES=4,5 pins the run (taskset); DT=S steps the game by S seconds a frame (in a window
# too, so a drawn run is repeatable).
MATCHES ?= 50
DRAW ?=
CORES ?=
DT ?=
SOAK_OUT = $(BUILD)/soak$(if $(DRAW),-$(DRAW))
# Under the sanitizers the freed-memory quarantine is kept small so the memory figures show growth, not the quarantine filling up.
soak: build
	@ASAN_OPTIONS=$${ASAN_OPTIONS:-quarantine_size_mb=16} SOAK_DRAW=$(DRAW) SOAK_CORES=$(CORES) bash scripts/soak.sh ./$(BUILD)/splashbrawl $(MATCHES) $(SOAK_OUT) --rewarded ready --pref Tutorial=$(TUTORIAL) $(if $(DT),--dt $(DT))

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

# Every fuzz target (the glTF importer, the script parser, the profile store's typed reads) for
# FUZZ_SECONDS each, with libFuzzer (clang; setup installs it). CI runs it for 30 s each.
FUZZ_SECONDS ?= 120
fuzz:
	@bash scripts/setup.sh --fuzz
	@cmake -S fuzz -B build-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	@cmake --build build-fuzz -j $(JOBS)
	@bash scripts/fuzz.sh build-fuzz $(FUZZ_SECONDS)

# The browser build (Emscripten, WebGL2): installs what is missing (scripts/setup_web.sh; the web
# libraries are built from Debian's sources once and cached in build-web/deps), packs the desktop
# build's generated assets, and builds build-web/game/dist. WEB_JOBS caps the jobs (heavy builds).
WEB_JOBS ?= 4
WEB_PORT ?= 8080
WEB_DIST := build-web/game/dist
# Debian's Emscripten finds its JavaScript helpers (acorn) among Debian's node modules.
export NODE_PATH := /usr/share/nodejs$(if $(NODE_PATH),:$(NODE_PATH))
web: build
	@SB_WEB_JOBS=$(WEB_JOBS) bash scripts/setup_web.sh build-web/deps
	@[ -f build-web/game/build.ninja ] || emcmake cmake -S . -B build-web/game -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  -DSB_WEB_DEPS=$(CURDIR)/build-web/deps/prefix -DSB_WEB_ASSETS=$(CURDIR)/$(BUILD)/assets >/dev/null
	@cmake --build build-web/game -j $(WEB_JOBS)
	@echo "web: built $(WEB_DIST); play it with 'make web-serve', then open http://127.0.0.1:$(WEB_PORT)/"

web-serve: web
	@python3 web/serve.py $(WEB_DIST) $(WEB_PORT)

# Headless Chromium: an autoplay match through both rounds to the next match, then the page
# opened again keeps the coins.
web-test: web
	@python3 web/tests/test_web.py $(WEB_DIST)

# The same, writing the phone-size picture of the reopened page to docs/screenshots/.
web-shot: web
	@python3 web/tests/test_web.py $(WEB_DIST) --shot docs/screenshots/web_phone.png

# Frames per second in headless Chromium's software WebGL at phone size, and the download size.
web-bench: web
	@python3 bench/web_bench.py $(WEB_DIST)

clean:
	rm -rf build build-san build-fuzz build-web
