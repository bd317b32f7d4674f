#!/bin/sh
# A long random-key soak of the whole program: bench/soak.sh [KEYS] [SEED] [BUILD_DIR] [START]
# (defaults 200000 keys, seed 1, build; START a node every run begins at, e.g. 45). Prints the seed, the keys typed, the runs and the
# screens reached; on a failure the seed and the last keys, with exit status 1.
set -e
keys=${1:-200000}
seed=${2:-1}
build=${3:-build}
start=${4:+--start=$4}
exec "$build/tools/soak" --data="$build/data" --keys="$keys" --seed="$seed" $start
