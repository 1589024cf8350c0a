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

.PHONY: setup configure build play test demo bench clean

setup:
	@bash scripts/setup.sh

$(BUILD)/build.ninja:
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

configure: setup $(BUILD)/build.ninja

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	./$(BUILD)/splashbrawl

test: build
	cd $(BUILD) && ctest --no-tests=error --output-on-failure -j $(JOBS)

demo: build
	./$(BUILD)/splashbrawl --headless --autoplay --seed 1 --seconds 90 --profile-dir $(BUILD)/demo-profile --trace $(BUILD)/demo-trace.jsonl
	@bash scripts/trace_summary.sh $(BUILD)/demo-trace.jsonl

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf build build-san
