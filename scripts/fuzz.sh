#!/usr/bin/env bash
# Builds and runs the libFuzzer targets of fuzz/ (the "fuzz" preset, clang,
# build-fuzz/). Not part of CI.
#
#   fuzz.sh TARGET [RUNS] [LIBFUZZER_OPTION...]
#                     run one target for RUNS executions (default 1000000) on
#                     its corpus, printing libFuzzer's final statistics;
#                     TARGET is xml, xps, ipp, ticket, yaml or number. Extra options go
#                     to libFuzzer after the defaults (a later one wins), e.g.
#                     -max_len=4096 to stay below a known fault.
#   fuzz.sh seeds     build, then make every seed corpus anew
#   fuzz.sh build     configure and build only
#
# Seeds (build-fuzz/seeds/TARGET, made on the first run of a target) come from
# tests/fixtures, from inputs the seed tool writes, and from the real printers'
# attribute sets and the real XPS files (tests/fixtures/real, both sets). IPP seeds are real
# Get-Printer-Attributes responses of ippeveprinter run on each attribute set.
# What libFuzzer adds goes to build-fuzz/corpus/TARGET; crashes, hangs and
# leaks to fuzz/findings/TARGET/ (not committed).
#
# What the build needs is installed first when it is missing (apt-get, through
# sudo unless run as root): the project's packages (scripts/setup.sh), clang
# with its libFuzzer and sanitizer runtimes, llvm-symbolizer for readable
# findings, and unzip for the XPS seeds.
set -euo pipefail

SCRIPT_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ROOT="$(cd "$SCRIPT_DIR/.." && pwd)"
BUILD="$ROOT/build-fuzz"
REAL="$ROOT/tests/fixtures/real"
TARGETS="xml xps ipp ticket yaml number"
DEFAULT_RUNS=1000000
BUILD_JOBS="${FUZZ_BUILD_JOBS:-4}"

die() { echo "fuzz: $*" >&2; exit 1; }

FUZZ_PACKAGES=(clang libclang-rt-dev llvm unzip)

install_missing() {
  "$SCRIPT_DIR/setup.sh" >/dev/null || die "installing the project's packages failed (run scripts/setup.sh)"
  local missing=() pkg
  for pkg in "${FUZZ_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$pkg")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  echo "fuzz: installing ${missing[*]}"
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Input size bound and time per input, per target: an XPS seed is a whole
# package (the real ones reach 600 KB); an IPP seed a whole printer answer.
max_len() {
  case "$1" in
    xps) echo 1048576 ;;
    ipp) echo 262144 ;;
    yaml) echo 16384 ;;
    number) echo 512 ;;
    *) echo 65536 ;;
  esac
}
timeout_seconds() {
  case "$1" in
    xps|ipp) echo 30 ;;
    *) echo 10 ;;
  esac
}

build() {
  install_missing
  command -v clang++ >/dev/null || die "clang++ is not installed"
  if [ ! -f "$BUILD/build.ninja" ]; then
    (cd "$ROOT" && cmake --preset fuzz >/dev/null) || die "configuring the fuzz preset failed"
  fi
  cmake --build "$BUILD" -j"$BUILD_JOBS" --target fuzz_programs >/dev/null ||
    die "building build-fuzz failed (run: cmake --build build-fuzz --target fuzz_programs)"
}

# Copies a file into a seed folder under the hash of its content (repeats fold).
add_seed() {
  local file="$1" dir="$2" limit="$3"
  [ -s "$file" ] || return 0
  [ "$(stat -c %s "$file")" -le "$limit" ] || return 0
  cp "$file" "$dir/$(sha1sum "$file" | cut -c1-16)"
}

# The items of the real XPS files whose names match the pattern, as seeds.
add_xps_items() {
  local pattern="$1" dir="$2" limit="$3" package item tmp
  tmp="$(mktemp)"
  for package in "$REAL"/xps/*.xps "$REAL"/xps/*.oxps "$REAL"/xps/second-set/*.xps; do
    [ -f "$package" ] || continue
    while IFS= read -r item; do
      unzip -p "$package" "$item" >"$tmp" 2>/dev/null || continue
      add_seed "$tmp" "$dir" "$limit"
    done < <(zipinfo -1 "$package" 2>/dev/null | grep -E -i "$pattern" || true)
  done
  rm -f "$tmp"
}

ipp_printer_pid=""
stop_ipp_printer() {
  if [ -n "$ipp_printer_pid" ]; then
    "$SCRIPT_DIR/test-printer.sh" stop "$ipp_printer_pid" || true
    ipp_printer_pid=""
  fi
}

make_ipp_seeds() {
  local dir="$1" conf line uri tmp
  tmp="$(mktemp)"
  trap stop_ipp_printer EXIT
  for conf in "$ROOT"/tests/fixtures/printers/*.conf "$ROOT"/tests/fixtures/pdc/*.conf "$REAL"/printers/*.conf "$REAL"/printers/second-set/*.conf; do
    [ -f "$conf" ] || continue
    line="$("$SCRIPT_DIR/test-printer.sh" start "$conf")" || die "no test printer for $conf"
    uri="${line% *}"
    ipp_printer_pid="${line##* }"
    "$BUILD/fuzz/fuzz_seed_tool" ipp "$uri" "$tmp" || die "no Get-Printer-Attributes answer for $conf"
    stop_ipp_printer
    add_seed "$tmp" "$dir" "$(max_len ipp)"
  done
  trap - EXIT
  rm -f "$tmp"
}

make_seeds() {
  local target="$1" dir="$BUILD/seeds/$1" limit file
  limit="$(max_len "$target")"
  rm -rf "$dir"
  mkdir -p "$dir"
  case "$target" in
    xml)
      for file in "$ROOT"/tests/fixtures/*/*.xml; do add_seed "$file" "$dir" "$limit"; done
      "$BUILD/fuzz/fuzz_seed_tool" ticket "$dir"
      add_xps_items '\.(xml|rels|fdseq|fdoc|fpage|dict)$' "$dir" "$limit"
      ;;
    xps)
      "$BUILD/fuzz/fuzz_seed_tool" xps "$dir"
      for file in "$REAL"/xps/*.xps "$REAL"/xps/*.oxps "$REAL"/xps/second-set/*.xps; do
        [ -f "$file" ] && add_seed "$file" "$dir" "$limit"
      done
      ;;
    ipp) make_ipp_seeds "$dir" ;;
    ticket)
      "$BUILD/fuzz/fuzz_seed_tool" ticket "$dir"
      add_xps_items '(ticket|_pt)[^/]*\.xml$' "$dir" "$limit"
      ;;
    yaml) "$BUILD/fuzz/fuzz_seed_tool" yaml "$dir" ;;
    number)
      # A format byte (0 en-US, 1 de-DE, 2 fr-FR, 3 de-CH), then what is typed.
      local seed i=0
      for seed in '\x0012.5' '\x00-0.05' '\x011.234,5' '\x021\xc2\xa0234,5' "\\x031'234.56-" \
                  '\x00\xef\xbc\x91\xef\xbc\x92\xef\xbc\x8e\xef\xbc\x95' '\x000.0000000000000000000' \
                  '\x00 +999999999999999999 ' '\x0199,99' '\x00\xe2\x81\xb4.\xe2\x82\x85'; do
        printf "$seed" >"$dir/seed$i"
        i=$((i + 1))
      done
      ;;
  esac
  echo "fuzz: $target: $(find "$dir" -type f | wc -l) seeds in ${dir#"$ROOT"/}"
}

run() {
  local target="$1" runs="${2:-$DEFAULT_RUNS}"
  shift $(( $# < 2 ? $# : 2 ))
  [[ "$runs" =~ ^[0-9]+$ ]] || die "not a number of runs: $runs"
  [ -d "$BUILD/seeds/$target" ] || make_seeds "$target"
  local corpus="$BUILD/corpus/$target" findings="$ROOT/fuzz/findings/$target"
  # The target's private data folder goes here; a crash leaves it behind, so
  # each run starts with an empty one.
  local scratch="$BUILD/tmp/$target"
  rm -rf "$scratch"
  mkdir -p "$corpus" "$findings" "$scratch"
  TMPDIR="$scratch" \
  ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=1}" \
  UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}" \
  LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$SCRIPT_DIR/lsan.supp}" \
    "$BUILD/fuzz/fuzz_$target" \
      -runs="$runs" \
      -max_len="$(max_len "$target")" \
      -timeout="$(timeout_seconds "$target")" \
      -rss_limit_mb=2048 \
      -artifact_prefix="$findings/" \
      -print_final_stats=1 \
      "$@" \
      "$corpus" "$BUILD/seeds/$target"
}

[ $# -ge 1 ] || die "usage: fuzz.sh TARGET [RUNS] [LIBFUZZER_OPTION...] | seeds | build (targets: $TARGETS)"
case "$1" in
  build) build ;;
  seeds)
    build
    for target in $TARGETS; do make_seeds "$target"; done
    ;;
  *)
    [[ " $TARGETS " == *" $1 "* ]] || die "unknown target \"$1\" (targets: $TARGETS)"
    build
    run "$@"
    ;;
esac
