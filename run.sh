#!/usr/bin/env bash
# Builds the program and starts it. Arguments go to the program: host options (--xxx)
# and the DOS command line. Drive C: is the directory you run this from.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/.ci/packages.sh"
nestplan_ensure_packages

jobs=$(nproc)
cmake -S "$here" -B "$here/build" >/dev/null
cmake --build "$here/build" -j"$jobs"
exec "$here/build/nestplan" "$@"
