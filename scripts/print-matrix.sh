#!/usr/bin/env bash
# Prints every real printer (tests/fixtures/real/printers and its second-set)
# with every real document (tests/fixtures/real/xps and its second-set) one
# page per side, two pages per side on both sides and as a booklet, each
# printer offering its real document formats, and prints the table of what
# each job gave: "ok" (the printer received the document's own pages),
# "refused" (a row that must fail did, with one clear line) or "FAILED".
#
#   scripts/print-matrix.sh [BUILD_DIR]     default: build (the default preset)
#
# The rows run in MATRIX_JOBS test processes at once (default 4), each with its
# own test printers. The tests' CI run takes a sample of the same rows; this
# runs them all. Exits 1 when a row failed.
set -euo pipefail

SCRIPT_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
BUILD_DIR="${1:-$SCRIPT_DIR/../build}"
PROGRAM="$BUILD_DIR/tests/Platform_Hosts_printer_tests"
JOBS="${MATRIX_JOBS:-4}"

die() { echo "print-matrix: $*" >&2; exit 2; }

[ -x "$PROGRAM" ] || die "$PROGRAM is missing: build the tests first (cmake --build --preset default)"
[[ "$JOBS" =~ ^[1-9][0-9]*$ ]] || die "MATRIX_JOBS must be a positive number, not \"$JOBS\""

OUT="$(mktemp -d "${TMPDIR:-/tmp}/lumetra-print-matrix.XXXXXX")"
trap 'rm -rf -- "$OUT"' EXIT

start=$(date +%s)
pids=()
for ((shard = 0; shard < JOBS; shard++)); do
  LUMETRA_PRINT_MATRIX=whole GTEST_TOTAL_SHARDS="$JOBS" GTEST_SHARD_INDEX="$shard" \
    "$PROGRAM" --gtest_filter='SharedPrinters/RealDocumentsPrinterTest.*' >"$OUT/shard-$shard.log" 2>&1 &
  pids+=("$!")
done
status=0
for pid in "${pids[@]}"; do
  wait "$pid" || status=1
done
seconds=$(( $(date +%s) - start ))

grep -h '^\[matrix\] ' "$OUT"/shard-*.log | sed 's/^\[matrix\] //' | sort >"$OUT/rows" || true
[ -s "$OUT/rows" ] || { cat "$OUT"/shard-*.log >&2; die "the tests wrote no row"; }

# One line a printer and document: the result of each layout.
awk -F' \\| ' '
  { key = $1 " | " $2; if (!(key in seen)) { seen[key] = 1; order[++n] = key }
    cell[key, $3] = $4; if ($4 == "FAILED") failed[++f] = $1 " | " $2 " | " $3 " | " $5
    count[$4]++ }
  END {
    printf "%-52s %-48s %-8s %-14s %-8s\n", "printer", "document", "one-up", "two-up-duplex", "booklet"
    for (i = 1; i <= n; i++) {
      split(order[i], part, " \\| ")
      printf "%-52s %-48s %-8s %-14s %-8s\n", part[1], part[2], cell[order[i], "one-up"],
             cell[order[i], "two-up-duplex"], cell[order[i], "booklet"]
    }
    printf "\n%d printer-and-document rows; jobs: %d ok, %d refused, %d FAILED\n", n, count["ok"],
           count["refused"], count["FAILED"]
    if (f > 0) {
      printf "\nFailed jobs (printer | document | layout | what was wrong):\n"
      for (i = 1; i <= f; i++) print failed[i]
    }
  }' "$OUT/rows"
# A test that ended without its rows (a crash, a printer that did not start).
if grep -h -E '^\[  FAILED  \] .*RealDocumentsPrinterTest' "$OUT"/shard-*.log | grep -v ' tests\?, listed below' | sort -u >"$OUT/failed-tests" && [ -s "$OUT/failed-tests" ]; then
  echo
  echo "Failed tests:"
  cat "$OUT/failed-tests"
fi
printf '\nThe whole matrix took %d min %02d s with %d test processes at once.\n' $((seconds / 60)) $((seconds % 60)) "$JOBS"
exit "$status"
