#!/usr/bin/env bash
# The main job of Lumetra, end to end, on this machine alone: sets up, builds,
# starts a local IPP printer that keeps the documents it receives, lets the
# app build the printer's capabilities (lumetra extension), prints the sample
# XPS document once with each sample ticket of the package (Assets/Tickets:
# N-up, booklet, duplex, collated copies, secure print, header, watermark),
# and shows for each job what the printer recorded and where the received
# document and its pages as PNG pictures are.
#   scripts/demo.sh [PROFILE]   PROFILE: a printer of tests/fixtures/printers
#                               (default letter-colour-laser)
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
profile="${1:-letter-colour-laser}"

bash scripts/setup.sh
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
cmake --preset default >/dev/null
cmake --build --preset default --parallel "$(nproc 2>/dev/null || echo 2)" --target lumetra dorrow

demo="$root/build/demo"
rm -rf "$demo"
mkdir -p "$demo/received" "$demo/data" "$demo/pictures"
export LUMETRA_DATA_HOME="$demo/data"
export LUMETRA_PACKAGE_DIR="$root"
lumetra="$root/build/Lumetra/lumetra"

read -r uri pid < <(scripts/test-printer.sh start "$profile" $$ "$demo/received")
trap 'scripts/test-printer.sh stop "$pid" >/dev/null 2>&1 || true' EXIT
echo "printer: $uri ($profile)"

echo "== lumetra extension --printer $uri"
set +e
"$lumetra" extension --printer "$uri"
status=$?
set -e
if [ "$status" -ne 0 ]; then
  echo "(the device capabilities were not built: status $status; the jobs use the printer's base capabilities)"
fi

cat >"$demo/get-job-attributes.test" <<'TEST'
{
  NAME "Get-Job-Attributes"
  OPERATION Get-Job-Attributes
  GROUP operation-attributes-tag
  ATTR charset attributes-charset utf-8
  ATTR naturalLanguage attributes-natural-language en
  ATTR uri printer-uri $uri
  ATTR integer job-id $job_id
  ATTR name requesting-user-name $user
  STATUS successful-ok
}
TEST

# The test printer takes one job at a time: the next waits until it is idle.
wait_idle() {
  local tries=0
  until ipptool -tv "$uri" get-printer-attributes.test 2>/dev/null | grep -q 'printer-state (enum) = idle'; do
    tries=$((tries + 1))
    [ "$tries" -lt 600 ] || { echo "the printer stays busy" >&2; exit 1; }
    sleep 0.2
  done
}

# The received document's pages as PNG pictures (50 dpi): a PDF directly with
# pdftoppm, PWG raster through cups-filters' rastertopdf first.
pictures() {
  local file="$1" name="$2" pdf
  case "$file" in
    *.pdf) pdf="$file" ;;
    *.pwg)
      pdf="$demo/pictures/$name.pdf"
      /usr/lib/cups/filter/rastertopdf 1 demo "$name" 1 "" "$file" >"$pdf" 2>/dev/null || return 0
      ;;
    *) echo "   (no pictures of ${file##*.} documents)"; return 0 ;;
  esac
  pdftoppm -r 50 -png "$pdf" "$demo/pictures/$name" 2>/dev/null
  [ "$pdf" = "$file" ] || rm -f "$pdf"
  echo "   pictures: $(cd "$demo/pictures" && ls "$name"-*.png | tr '\n' ' ')"
}

sample="$root/Assets/Samples/wpf-cocoa-article-landscape-4p.xps"
for ticket in "$root"/Assets/Tickets/*.xml; do
  name="$(basename "$ticket" .xml)"
  wait_idle
  echo "== lumetra print --printer $uri --ticket Assets/Tickets/$name.xml ${sample#"$root"/}"
  output="$("$lumetra" print --printer "$uri" --ticket "$ticket" "$sample")"
  echo "$output"
  job="$(sed -n 's/.*job \([0-9][0-9]*\) on .*/\1/p' <<<"$output")"
  recorded="$(ipptool -tv -d "job_id=$job" "$uri" "$demo/get-job-attributes.test" |
    sed -n 's/^ *\(sides\|copies\|multiple-document-handling\|job-pages-per-set\) ([^)]*) = \(.*\)/\1=\2/p' | tr '\n' ' ')"
  echo "   the printer recorded: $recorded"
  for file in "$demo/received/$job"-*; do
    case "$file" in
      *.pdf) echo "   received: ${file#"$root"/} ($(pdfinfo "$file" | sed -n 's/^Pages: *//p') pages)" ;;
      *) echo "   received: ${file#"$root"/}" ;;
    esac
    pictures "$file" "$name"
  done
done
echo "== the pictures of what the printer received are in ${demo#"$root"/}/pictures/"
