#!/usr/bin/env python3
"""Peak memory of `kidsgame` played by the autoplay, from `/usr/bin/time -v`.

Runs `kidsgame --headless --autoplay --autoplay-cycles N --fresh --data-dir D` RUNS times for each
N given and prints, per N, the maximum resident set size (min and median over the runs), the wall
and CPU time, and the game time of the last finish the autoplay logged.

Usage: rotation_memory.py KIDSGAME [--runs 5] [--cycles 1 2 10]
"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile

FINISH = re.compile(r"autoplay: (\S+) finished at ([0-9.]+) s")


def one_run(app, cycles, data):
    cmd = ["/usr/bin/time", "-v", app, "--headless", "--autoplay", "--autoplay-cycles", str(cycles),
           "--seed", "7", "--fresh", "--data-dir", data]
    run = subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True,
                         errors="replace")
    if run.returncode != 0:
        sys.exit(f"FAIL: {' '.join(cmd)} exited with {run.returncode}\n{run.stderr[-2000:]}")
    fields = {}
    for line in run.stderr.splitlines():
        key, _, value = line.strip().partition(": ")
        fields[key] = value
    finishes = FINISH.findall(run.stderr)
    if len(finishes) < 7 * cycles:
        sys.exit(f"FAIL: {cycles} rotations asked, {len(finishes)} finishes logged")
    wall = fields["Elapsed (wall clock) time (h:mm:ss or m:ss)"].split(":")
    return {
        "rss_kb": int(fields["Maximum resident set size (kbytes)"]),
        "wall_s": sum(float(x) * 60 ** i for i, x in enumerate(reversed(wall))),
        "cpu_s": float(fields["User time (seconds)"]) + float(fields["System time (seconds)"]),
        "game_s": float(finishes[-1][1]),
    }


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("kidsgame")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--cycles", type=int, nargs="+", default=[1, 2, 10])
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="kids-memory-") as work:
        data = os.path.join(work, "data")
        print("cycles  runs  maxRSS_kB_min  maxRSS_kB_median  wall_s_median  cpu_s_median  game_s")
        for cycles in args.cycles:
            runs = [one_run(args.kidsgame, cycles, data) for _ in range(args.runs)]
            rss = [r["rss_kb"] for r in runs]
            print(f"{cycles:6d}  {args.runs:4d}  {min(rss):13d}  {statistics.median(rss):16.0f}  "
                  f"{statistics.median(r['wall_s'] for r in runs):13.2f}  "
                  f"{statistics.median(r['cpu_s'] for r in runs):12.2f}  {runs[-1]['game_s']:6.1f}",
                  flush=True)


if __name__ == "__main__":
    main()
