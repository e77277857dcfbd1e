# The two commands of the README: `make demo` and `make test`. Each installs what is missing,
# configures and builds, then runs.
BUILD ?= build
SANITIZE ?= OFF
GUI ?= AUTO
CMAKE_FLAGS ?=
TEST_JOBS ?= $(shell nproc)

ifneq ($(GUI),AUTO)
CMAKE_FLAGS += -DKT_GUI=$(GUI)
endif

.PHONY: all deps configure build test demo bench package clean

all: build

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DKT_WERROR=ON -DKT_SANITIZE=$(SANITIZE) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD)

# The tests run side by side, one per core: none shares a file, a folder or a port with another.
test: build
	@cd $(BUILD) && ctest -j$(TEST_JOBS) --output-on-failure

demo: build
	@bash scripts/demo.sh $(BUILD)/bin

bench: build
	@bash bench/run.sh $(BUILD)

package: build
	@bash scripts/package.sh $(BUILD)

clean:
	@rm -rf $(BUILD)
