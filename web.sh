#!/usr/bin/env bash
# Builds the program for a web browser (build-web/: index.html, nestplan.js, nestplan.wasm
# and the packaged data set) and serves it on this machine; open the address it prints.
#   ./web.sh               build, then serve on 127.0.0.1 (port 8080, or $NESTPLAN_WEB_PORT)
#   ./web.sh --build-only  build and stop
# build-web/ works from any static web server.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build_only=false
case "${1:-}" in
    --build-only) build_only=true ;;
    "") ;;
    *) echo "usage: $0 [--build-only]" >&2; exit 2 ;;
esac

source "$here/.ci/packages.sh"
# The page needs the program's packages and Emscripten, no test framework.
nestplan_packages=("${nestplan_program_packages[@]}" emscripten)
nestplan_ensure_packages

jobs=${JOBS:-$(nproc)}
# The data set is made by the project's own tools, which run on this machine: in the
# program's own tree (run.sh's), or in the tree NESTPLAN_DATA_TREE names (the tests').
tree=${NESTPLAN_DATA_TREE:-$here/build-run}
if [ "$tree" = "$here/build-run" ]; then
    cmake -S "$here" -B "$tree" -DNESTPLAN_TESTS=OFF -DNESTPLAN_BENCH=OFF >/dev/null
else
    cmake -S "$here" -B "$tree" >/dev/null
fi
cmake --build "$tree" -j"$jobs" --target content

# Debian's Emscripten wants Debian's python and node modules before any others.
export PATH="/usr/bin:/bin:$PATH" NODE_PATH=/usr/share/nodejs
emcmake cmake -S "$here" -B "$here/build-web" -DCMAKE_BUILD_TYPE=Release \
    -DNESTPLAN_WEB_DATA="$tree/data" >/dev/null
cmake --build "$here/build-web" -j"$jobs"
$build_only && exit 0

port=${NESTPLAN_WEB_PORT:-8080}
echo "Open http://127.0.0.1:$port/ in a web browser. Ctrl-C stops the server."
exec python3 -m http.server --bind 127.0.0.1 --directory "$here/build-web" "$port"
