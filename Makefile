# Two commands do everything on a fresh machine:
#   make demo   the Java class library against the embedded Zephra world
#   make test   the whole suite, under -Xcheck:jni
BUILD ?= build
# Parallel jobs: one per core, but no more than the memory available holds at JOB_MEMORY_MB each
# (the largest test unit, tests/arbor/name_capacities_test.cpp, peaks near 0.55 GB to compile, the
# suite's link near 0.27 GB); JOBS= sets it.
JOB_MEMORY_MB ?= 1024
JOBS ?= $(shell n=$$(nproc); m=$$(awk '/^MemAvailable:/ { print int($$2 / 1024 / $(JOB_MEMORY_MB)) }' /proc/meminfo 2>/dev/null); \
	[ -n "$$m" ] && [ "$$m" -lt "$$n" ] && n=$$m; [ "$$n" -ge 1 ] 2>/dev/null || n=1; echo $$n)
MAKEFLAGS += --no-print-directory

.PHONY: all setup configure build demo test test-sanitize test-32 win32 test-wine install example javadoc bench bench-scale bench-start fuzz fuzz-short fuzz-build clean format format-check

all: build

setup:
	@./scripts/setup.sh

configure: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJKRP_WITH_TESTS=ON > $(BUILD).configure.log || (cat $(BUILD).configure.log; exit 1)

build: configure
	@cmake --build $(BUILD) -j$(JOBS)

# The demo needs only the jars: a build folder made for it leaves out the suite and the benchmarks
# (and their packages); one already made for the suite is used as it is.
demo:
	@./scripts/setup.sh demo
	@[ -f $(BUILD)/CMakeCache.txt ] || cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJKRP_WITH_TESTS=OFF \
		> $(BUILD).configure.log || (cat $(BUILD).configure.log; exit 1)
	@cmake --build $(BUILD) -j$(JOBS) --target demo-jars
	@java -jar $(BUILD)/jar/jkrp-demo.jar $(ARGS)

test: build
	@cd $(BUILD) && ctest -j$(JOBS) --output-on-failure --no-tests=error

# The suite again with AddressSanitizer and UBSan over the bridge, the simulator and the tests.
test-sanitize: setup
	@cmake -S . -B $(BUILD)-sanitize -DJKRP_SANITIZE=ON > $(BUILD)-sanitize.configure.log || (cat $(BUILD)-sanitize.configure.log; exit 1)
	@cmake --build $(BUILD)-sanitize -j$(JOBS)
	@cd $(BUILD)-sanitize && ctest -j$(JOBS) --output-on-failure --no-tests=error

# The suite again, built with -m32 and run in a 32-bit JVM (unpacked into $(BUILD)-32/jre), where
# a Java int holds an address and the handle table is the identity.
test-32:
	@./scripts/setup.sh jre32 $(CURDIR)/$(BUILD)-32/jre
	@cmake -S . -B $(BUILD)-32 -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJKRP_JRE=$(CURDIR)/$(BUILD)-32/jre \
		> $(BUILD)-32.configure.log || (cat $(BUILD)-32.configure.log; exit 1)
	@cmake --build $(BUILD)-32 -j$(JOBS)
	@cd $(BUILD)-32 && ctest -j$(JOBS) --output-on-failure --no-tests=error

# jkrp.dll for 32-bit Windows, cross-built into $(BUILD)-win32 with its client import libraries,
# then its export and import tables and its version resource checked; with it the simulated
# client as Windows DLLs, and the test program that test-wine runs.
win32: setup
	@cmake -S . -B $(BUILD)-win32 --toolchain win32/toolchain-i686-w64-mingw32.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		> $(BUILD)-win32.configure.log || (cat $(BUILD)-win32.configure.log; exit 1)
	@cmake --build $(BUILD)-win32 -j$(JOBS)
	@cd $(BUILD)-win32 && ctest -LE wine --output-on-failure --no-tests=error

# The Windows build run under Wine (installed by setup): jkrp.dll through the Windows loader beside
# the simulated client DLLs, the Win32 platform layer on real handles, the core built for Windows.
test-wine: win32
	@./scripts/setup.sh wine
	@cd $(BUILD)-win32 && ctest -L wine --output-on-failure --no-tests=error

# com.tarvex.zephra:jkrp and :jkrp-world, with poms, sources and API reference, into the Maven
# repository M2 (Maven's own by default); jkrp carries the Linux natives and the Windows DLL. It
# builds only what it installs: the bridge, the simulated client and the jars here, jkrp.dll and
# its jar in $(BUILD)-win32; a build folder made for it leaves out the suite, as for the demo.
M2 ?= $(HOME)/.m2/repository
install:
	@./scripts/setup.sh install
	@[ -f $(BUILD)/CMakeCache.txt ] || cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DJKRP_WITH_TESTS=OFF \
		> $(BUILD).configure.log || (cat $(BUILD).configure.log; exit 1)
	@cmake --build $(BUILD) -j$(JOBS) --target jkrp-jar zpsim-world-java
	@cmake -S . -B $(BUILD)-win32 --toolchain win32/toolchain-i686-w64-mingw32.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		> $(BUILD)-win32.configure.log || (cat $(BUILD)-win32.configure.log; exit 1)
	@cmake --build $(BUILD)-win32 -j$(JOBS) --target jkrp-jar
	@./scripts/install-m2.sh $(BUILD) $(BUILD)-win32 $(abspath $(M2))

# The consumer project of examples/ built, tested and packaged by Maven against the installed
# artefacts with this build's version and no network: the settings send every repository to the
# plugins Debian packages (pinned in its pom), so no -o is needed, and -o would refuse even them.
# It runs twice in a row, as a developer runs it, and its world file must still lie in
# target/test-classes afterwards.
EXAMPLE_MVN = mvn -B -q -s examples/debian-repository.xml -Dmaven.repo.local=$(abspath $(M2)) \
	-Djkrp.version=$$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' $(BUILD)/CMakeCache.txt) -f examples/pom.xml
example: install
	@./scripts/setup.sh maven
	@$(EXAMPLE_MVN) package
	@$(EXAMPLE_MVN) package
	@test -f examples/target/test-classes/example/lab.toml || { echo "example: the tests deleted their world file"; exit 1; }

# The API reference of the Java half and of the world's test double, into $(BUILD)/javadoc, with
# every doclint check on and warnings as errors; it needs the generated classes of constants.
JAVADOC_CP = /usr/share/java/junit-jupiter-api.jar:/usr/share/java/apiguardian-api.jar
javadoc: build
	@rm -rf $(BUILD)/javadoc
	@javadoc -quiet -Xdoclint:all -Werror -notimestamp -d $(BUILD)/javadoc -cp $(JAVADOC_CP) -overview java/overview.html \
		-doctitle "jkrp $$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' $(BUILD)/CMakeCache.txt)" \
		$$(find java/src $(BUILD)/java/generated sim/java -name '*.java')

# BENCH_RUNS JVMs of the Java harness (ratios within each run), then the C++ handle benchmarks.
BENCH_RUNS ?= 5
bench: build
	@java -cp $(BUILD)/java/jkrp-classes.jar:$(BUILD)/jar/jkrp-bench.jar -Djava.library.path=$(BUILD)/lib jkrpbench.Bench $(BENCH_RUNS)
	@java -cp $(BUILD)/java/jkrp-classes.jar:$(BUILD)/jar/jkrp-bench.jar -Djava.library.path=$(BUILD)/lib jkrpbench.SimCost
	@$(BUILD)/bin/jkrp-bench
	@$(BUILD)/bin/jkrp-values-bench
	@$(MAKE) --no-print-directory bench-scale
	@$(MAKE) --no-print-directory bench-start

# The embedded world's cost per item at 1k, 10k and 100k items, in one JVM.
bench-scale: build
	@java -cp $(BUILD)/java/jkrp-classes.jar:$(BUILD)/jar/jkrp-world.jar:$(BUILD)/jar/jkrp-scale-bench.jar -Djava.library.path=$(BUILD)/lib jkrpscale.WorldScale

# A JVM's start and one call, loading jkrp from java.library.path and from the jar's filled cache.
START_RUNS ?= 15
bench-start: build
	@java -cp $(BUILD)/jar/jkrp.jar:$(BUILD)/jar/jkrp-bench.jar jkrpbench.StartUp $(BUILD)/jar/jkrp.jar \
		$(BUILD)/jar/jkrp-bench.jar $(BUILD)/lib $(START_RUNS)

# libFuzzer targets (clang, with AddressSanitizer and UBSan): fuzz-short is the CI run of a few
# seconds each; fuzz runs FUZZ_RUNS executions of each target.
FUZZ_RUNS ?= 10000000
fuzz-build:
	@./scripts/setup.sh fuzz
	@CC=clang CXX=clang++ cmake -S . -B $(BUILD)-fuzz -DJKRP_FUZZ=ON -DBUILD_TESTING=OFF > $(BUILD)-fuzz.configure.log || (cat $(BUILD)-fuzz.configure.log; exit 1)
	@cmake --build $(BUILD)-fuzz -j$(JOBS) --target fuzz-targets

fuzz: fuzz-build
	@./scripts/fuzz.sh $(BUILD)-fuzz -runs=$(FUZZ_RUNS)

fuzz-short: fuzz-build
	@./scripts/fuzz.sh $(BUILD)-fuzz -max_total_time=5

clean:
	rm -rf $(BUILD) $(BUILD)-sanitize $(BUILD)-32 $(BUILD)-win32 $(BUILD)-fuzz $(BUILD)*.configure.log

# The C++ sources laid out by .clang-format (Debian's clang-format): rewritten, or only checked.
format: setup
	@./scripts/format.sh
format-check: setup
	@./scripts/format.sh --check
