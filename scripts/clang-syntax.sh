#!/usr/bin/env bash
# Checks that the sources of the fuzz build (scripts/fuzz.sh: the libraries its
# programs link and the programs themselves) compile with the machine's clang.
# Syntax and semantics only (clang++ -fsyntax-only), no code is made, so that
# CI keeps the clang build from rotting at a small cost.
#
#   clang-syntax.sh [BUILD]   configure the "fuzz" preset into BUILD (default
#                             build-clang-syntax/) and check every compile of
#                             the fuzz_programs target; prints the first errors
#                             of each failing source and fails when one does.
set -euo pipefail

SCRIPT_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ROOT="$(cd "$SCRIPT_DIR/.." && pwd)"
BUILD="${1:-$ROOT/build-clang-syntax}"
JOBS="${CLANG_SYNTAX_JOBS:-$(nproc 2>/dev/null || echo 2)}"

die() { echo "clang-syntax: $*" >&2; exit 1; }

command -v clang++ >/dev/null || die "clang++ is not installed (scripts/setup.sh installs it)"
start=$(date +%s)
mkdir -p "$BUILD"
(cd "$ROOT" && cmake --preset fuzz -B "$BUILD" >"$BUILD/clang-syntax.configure.log" 2>&1) ||
  { cat "$BUILD/clang-syntax.configure.log" >&2; die "configuring the fuzz preset failed"; }

# Ninja's commands for the target, compiles only, turned into syntax checks: no
# compiler cache, no depfile, no object.
commands="$BUILD/clang-syntax.commands"
ninja -C "$BUILD" -t commands fuzz_programs | grep -e ' -c ' |
  sed -E -e 's#^[^ ]*ccache ##' -e 's# -MD -MT [^ ]+ -MF [^ ]+##' -e 's# -o [^ ]+ -c # -fsyntax-only #' >"$commands"
count=$(wc -l <"$commands")
[ "$count" -gt 0 ] || die "no compile commands for fuzz_programs in $BUILD"

failures="$BUILD/clang-syntax.failures"
: >"$failures"
export failures
# Each check in the build folder (the commands' relative paths start there);
# a failing one appends its source and first errors to the failure file.
tr '\n' '\0' <"$commands" | (cd "$BUILD" && xargs -0 -n1 -P"$JOBS" bash -c '
  out=$(bash -c "$0" 2>&1) && exit 0
  { echo "--- ${0##* }"; printf "%s\n" "$out" | grep -m5 -e "error:"; } >>"$failures"
  exit 0')
elapsed=$(( $(date +%s) - start ))
if [ -s "$failures" ]; then
  cat "$failures" >&2
  die "$(grep -c '^--- ' "$failures") of $count sources do not compile with $(clang++ --version | head -1) (${elapsed} s)"
fi
echo "clang-syntax: $count sources compile with $(clang++ --version | head -1) (${elapsed} s)"
