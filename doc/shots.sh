#!/usr/bin/env bash
# Takes the README's pictures with the headless host: the main menu, and the results page
# of a workbook typed in by doc/results.keys (the figures of the README's example).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
program="$here/build/nestplan"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$program" --host=headless -N2 --keys='wait=8000 snap' --snap-dir=menu >/dev/null 2>&1 || true
cp menu/000.png "$here/doc/main-menu.png"
"$program" --host=headless --keys-file="$here/doc/results.keys" --snap-dir=results >/dev/null 2>&1 || true
cp results/000.png "$here/doc/results.png"
echo "doc/main-menu.png and doc/results.png taken"
