# Two commands do everything on a fresh machine:
#   make demo   the Java class library against the embedded Zephra world
#   make test   the whole suite, under -Xcheck:jni
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all setup configure build demo test test-sanitize bench clean

all: build

setup:
	@./scripts/setup.sh

configure: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo > $(BUILD).configure.log || (cat $(BUILD).configure.log; exit 1)

build: configure
	@cmake --build $(BUILD) -j$(JOBS)

demo: configure
	@cmake --build $(BUILD) -j$(JOBS) --target demo-jars
	@java -jar $(BUILD)/jar/jkrp-demo.jar $(ARGS)

test: build
	@cd $(BUILD) && ctest -j$(JOBS) --output-on-failure --no-tests=error

# The suite again with AddressSanitizer and UBSan over the bridge, the simulator and the tests.
test-sanitize: setup
	@cmake -S . -B $(BUILD)-sanitize -DJKRP_SANITIZE=ON > $(BUILD)-sanitize.configure.log || (cat $(BUILD)-sanitize.configure.log; exit 1)
	@cmake --build $(BUILD)-sanitize -j$(JOBS)
	@cd $(BUILD)-sanitize && ctest -j$(JOBS) --output-on-failure --no-tests=error

bench: build
	@$(BUILD)/bin/jkrp-bench
	@$(BUILD)/bin/jkrp-values-bench

clean:
	rm -rf $(BUILD) $(BUILD)-sanitize $(BUILD)*.configure.log
