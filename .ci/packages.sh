# Sourced by run.sh and test.sh: makes sure the Debian packages of the build are there.
# As root it installs what is missing with apt-get; otherwise it names what is missing
# and stops.

# What the program needs to build.
nestplan_program_packages=(cmake g++ pkg-config libsdl2-dev libpng-dev zlib1g-dev)
# What the tests and benchmarks add.
nestplan_test_packages=(libgtest-dev libbenchmark-dev)
# What nestplan_ensure_packages checks: all of it, unless the script narrows the list
# (run.sh builds the program alone) or adds to it (test.sh adds the tools it drives).
nestplan_packages=("${nestplan_program_packages[@]}" "${nestplan_test_packages[@]}")

nestplan_missing_packages() {
    local p
    for p in "${nestplan_packages[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
            printf '%s\n' "$p"
        fi
    done
}

nestplan_ensure_packages() {
    local missing
    missing=$(nestplan_missing_packages | tr '\n' ' ')
    missing=${missing% }
    [ -z "$missing" ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing Debian packages: $missing" >&2
        echo "Install them as root, or run this script as root to have it done:" >&2
        echo "  apt-get install $missing" >&2
        exit 1
    fi
    echo "Installing the missing Debian packages: $missing" >&2
    export DEBIAN_FRONTEND=noninteractive
    apt-get update
    # shellcheck disable=SC2086  # one word per package
    apt-get install -y $missing
}
