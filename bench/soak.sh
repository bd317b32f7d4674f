#!/bin/sh
# A long random-key soak of the whole program: bench/soak.sh [KEYS] [SEED] [BUILD_DIR]
# (defaults 200000 keys, seed 1, build). Prints the seed, the keys typed, the runs and the
# screens reached; on a failure the seed and the last keys, with exit status 1.
set -e
keys=${1:-200000}
seed=${2:-1}
build=${3:-build}
exec "$build/tools/soak" --data="$build/data" --keys="$keys" --seed="$seed"
