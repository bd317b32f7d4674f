#!/bin/sh
# A long random-key soak: bench/soak.sh [KEYS] [SEED] [BUILD_DIR] [START]
# Defaults: 200000 keys, seed 1, build/, every run from the opening (START: a screen
# number to begin each run at, e.g. 45 for the first question). It prints what it typed
# and which screens it reached, and stops at the first run that went wrong.
set -e
keys=${1:-200000}
seed=${2:-1}
build=${3:-build}
start=${4:+--start=$4}
exec "$build/tools/soak" --data="$build/data" --keys="$keys" --seed="$seed" $start
