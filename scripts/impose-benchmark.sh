#!/usr/bin/env bash
# N-up imposition measured beside a peer: our engine (read XPS, compose 4-up,
# write OpenXPS) against cups-filters' pdftopdf with number-up=4 on the same
# pages as PDF (converted once with xpstopdf from libgxps-utils).
#
#   scripts/impose-benchmark.sh [BUILD_DIR] [PAGES] [RUNS]
#
# Defaults: build, 200 pages, 5 runs. Each tool runs as a fresh process per
# run; the mean wall and CPU time of each and their ratios are printed, then
# (when valgrind is installed) the instructions each executes, which do not
# change with the load of the machine, then the in-process benchmark with the
# peak memory of 100-, 200- and 1,000-page jobs.
set -euo pipefail

build_dir=${1:-build}
pages=${2:-200}
runs=${3:-5}
benchmark="$build_dir/tests/ImpositionBenchmark"
pdftopdf=/usr/lib/cups/filter/pdftopdf

for tool in "$benchmark" "$pdftopdf" "$(command -v xpstopdf || true)" "$(command -v pdfinfo || true)"; do
    if [[ -z "$tool" || ! -x "$tool" ]]; then
        echo "impose-benchmark: missing tool ${tool:-(xpstopdf or pdfinfo)}; build the benchmarks and install cups-filters, libgxps-utils and poppler-utils" >&2
        exit 1
    fi
done

work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT

"$benchmark" --write-job "$pages" "$work/job.xps"
xpstopdf "$work/job.xps" "$work/job.pdf"
pdf_pages=$(pdfinfo "$work/job.pdf" | awk '/^Pages:/ { print $2 }')
if [[ "$pdf_pages" != "$pages" ]]; then
    echo "impose-benchmark: xpstopdf made $pdf_pages pages of $pages" >&2
    exit 1
fi

# Mean wall and CPU (user + system) time in seconds of RUNS runs of a
# command, as "wall cpu". CPU time is the steadier figure on a busy machine.
mean_seconds() {
    local TIMEFORMAT='%R %U %S' timing
    timing=$({ time for ((i = 0; i < runs; i++)); do "$@" >/dev/null 2>&1; done; } 2>&1)
    awk -v n="$runs" '{ printf "%.6f %.6f\n", $1 / n, ($2 + $3) / n }' <<<"$timing"
}

read -r ours_wall ours_cpu < <(mean_seconds "$benchmark" --impose-once "$work/job.xps")
read -r peer_wall peer_cpu < <(mean_seconds "$pdftopdf" 1 user title 1 "number-up=4" "$work/job.pdf")
printf 'N-up 4 of %d pages, mean of %d runs          wall      cpu\n' "$pages" "$runs"
printf '  ours (XPS in, OpenXPS out):          %7.3f s %7.3f s\n' "$ours_wall" "$ours_cpu"
printf '  pdftopdf (PDF in, PDF out):          %7.3f s %7.3f s\n' "$peer_wall" "$peer_cpu"
awk -v pw="$peer_wall" -v ow="$ours_wall" -v pc="$peer_cpu" -v oc="$ours_cpu" \
    'BEGIN { printf "  pdftopdf / ours:                     %7.2f   %7.2f\n", pw / ow, pc / oc }'

# Instructions executed by one fresh process, counted by callgrind.
instructions() {
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
        awk '/Collected :/ { print $NF }'
}

if command -v valgrind >/dev/null; then
    ours_instructions=$(instructions "$benchmark" --impose-once "$work/job.xps")
    peer_instructions=$(instructions "$pdftopdf" 1 user title 1 "number-up=4" "$work/job.pdf")
    if [[ -z "$ours_instructions" || -z "$peer_instructions" ]]; then
        echo "impose-benchmark: callgrind counted no instructions" >&2
        exit 1
    fi
    awk -v o="$ours_instructions" -v p="$peer_instructions" 'BEGIN {
        printf "Instructions (callgrind, one run)\n"
        printf "  ours:                                %7.1f M\n", o / 1e6
        printf "  pdftopdf:                            %7.1f M\n", p / 1e6
        printf "  pdftopdf / ours:                     %7.2f\n", p / o
    }'
fi

"$benchmark" --benchmark_counters_tabular=true
