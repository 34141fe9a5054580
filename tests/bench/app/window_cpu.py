#!/usr/bin/env python3
"""CPU a frame of every activity and the reward in a window, against the one-picture SDL program,
at several window sizes.

Runs, for each run, size and build in turn (builds alternating),

    bench_window --width W --height H SECONDS
    bench_window --width W --height H --baseline SECONDS

one right after the other in one hold of cores 0 and 1 (behind their lock), each in a window under
its own Xvfb (`-screen 0 WxHx24`, SDL_RENDER_DRIVER=software unless --renderer says otherwise). It prints, per size, the
CPU a frame of each window (its process's CPU over its measured seconds, divided by the frames) and
its ratio to the baseline's of the same build and run; then, per build, the CPU a frame at each
size as a ratio to 1920x1080's, beside the ratio of the pixel counts.

Usage:
    window_cpu.py [--seconds 3] [--runs 1] [--sizes 1920x1080,2560x1600] [--renderer software]
                  LABEL=BENCH_WINDOW [LABEL=BENCH_WINDOW ...]
"""
import re
import statistics
import subprocess
import sys

import windowrun

LINE = re.compile(r"^(\S+(?: \S+)?)\s+([0-9.]+) fps\s+CPU\s+([0-9.]+)% of one core\s+\((\d+) frames in ([0-9.]+) s"
                  r"(?:, ([0-9.]+) ms CPU a frame)?", re.M)
REFERENCE = (1920, 1080)


def measure(program, size, seconds, renderer):
    """The game's windows and the baseline, one after the other in one hold of the cores:
    ({window: (fps, ms of CPU a frame)}, {"one picture": ...})."""
    common = [program, "--width", str(size[0]), "--height", str(size[1])]
    cmd = windowrun.in_windows([common + [str(seconds)], common + ["--baseline", str(seconds)]], size)
    run = subprocess.run(cmd, env=windowrun.window_env(renderer), capture_output=True, text=True, errors="replace")
    if run.returncode != 0:
        sys.exit(f"FAIL: {' '.join(cmd)} exited with {run.returncode}\n{run.stdout}{run.stderr[-2000:]}")
    game, base = {}, {}
    for name, fps, cpu, frames, wall, per_frame in LINE.findall(run.stdout):
        ms = float(per_frame) if per_frame else float(cpu) / 100.0 * float(wall) / int(frames) * 1000.0
        (base if name == "one picture" else game)[name] = (float(fps), ms)
    if "one picture" not in base or not game:
        sys.exit(f"FAIL: no figures from {' '.join(cmd)}\n{run.stdout}")
    print(f"# {program} {windowrun.size_name(size)}: "
          + ", ".join(f"{n} {v[1]:.3f} ms {v[0]:.1f} fps" for n, v in {**game, **base}.items()),
          file=sys.stderr, flush=True)
    return game, base


def main():
    parser = windowrun.parser(__doc__, "BENCH_WINDOW")
    parser.add_argument("--seconds", type=float, default=3.0)
    parser.add_argument("--sizes", default="1920x1080,2560x1600", help="WxH,WxH,...")
    args = parser.parse_args()
    builds = windowrun.builds(args.builds)
    sizes = [windowrun.size_arg(s) for s in args.sizes.split(",")]
    # (label, size) -> [(game results, baseline results) per run]
    results = {}
    for _ in range(args.runs):
        for size in sizes:
            for label, program in builds:
                results.setdefault((label, size), []).append(measure(program, size, args.seconds, args.renderer))
    labels = [label for label, _ in builds]
    for size in sizes:
        runs = {label: results[(label, size)] for label in labels}
        windows = list(runs[labels[0]][0][0])
        print(f"\n{windowrun.size_name(size)}: ms of CPU a frame, each run (ratio to the one-picture program "
              "of the same run); fps below 59 marked")
        print("| window | " + " | ".join(labels) + " |")
        print("|---|" + "---|" * len(labels))
        for name in windows + ["one picture"]:
            cells = []
            for label in labels:
                parts = []
                for game, base in runs[label]:
                    fps, ms = (base if name == "one picture" else game).get(name, (0.0, 0.0))
                    ratio = "" if name == "one picture" else f" ({ms / base['one picture'][1]:.2f})"
                    parts.append(f"{ms:.3f}{ratio}" + (f" {fps:.0f} fps" if fps < 59.0 else ""))
                cells.append(", ".join(parts))
            print(f"| {name} | " + " | ".join(cells) + " |")
    if REFERENCE not in sizes or len(sizes) < 2:
        return
    for label in labels:
        ref = results[(label, REFERENCE)]
        windows = list(ref[0][0]) + ["one picture"]
        print(f"\n{label}: ms of CPU a frame (median of the runs), and its ratio to 1920x1080's")
        print("| window | " + " | ".join(windowrun.size_name(s) for s in sizes) + " |")
        print("|---|" + "---|" * len(sizes))
        pixels = REFERENCE[0] * REFERENCE[1]
        print("| pixels, ratio | " + " | ".join(f"{s[0] * s[1] / pixels:.2f}" for s in sizes) + " |")

        def median_ms(size, name):
            return statistics.median((base if name == "one picture" else game)[name][1]
                                     for game, base in results[(label, size)])

        for name in windows:
            base_ms = median_ms(REFERENCE, name)
            cells = [f"{median_ms(s, name):.3f} ({median_ms(s, name) / base_ms:.2f})" for s in sizes]
            print(f"| {name} | " + " | ".join(cells) + " |")


if __name__ == "__main__":
    main()
