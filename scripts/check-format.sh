#!/usr/bin/env bash
# Fails when a C++ file of the repository is not in the committed style (.clang-format).
# With --fix, formats them instead.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
    clang-format -i "${files[@]}"
    exit 0
fi
report=$(mktemp)
trap 'rm -f "$report"' EXIT
if ! clang-format --dry-run --Werror "${files[@]}" 2>"$report"; then
    sed -nE 's/^([^ :]+:[0-9]+):[0-9]+: (warning|error).*/\1/p' "$report" | sort -u -t: -k1,1 |
        sed 's/^/not formatted: /' >&2
    echo "Run scripts/check-format.sh --fix to format them." >&2
    exit 1
fi
