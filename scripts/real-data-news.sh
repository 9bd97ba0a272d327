#!/usr/bin/env bash
# Compares a folder of real printer attribute sets and XPS documents, laid out as
# tests/fixtures/real is (printers/, xps/, each with a SOURCES.md and newer sets
# in subfolders), with the copies the tests use.
#
#   scripts/real-data-news.sh FOLDER
#
# Prints one line for each file of FOLDER/printers and FOLDER/xps that the
# fixtures do not have ("new") or hold with other bytes ("changed"), and exits 1
# when there is any, so that new real data is copied into tests/fixtures/real
# (with its SOURCES.md) before tests rely on it. Files only the fixtures have are
# listed as "only here" and do not change the exit status.
set -euo pipefail

if [ $# -ne 1 ] || [ ! -d "$1" ]; then
  echo "usage: scripts/real-data-news.sh FOLDER (a folder with printers/ and xps/)" >&2
  exit 2
fi
source_root="$(cd "$1" && pwd)"
fixtures="$(cd "$(dirname "$0")/../tests/fixtures/real" && pwd)"

news=0
for set in printers xps; do
  [ -d "$source_root/$set" ] || continue
  while IFS= read -r -d '' file; do
    rel="${file#"$source_root"/}"
    if [ ! -f "$fixtures/$rel" ]; then
      echo "new: $rel"
      news=1
    elif ! cmp -s "$file" "$fixtures/$rel"; then
      echo "changed: $rel"
      news=1
    fi
  done < <(find "$source_root/$set" -type f -print0 | sort -z)
  if [ -d "$fixtures/$set" ]; then
    while IFS= read -r -d '' file; do
      rel="${file#"$fixtures"/}"
      [ -f "$source_root/$rel" ] || echo "only here: $rel"
    done < <(find "$fixtures/$set" -type f -print0 | sort -z)
  fi
done
if [ "$news" -eq 0 ]; then
  echo "real-data-news: the fixtures hold every file of $source_root"
fi
exit "$news"
