#!/bin/sh
# Lays out the tracked C++ sources by .clang-format with Debian's clang-format.
#   scripts/format.sh           rewrites every file that is not laid out so
#   scripts/format.sh --check   rewrites nothing: lists those files, and exits 1 when there are any
# Folders with a .clang-format of their own (client/: DisableFormat) follow it.
set -eu
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null 2>&1; then
    echo "format: clang-format is missing; run scripts/setup.sh" >&2
    exit 1
fi
files=$(git ls-files '*.cpp' '*.h' 2>/dev/null || find . -path ./build\* -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
case "${1:-}" in
    --check)
        unformatted=""
        for f in $files; do
            clang-format --style=file "$f" | cmp -s - "$f" || unformatted="$unformatted $f"
        done
        if [ -n "$unformatted" ]; then
            echo "format: not laid out by .clang-format (scripts/format.sh rewrites them):" >&2
            for f in $unformatted; do echo "  $f" >&2; done
            exit 1
        fi
        ;;
    "")
        # shellcheck disable=SC2086
        clang-format -i --style=file $files
        ;;
    *)
        echo "usage: scripts/format.sh [--check]" >&2
        exit 2
        ;;
esac
