#!/bin/sh
# Runs every fuzz target of a fuzz build: its kept regression inputs first, then the fuzzer from
# the seed corpus (with fuzz/TARGET.dict when the target has a dictionary), with the libFuzzer
# options given (e.g. -max_total_time=5 or -runs=10000000).
# New inputs go into the build's own corpus folder, never into the sources. The fuzzer leaves
# SIGSEGV and SIGBUS to the Java VM that some targets host.
set -eu
build=$1
shift
src="$(dirname "$0")/../fuzz"
for binary in "$build"/bin/fuzz_*; do
    target=${binary##*/fuzz_}
    echo "fuzz: $target"
    if [ -d "$src/regressions/$target" ] && [ -n "$(ls "$src/regressions/$target")" ]; then
        "$binary" -handle_segv=0 -handle_bus=0 -timeout=10 "$src/regressions/$target"/*
    fi
    mkdir -p "$build/corpus/$target"
    dict=
    if [ -f "$src/$target.dict" ]; then dict="-dict=$src/$target.dict"; fi
    "$binary" -handle_segv=0 -handle_bus=0 -timeout=10 -max_len=4096 -print_final_stats=1 $dict "$@" "$build/corpus/$target" "$src/corpus/$target"
done
