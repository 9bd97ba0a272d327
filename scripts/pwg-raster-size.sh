#!/usr/bin/env bash
# Size of our PWG raster beside Ghostscript's: the same pages converted by the
# print converter (through the xps-to-pwg tool) and by Ghostscript's
# pwgraster device from xpstopdf's PDF of the document, at the same
# resolution and in the same colour space.
#
#   scripts/pwg-raster-size.sh [BUILD_DIR] [TYPE] [DPI] [DOCUMENT]...
#
# Defaults: build, srgb_8, 300 dpi, the landscape article of the real XPS
# files (tests/fixtures/real/xps). TYPE is srgb_8, sgray_8, black_8 or black_1. Prints the bytes of each
# and their ratio per document; without Ghostscript (gs) only our size is
# printed. A document whose PDF has another page count than our raster
# (xpstopdf converts the first document of a sequence only) is not compared.
#
# PAPER=letter in the environment prints every page on portrait Letter, as a
# job to a printer of Letter paper: a landscape page is turned onto it (by
# both, Ghostscript fitting the page to the fixed media).
set -euo pipefail

build_dir=${1:-build}
paper=${PAPER:-own}
case "$paper" in
own) gs_paper=() ;;
letter) gs_paper=(-sPAPERSIZE=letter -dFIXEDMEDIA -dPDFFitPage) ;;
*)
    echo "pwg-raster-size: PAPER must be own or letter" >&2
    exit 2
    ;;
esac
type=${2:-srgb_8}
dpi=${3:-300}
shift $(($# < 3 ? $# : 3))
script_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
if (($# == 0)); then
    set -- "$script_dir/../tests/fixtures/real/xps/wpf-cocoa-article-landscape-4p.xps"
fi
tool="$build_dir/tests/xps-to-pwg"
if [[ ! -x "$tool" ]]; then
    echo "pwg-raster-size: missing $tool; build the tests and tools first" >&2
    exit 1
fi

# Ghostscript's cups colour space (cupsColorSpace) and bits of a colour.
case "$type" in
srgb_8) space=19 bits=8 ;;
sgray_8) space=18 bits=8 ;;
black_8) space=3 bits=8 ;;
black_1) space=3 bits=1 ;;
*)
    echo "pwg-raster-size: type must be srgb_8, sgray_8, black_8 or black_1" >&2
    exit 2
    ;;
esac

peer=yes
for needed in gs xpstopdf pdfinfo; do
    if ! command -v "$needed" >/dev/null; then
        echo "pwg-raster-size: $needed is not installed; printing our sizes only" >&2
        peer=
    fi
done

work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT

# Pages of a PWG raster stream: each page header names its media class.
raster_pages() { grep -ao PwgRaster "$1" | wc -l; }

printf '%-45s %5s %12s %12s %7s\n' "$type at $dpi dpi, $paper paper" pages ours gs ratio
for document in "$@"; do
    name=$(basename "$document")
    "$tool" "$document" "$work/ours.pwg" "$type" "$dpi" "$paper" 2>/dev/null
    ours=$(stat -c %s "$work/ours.pwg")
    pages=$(raster_pages "$work/ours.pwg")
    if [[ -z "$peer" ]]; then
        printf '%-45s %5d %12d %12s %7s\n' "$name" "$pages" "$ours" - -
        continue
    fi
    xpstopdf "$document" "$work/peer.pdf"
    pdf_pages=$(pdfinfo "$work/peer.pdf" | awk '/^Pages:/ { print $2 }')
    if [[ "$pdf_pages" != "$pages" ]]; then
        printf '%-45s %5d %12d %12s %7s  (xpstopdf made %d pages)\n' "$name" "$pages" "$ours" - - "$pdf_pages"
        continue
    fi
    gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pwgraster -r"$dpi" -dcupsColorSpace="$space" \
        -dcupsBitsPerColor="$bits" "${gs_paper[@]}" -sOutputFile="$work/peer.pwg" "$work/peer.pdf" >/dev/null 2>&1
    theirs=$(stat -c %s "$work/peer.pwg")
    awk -v n="$name" -v p="$pages" -v o="$ours" -v t="$theirs" \
        'BEGIN { printf "%-45s %5d %12d %12d %6.2fx\n", n, p, o, t, o / t }'
done
