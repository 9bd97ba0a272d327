#!/usr/bin/env bash
# The start-up roads measured beside their peers, each run a fresh process:
#
#   extension, unchanged printer   `lumetra extension` for a printer whose
#                                  capabilities are current, against ipptool -t
#                                  asking for the base PDC's attributes
#   extension, rebuild             the same with an empty data folder each run
#   print, 4 pages                 `lumetra print` of a 4-page XPS job (PDF to
#                                  the printer), against xpstopdf followed by
#                                  ipptool's Print-Job of the PDF
#
#   scripts/startup-benchmark.sh [BUILD_DIR] [RUNS] [XPS_JOB]
#
# Defaults: build, 15 runs, the 4-page article of tests/fixtures/real/xps. The runs of ours and of the peer
# alternate, so that the load of the machine falls on both alike; the median
# wall time of each and their ratio are printed, then (when valgrind is
# installed) the instructions one run of each executes, which the load does not
# change. The printers are ippeveprinter on loopback (scripts/test-printer.sh):
# the real attribute set mono-laser-mfp-a4 of tests/fixtures/real/printers and the fixture photo-inkjet-borderless offering PDF,
# which finishes each job at once.
set -euo pipefail

script_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
source_dir="$script_dir/.."
build_dir=${1:-build}
runs=${2:-15}
xps_job=${3:-$source_dir/tests/fixtures/real/xps/wpf-cocoa-article-landscape-4p.xps}
lumetra="$build_dir/Lumetra/lumetra"

for tool in "$lumetra" "$(command -v ipptool || true)" "$(command -v xpstopdf || true)"; do
    if [[ -z "$tool" || ! -x "$tool" ]]; then
        echo "startup-benchmark: missing tool ${tool:-(ipptool or xpstopdf)}; build the app and install cups-ipp-utils and libgxps-utils" >&2
        exit 1
    fi
done

work=$(mktemp -d)
printers=()
cleanup() {
    for pid in "${printers[@]}"; do
        "$script_dir/test-printer.sh" stop "$pid" >/dev/null 2>&1 || true
    done
    rm -rf -- "$work"
}
trap cleanup EXIT
export LUMETRA_DATA_HOME="$work/data"

# Starts a printer with the profile; sets `uri`.
start_printer() {
    local line
    line=$("$script_dir/test-printer.sh" start "$@" | tail -n 1)
    uri=${line%% *}
    printers+=("${line##* }")
}

now_ns() { date +%s%N; }

# Median of the numbers on standard input.
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Runs `before` (untimed), then the command, RUNS times for ours and the peer
# alternately; prints "ours_ms peer_ms" (medians).
#   interleave OURS_FUNCTION PEER_FUNCTION [BEFORE_FUNCTION]
interleave() {
    local ours=$1 peer=$2 before=${3:-true} i start
    : >"$work/ours.times"
    : >"$work/peer.times"
    for ((i = 0; i < runs; i++)); do
        "$before"
        start=$(now_ns)
        "$ours" >/dev/null 2>&1 || { echo "startup-benchmark: $ours failed" >&2; exit 1; }
        echo $(( ($(now_ns) - start) / 1000 )) >>"$work/ours.times"
        "$before"
        start=$(now_ns)
        "$peer" >/dev/null 2>&1 || { echo "startup-benchmark: $peer failed" >&2; exit 1; }
        echo $(( ($(now_ns) - start) / 1000 )) >>"$work/peer.times"
    done
    echo "$(median <"$work/ours.times") $(median <"$work/peer.times")"
}

# Instructions executed by one run of the function's commands, counted by
# callgrind (each command of the function through `counted`).
instruction_total=0
counted() {
    local n
    n=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
        awk '/Collected :/ { print $NF }')
    [[ -n "$n" ]] || { echo "startup-benchmark: callgrind counted nothing for $1" >&2; exit 1; }
    instruction_total=$((instruction_total + n))
}
instructions() {
    instruction_total=0
    COUNT=counted "$1" >/dev/null 2>&1 || { echo "startup-benchmark: $1 failed under callgrind" >&2; exit 1; }
    echo "$instruction_total"
}

report() { # NAME OURS_MS PEER_MS [OURS_INSTR PEER_INSTR]
    awk -v name="$1" -v o="$2" -v p="$3" -v oi="${4:-}" -v pi="${5:-}" 'BEGIN {
        printf "%-32s wall %8.1f ms vs %8.1f ms  ours/peer %5.2f", name, o / 1000, p / 1000, o / p
        if (oi != "") printf "   instructions %7.1f M vs %7.1f M  ours/peer %5.2f", oi / 1e6, pi / 1e6, oi / pi
        printf "\n"
    }'
}

# --- lumetra extension against ipptool -t Get-Printer-Attributes -------------

# Served without its real document formats: the test printer would send
# document-format-supported twice, which ipptool -t counts as a failed test. The
# extension road does not depend on the formats.
profile="$work/mono-laser-mfp-a4.conf"
grep -v '^# ATTR mimeMediaType document-format-supported ' \
    "$source_dir/tests/fixtures/real/printers/mono-laser-mfp-a4.conf" >"$profile"
start_printer "$profile" $$
extension_uri=$uri
# The attributes the base PDC is generated from, as the generator's table names them.
requested=$(sed -n '/kRequestedAttributes\[\] = {/,/};/p' "$source_dir/Platform/Printing/BasePdcTables.cpp" |
    grep -o '"[a-z0-9-]*"' | tr -d '"' | paste -sd, -)
cat >"$work/get-attributes.test" <<EOF
{
  NAME "Get-Printer-Attributes"
  OPERATION Get-Printer-Attributes
  GROUP operation-attributes-tag
  ATTR charset attributes-charset utf-8
  ATTR naturalLanguage attributes-natural-language en
  ATTR uri printer-uri \$uri
  ATTR name requesting-user-name \$user
  ATTR keyword requested-attributes $requested
  STATUS successful-ok
}
EOF

extension_run() { ${COUNT:-} "$lumetra" extension --printer "$extension_uri"; }
ipptool_run() { ${COUNT:-} ipptool -t "$extension_uri" "$work/get-attributes.test"; }
clear_data() { rm -rf -- "$LUMETRA_DATA_HOME"; }

count=()
if command -v valgrind >/dev/null; then
    clear_data
    extension_run >/dev/null 2>&1
    count=("$(instructions extension_run)" "$(instructions ipptool_run)")
fi
clear_data
extension_run >/dev/null 2>&1
read -r ours peer < <(interleave extension_run ipptool_run)
report "extension, unchanged printer" "$ours" "$peer" "${count[@]}"

count=()
if command -v valgrind >/dev/null; then
    clear_data
    count=("$(instructions extension_run)" "$(instructions ipptool_run)")
fi
read -r ours peer < <(interleave extension_run ipptool_run clear_data)
report "extension, rebuild" "$ours" "$peer" "${count[@]}"

# --- lumetra print against xpstopdf + ipptool Print-Job ----------------------

if [[ ! -f "$xps_job" ]]; then
    echo "startup-benchmark: no XPS job ($xps_job): the print road is left out" >&2
    exit 0
fi
mkdir -p "$work/spool"
{
    cat "$source_dir/tests/fixtures/printers/photo-inkjet-borderless.conf"
    echo 'ATTR mimeMediaType document-format-supported "application/pdf"'
} >"$work/photo.conf"
start_printer "$work/photo.conf" $$ "$work/spool" instant
print_uri=$uri
cat >"$work/ticket.xml" <<'EOF'
<psf:PrintTicket xmlns:psf="http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework" xmlns:psk="http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords" version="1"><psf:Feature name="psk:PageBorderless"><psf:Option name="psk:Borderless"/></psf:Feature></psf:PrintTicket>
EOF
clear_data
"$lumetra" extension --printer "$print_uri" >/dev/null

print_run() { ${COUNT:-} "$lumetra" print --printer "$print_uri" --ticket "$work/ticket.xml" "$xps_job"; }
peer_print_run() {
    ${COUNT:-} xpstopdf "$xps_job" "$work/peer.pdf" && ${COUNT:-} ipptool -f "$work/peer.pdf" "$print_uri" print-job.test
}
# The printer takes one job at a time: wait, untimed, until it is idle.
wait_idle() {
    local i
    for ((i = 0; i < 200; i++)); do
        ipptool -tv "$print_uri" get-printer-attributes.test 2>/dev/null | grep -q 'printer-state (enum) = idle' && return
        sleep 0.05
    done
}

count=()
if command -v valgrind >/dev/null; then
    ours_count=$(instructions print_run)
    wait_idle
    count=("$ours_count" "$(instructions peer_print_run)")
    wait_idle
fi
read -r ours peer < <(interleave print_run peer_print_run wait_idle)
report "print, 4 pages" "$ours" "$peer" "${count[@]}"
