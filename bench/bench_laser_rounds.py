#!/usr/bin/env python3
"""Runs bench_laser in rounds and prints each variant's CPU time a frame and its ratio to
raw Box2D (BM_Box2DFrame): the median over the rounds, with their range.

Each round is one process with the variants' repetitions interleaved, pinned to one core,
so that a loaded machine moves every variant of a round alike; the ratio is taken within
each round. Usage: bench/bench_laser_rounds.py build/bench/bench_laser [rounds]
(CORE picks the core, 12 unless set)."""
import json
import os
import statistics
import subprocess
import sys

binary = sys.argv[1]
rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 4
core = os.environ.get("CORE", "12")
times = {}
loads = []
for _ in range(rounds):
    with open("/proc/loadavg") as f:
        loads.append(f.read().split()[0])
    run = subprocess.run(
        ["taskset", "-c", core, binary, "--benchmark_enable_random_interleaving=true",
         "--benchmark_repetitions=8", "--benchmark_min_time=0.15", "--benchmark_format=json"],
        capture_output=True, text=True, check=True)
    medians = {b["run_name"]: b["cpu_time"] for b in json.loads(run.stdout)["benchmarks"]
               if b.get("aggregate_name") == "median"}
    raw = medians["BM_Box2DFrame"]
    for name, t in medians.items():
        times.setdefault(name, []).append((t, t / raw))
print("load average (1 min) at each round:", " ".join(loads))
for name, runs in sorted(times.items()):
    t = [x for x, _ in runs]
    r = [y for _, y in runs]
    print(f"{name:28s} {statistics.median(t):6.2f} us ({min(t):.2f}-{max(t):.2f})"
          f"  x raw {statistics.median(r):.2f} ({min(r):.2f}-{max(r):.2f})")
