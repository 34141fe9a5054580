#!/usr/bin/env python3
"""Memory of the game in a window over several rotations: its peak, and its resident memory at the
end of each rotation, to show whether it stays flat after the first.

Runs, for each run and build in turn (builds alternating),

    /usr/bin/time -v kidsgame --autoplay --autoplay-cycles C --seed N --fresh --data-dir D \\
        --width W --height H

in a window under Xvfb (as window_rotation.py: software renderer, no sound device) on two cores
(--cores; 0,1 waits for their lock; memory does not need quiet cores, and three rotations take
about nine minutes, so another pair may be given). Every --interval seconds it reads VmRSS and
VmHWM from /proc/PID/status of the game; the autoplay's log marks where each rotation ends (the
moment every activity has been finished that many times). It prints, per run: the largest VmRSS
before the first activity opens (the start-up), the largest during each rotation and the VmRSS at
its end, and the maximum resident set size `/usr/bin/time -v` reports for the whole process.
The samples are written to OUT/LABEL-runN.rss (seconds, VmRSS kB, VmHWM kB, rotation).

Usage:
    window_memory.py [--seed 7] [--cycles 3] [--runs 1] [--size 1920x1080] [--cores 0,1]
                     [--interval 0.1] [--renderer software] [--out DIR] LABEL=KIDSGAME [...]
"""
import os
import re
import subprocess
import sys
import tempfile
import threading
import time

import windowrun


def descendants(pid):
    """Every process below `pid`, found through /proc/PID/task/*/children."""
    found, todo = [], [pid]
    while todo:
        parent = todo.pop()
        for task in os.listdir(f"/proc/{parent}/task") if os.path.isdir(f"/proc/{parent}/task") else []:
            try:
                with open(f"/proc/{parent}/task/{task}/children") as f:
                    children = [int(c) for c in f.read().split()]
            except OSError:
                continue
            found += children
            todo += children
    return found


def game_pid(top, program):
    name = os.path.basename(program)[:15]  # /proc/PID/comm keeps 15 characters
    for pid in descendants(top):
        try:
            with open(f"/proc/{pid}/comm") as f:
                if f.read().strip() == name:
                    return pid
        except OSError:
            pass
    return None


def status_kb(pid):
    fields = {}
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                key, _, value = line.partition(":")
                if key in ("VmRSS", "VmHWM"):
                    fields[key] = int(value.split()[0])
    except OSError:
        return None
    return fields if len(fields) == 2 else None


def rotation_ends(finishes, cycles):
    """finishes: [(seconds, activity)] -> the seconds at which rotation 1, 2, ... ended."""
    times = {}
    for at, name in finishes:
        times.setdefault(name, []).append(at)
    ends = []
    for n in range(1, cycles + 1):
        if len(times) < 7 or any(len(t) < n for t in times.values()):
            break
        ends.append(max(t[n - 1] for t in times.values()))
    return ends


def one_run(label, app, args, size, out, run):
    stem = os.path.join(out, f"{label}-run{run}")
    with tempfile.TemporaryDirectory(prefix="kids-memory-") as data:
        cmd = windowrun.in_window(["/usr/bin/time", "-v", "-o", stem + ".time", app, "--autoplay",
                                   "--autoplay-cycles", str(args.cycles), "--seed", str(args.seed), "--fresh",
                                   "--data-dir", data, "--width", str(size[0]), "--height", str(size[1])],
                                  size, args.cores)
        started = time.monotonic()
        proc = subprocess.Popen(cmd, env=windowrun.window_env(args.renderer), stdout=subprocess.PIPE,
                                stderr=subprocess.STDOUT, text=True, errors="replace")
        finishes, first_open = [], []

        def read_log():
            with open(stem + ".log", "w") as log:
                for line in proc.stdout:
                    at = time.monotonic() - started
                    log.write(f"{at:9.3f} {line}")
                    finish = windowrun.FINISH_LINE.search(line)
                    if finish:
                        finishes.append((at, finish.group(1)))
                    screen = windowrun.SCREEN_LINE.search(line)
                    if screen and not first_open and screen.group(1) not in ("UIMain", "UIFlyBalloon", "other"):
                        first_open.append(at)

        reader = threading.Thread(target=read_log)
        reader.start()
        samples, pid = [], None
        while proc.poll() is None:
            pid = pid or game_pid(proc.pid, app)
            kb = status_kb(pid) if pid else None
            if kb:
                samples.append((time.monotonic() - started, kb["VmRSS"], kb["VmHWM"]))
            time.sleep(args.interval)
        reader.join()
    if proc.returncode != 0:
        sys.exit(f"FAIL: {' '.join(cmd)} exited with {proc.returncode} (log: {stem}.log)")
    with open(stem + ".time") as f:
        peak = int(re.search(r"Maximum resident set size \(kbytes\): (\d+)", f.read()).group(1))
    ends = rotation_ends(finishes, args.cycles)
    bounds = (first_open or [0.0]) + ends

    def rotation_of(at):
        return sum(1 for b in bounds if at > b)  # 0: the start-up

    with open(stem + ".rss", "w") as f:
        for at, rss, hwm in samples:
            f.write(f"{at:.2f} {rss} {hwm} {rotation_of(at)}\n")
    result = {"peak": peak, "startup": max((s[1] for s in samples if rotation_of(s[0]) == 0), default=0),
              "rotations": []}
    for n, end in enumerate(ends, start=1):
        inside = [s[1] for s in samples if rotation_of(s[0]) == n]
        at_end = next((s for s in samples if s[0] >= end), samples[-1])
        result["rotations"].append({"max": max(inside, default=0), "end": at_end[1], "hwm": at_end[2],
                                    "ended_s": end})
    print(f"# done: {stem} ({len(samples)} samples, rotations ended at "
          + ", ".join(f"{e:.1f}" for e in ends) + " s)", file=sys.stderr, flush=True)
    return result


def main():
    parser = windowrun.parser(__doc__, "KIDSGAME", cycles=3)
    parser.add_argument("--size", default="1920x1080")
    parser.add_argument("--cores", default=windowrun.MEASURING_CORES)
    parser.add_argument("--interval", type=float, default=0.1)
    parser.add_argument("--out", help="folder for the logs and samples (kept)")
    args = parser.parse_args()
    builds = windowrun.builds(args.builds)
    size = windowrun.size_arg(args.size)
    out = args.out or tempfile.mkdtemp(prefix="kids-memory-out-")
    os.makedirs(out, exist_ok=True)
    results = {label: [] for label, _ in builds}
    for run in range(args.runs):
        for label, app in builds:
            results[label].append(one_run(label, app, args, size, out, run))
    mb = lambda kb: f"{kb / 1024:.1f}"
    head = ["start-up max"] + [f"rotation {n} max / at its end" for n in range(1, args.cycles + 1)]
    print(f"\n{windowrun.size_name(size)}, MB (1 MB = 1024 kB); samples in {out}")
    print("| build, run | " + " | ".join(head) + " | peak (`time -v` max RSS) |")
    print("|---|" + "---|" * (len(head) + 1))
    for label, runs in results.items():
        for i, r in enumerate(runs):
            cells = [mb(r["startup"])] + [f"{mb(x['max'])} / {mb(x['end'])}" for x in r["rotations"]]
            print(f"| {label} {i} | " + " | ".join(cells) + f" | {mb(r['peak'])} |")


if __name__ == "__main__":
    main()
