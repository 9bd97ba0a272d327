#!/usr/bin/env bash
# The main job of Lumetra, end to end, on this machine alone: sets up, builds,
# starts a local IPP printer that keeps the documents it receives, lets the
# app build the printer's capabilities (lumetra extension), prints the sample
# XPS document with 4 pages per sheet, a header and the text watermark switched
# on (lumetra print), and shows where the received document is and what the
# printer recorded for the job.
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
mkdir -p "$demo/received" "$demo/data"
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
  echo "(the device capabilities were not built: status $status; the job uses the printer's base capabilities)"
fi

ticket="$demo/ticket.xml"
cat >"$ticket" <<'TICKET'
<psf:PrintTicket xmlns:psf="http://schemas.microsoft.com/windows/2003/08/printing/printschemaframework"
    xmlns:psk="http://schemas.microsoft.com/windows/2003/08/printing/printschemakeywords"
    xmlns:qvpsk="http://schemas.quorvel.example/zln/printing/2006/11/printschemakeywords"
    xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:xsd="http://www.w3.org/2001/XMLSchema" version="1">
  <psf:Feature name="psk:JobNUpAllDocumentsContiguously">
    <psf:Option><psf:ScoredProperty name="psk:PagesPerSheet"><psf:Value xsi:type="xsd:integer">4</psf:Value></psf:ScoredProperty></psf:Option>
  </psf:Feature>
  <psf:Feature name="qvpsk:PageHeaderFooter"><psf:Option name="qvpsk:On"/></psf:Feature>
  <psf:Feature name="psk:PageWatermark"><psf:Option name="qvpsk:On"/></psf:Feature>
</psf:PrintTicket>
TICKET

sample="$root/Assets/Samples/wpf-cocoa-article-landscape-4p.xps"
echo "== lumetra print --printer $uri --ticket $ticket $sample"
output="$("$lumetra" print --printer "$uri" --ticket "$ticket" "$sample")"
echo "$output"
job="$(sed -n 's/.*job \([0-9][0-9]*\) on .*/\1/p' <<<"$output")"

echo "== received document"
ls -l "$demo/received"
for file in "$demo/received"/*; do
  case "$file" in
    *.pdf) pdfinfo "$file" | grep -E '^(Pages|Page size):' ;;
  esac
done

echo "== what the printer recorded for job $job"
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
ipptool -tv -d "job_id=$job" "$uri" "$demo/get-job-attributes.test" | sed -n '/RECEIVED/,$p' | grep -v -e '^ *attributes-' -e '^ *RECEIVED'
