#!/usr/bin/env bash
# Lists the tests of the last ctest run in BUILD_DIR that were skipped, with the
# reason each one gave, and fails when a reason says that data is missing: the
# tests' data is part of the repository, so a skip for missing data is a fault.
#
#   scripts/test-skips.sh [BUILD_DIR]      (default: build)
set -euo pipefail

build_dir=${1:-build}
log="$build_dir/Testing/Temporary/LastTest.log"
if [ ! -f "$log" ]; then
  echo "test-skips: no test log at $log; run the tests first" >&2
  exit 2
fi

# gtest writes "file:line: Skipped" and the reason on the following lines, up
# to the "[  SKIPPED ]" line of the test.
skips=$(awk '
  / Skipped$/ { reason = ""; collecting = 1; next }
  collecting && /^\[  SKIPPED \]/ { sub(/^\[  SKIPPED \] */, ""); sub(/ \([0-9]+ ms\)$/, ""); print $0 "\t" reason; collecting = 0; next }
  collecting { reason = reason (reason == "" ? "" : " ") $0 }
' "$log" | sort -u)

if [ -z "$skips" ]; then
  echo "test-skips: no test was skipped"
  exit 0
fi
echo "test-skips: skipped tests and their reasons:"
printf '%s\n' "$skips" | sed 's/^/  /'
missing=$(printf '%s\n' "$skips" | grep -E -i $'\t.*(missing|not found|no such file|does not exist|cannot be read)' || true)
if [ -n "$missing" ]; then
  echo "test-skips: tests skipped for missing data:" >&2
  printf '%s\n' "$missing" | sed 's/^/  /' >&2
  exit 1
fi
