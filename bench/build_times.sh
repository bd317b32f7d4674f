#!/usr/bin/env bash
# The build's own figures: continuous integration (.ci/run) on a fresh clone, stage by
# stage, and the rebuild after one file of src/workbook is touched.
#
#   bench/build_times.sh [-c CPUS] [-r ROUNDS] [-k] [COMMIT...]
#
# For each round and each COMMIT (default HEAD; the commits alternate, in an order that
# turns each round) the repository is cloned into a scratch folder and
# `CI=true taskset -c CPUS bash .ci/run` runs there without ccache (CPUS defaults to 0,1:
# two processors). The stages are told apart by the "== stage:" lines the run prints: the
# normal build (package check, configure, build and the web build), its tests, the
# sanitizer build (the browser test runs meanwhile), the wait for the browser test after
# it, the sanitizer tests, and the fuzz build with its short runs (a run that prints no
# such lines is cut at its two ctest runs). Then, in the clone's normal build,
# src/workbook/calculation.cpp is touched and `cmake --build` rebuilds (three times;
# the median). The table gives each figure's median over the rounds, in seconds of wall
# time, and the CPU time (user + system of the run and its children). The clones are
# removed unless -k is given. The machine's load average is printed beside each run: the
# figures hold only for runs taken side by side under the same load.
set -euo pipefail
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cpus=0,1
rounds=1
keep=0
while getopts c:r:k opt; do
    case $opt in
    c) cpus=$OPTARG ;;
    r) rounds=$OPTARG ;;
    k) keep=1 ;;
    *) exit 2 ;;
    esac
done
shift $((OPTIND - 1))
commits=("$@")
[ ${#commits[@]} -gt 0 ] || commits=(HEAD)

python3 - "$repo" "$cpus" "$rounds" "$keep" "${commits[@]}" <<'PY'
import os, re, resource, shutil, statistics, subprocess, sys, tempfile, time

repo, cpus, rounds, keep = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4] == "1"
commits = sys.argv[5:]
# The stages as the run names them ("== stage: NAME" lines); an older run that names none
# is cut at its two ctest runs, and its browser test is then part of the normal tests.
steps = ["normal build", "normal tests", "sanitizer build", "browser test", "sanitizer tests",
         "fuzz build and runs"]
stages = steps + ["total", "CPU total", "touch one workbook .cpp"]
env = dict(os.environ, CI="true", CCACHE_DISABLE="1")
for v in ("CMAKE_CXX_COMPILER_LAUNCHER", "CMAKE_C_COMPILER_LAUNCHER"):
    env.pop(v, None)

def children_cpu():
    r = resource.getrusage(resource.RUSAGE_CHILDREN)
    return r.ru_utime + r.ru_stime

def one_run(commit, n):
    work = tempfile.mkdtemp(prefix="np-build-times-")
    clone = os.path.join(work, "src")
    subprocess.run(["git", "clone", "-q", repo, clone], check=True)
    subprocess.run(["git", "-C", clone, "checkout", "-q", commit], check=True)
    load = os.getloadavg()[0]
    marks = {}
    tests = []
    cpu0, t0 = children_cpu(), time.monotonic()
    log = open(os.path.join(work, "ci.log"), "w")
    p = subprocess.Popen(["taskset", "-c", cpus, "bash", ".ci/run"], cwd=clone, env=env,
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, errors="replace")
    ctests = 0
    for line in p.stdout:
        log.write(line)
        now = time.monotonic() - t0
        m = re.match(r"== stage: (.*)", line)
        if m:
            marks[m.group(1).strip()] = now
        if line.startswith("Test project "):
            marks[f"ctest{ctests}"] = now
        elif line.startswith("Total Test time"):
            marks[f"ctest{ctests}-end"] = now
            ctests += 1
        m = re.search(r"tests passed, (\d+) tests failed out of (\d+)", line)
        if m: tests.append(f"{m.group(2)} tests, {m.group(1)} failed")
    rc = p.wait()
    end = time.monotonic() - t0
    cpu = children_cpu() - cpu0
    log.close()
    if rc != 0 or ctests < 2:
        sys.exit(f"build_times: .ci/run of {commit} failed (status {rc}); see {work}/ci.log")
    if all(st in marks for st in steps):
        starts = [marks[st] for st in steps] + [end]
        fig = {st: starts[i + 1] - starts[i] for i, st in enumerate(steps)}
        fig["normal build"] = starts[1]
    else:
        fig = {
            "normal build": marks["ctest0"],
            "normal tests": marks["ctest0-end"] - marks["ctest0"],
            "sanitizer build": marks["ctest1"] - marks["ctest0-end"],
            "browser test": 0.0,
            "sanitizer tests": marks["ctest1-end"] - marks["ctest1"],
            "fuzz build and runs": end - marks["ctest1-end"],
        }
    fig.update({"total": end, "CPU total": cpu})
    # The rebuild after one file of the workbook changes.
    build = os.path.join(clone, "build")
    touched = os.path.join(clone, "src", "workbook", "calculation.cpp")
    times = []
    for _ in range(3):
        os.utime(touched)
        t = time.monotonic()
        subprocess.run(["taskset", "-c", cpus, "cmake", "--build", build, f"-j{len(expand(cpus))}"],
                       env=env, check=True, stdout=subprocess.DEVNULL)
        times.append(time.monotonic() - t)
    fig["touch one workbook .cpp"] = statistics.median(times)
    print(f"run {n} of {commit}: load average {load:.1f} at the start; {'; '.join(tests)}; "
          + ", ".join(f"{k} {v:.0f} s" for k, v in fig.items()), flush=True)
    if keep:
        print(f"  kept in {work}", flush=True)
    else:
        shutil.rmtree(work, ignore_errors=True)
    return fig

def expand(spec):
    out = []
    for part in spec.split(","):
        a, _, b = part.partition("-")
        out += list(range(int(a), int(b or a) + 1))
    return out

results = {c: [] for c in commits}
for r in range(rounds):
    order = commits[r % len(commits):] + commits[:r % len(commits)]
    for c in order:
        results[c].append(one_run(c, r + 1))

def mmss(s):
    return f"{int(s) // 60}:{int(s) % 60:02d}"
print()
print(f"medians of {rounds} round(s) on processors {cpus}, wall time m:ss (CPU total: user + system)")
print("| stage | " + " | ".join(commits) + " |")
print("|---|" + "---|" * len(commits))
for s in stages:
    print(f"| {s} | " + " | ".join(mmss(statistics.median(f[s] for f in results[c])) for c in commits) + " |")
PY
