#!/bin/sh
# Runs every fuzz target of a fuzz build: its kept regression inputs first, then the fuzzer from
# the seed corpus, with the libFuzzer options given (e.g. -max_total_time=5 or -runs=10000000).
# New inputs go into the build's own corpus folder, never into the sources.
set -eu
build=$1
shift
src="$(dirname "$0")/../fuzz"
for binary in "$build"/bin/fuzz_*; do
    target=${binary##*/fuzz_}
    echo "fuzz: $target"
    if [ -d "$src/regressions/$target" ] && [ -n "$(ls "$src/regressions/$target")" ]; then
        "$binary" "$src/regressions/$target"/*
    fi
    mkdir -p "$build/corpus/$target"
    "$binary" -max_len=4096 -print_final_stats=1 "$@" "$build/corpus/$target" "$src/corpus/$target"
done
