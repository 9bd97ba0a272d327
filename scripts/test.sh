#!/usr/bin/env bash
# Sets up the machine, builds Lumetra and runs every test.
#   scripts/test.sh              release build with debug info (build/)
#   scripts/test.sh --sanitize   AddressSanitizer + UBSan build (build-sanitize/)
#   scripts/test.sh --tsan       ThreadSanitizer build (build-tsan/)
# Extra arguments after "--" go to ctest (for example: -- -L unit).
set -euo pipefail
cd "$(dirname "$0")/.."

preset=default
ctest_args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --sanitize) preset=sanitize ;;
    --tsan) preset=tsan ;;
    --) shift; ctest_args=("$@"); break ;;
    *) echo "usage: scripts/test.sh [--sanitize | --tsan] [-- ctest arguments]" >&2; exit 2 ;;
  esac
  shift
done

bash scripts/setup.sh

jobs=$(nproc 2>/dev/null || echo 2)
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"

cmake --preset "$preset"
cmake --build --preset "$preset" --parallel "$jobs"

if [ "$preset" = sanitize ]; then
  # Full stacks for allocations, so that leak suppressions can name the library
  # that made them.
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:fast_unwind_on_malloc=0"
  # No list of the suppressions used: the tests read what the programs they
  # run write to standard error.
  export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
fi
if [ "$preset" = tsan ]; then
  # A race report fails the test program (exit status 66 at its end). The
  # system libraries (Qt among them) are not built with ThreadSanitizer: the
  # accesses they make themselves through the C library are left unchecked,
  # our code's are all checked; scripts/tsan.supp says why, and names what
  # remains of theirs. The longest history lets both sides of a report show.
  export TSAN_OPTIONS="halt_on_error=0:exitcode=66:second_deadlock_stack=1:history_size=7:ignore_noninstrumented_modules=1:suppressions=$PWD/scripts/tsan.supp"
fi

ctest --preset "$preset" --parallel "$jobs" --timeout 600 "${ctest_args[@]}"
