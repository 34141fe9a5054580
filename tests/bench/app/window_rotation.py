#!/usr/bin/env python3
"""Frame times of whole rotations in a window, split by what is on screen.

Runs, for each run, size and build in turn (builds alternating),

    kidsgame --autoplay --autoplay-cycles C --seed N --fresh --data-dir D --frame-times T \\
        --width W --height H

in a window under Xvfb (`-screen 0 WxHx24`, SDL_RENDER_DRIVER=software unless --renderer says
otherwise, SDL_AUDIODRIVER=dummy) on cores 0 and 1 behind their lock (`flock
/tmp/kidsgame-cores01.lock taskset -c 0,1`), one invocation of the game at a time. The frames are
split by the autoplay's log ("autoplay: UIDuck on screen from frame N ..."): each screen (every
activity, the balloon reward, the main screen, "other": the loading window and the consent popup)
gets its frames from the one before its logged frame on, so the frame that opens it is its own.
For each screen it prints the worst frame and the 99th percentile (nearest rank) of the frame
times (`runtime.Frame`'s wall time, drawing and presenting included), and how many frames were
over 16.7 ms; "rotation" is every frame from the first activity's opening to the end.

Usage:
    window_rotation.py [--seed 7] [--runs 1] [--cycles 1] [--sizes 1920x1080,2560x1600]
                       [--renderer software] [--out DIR] LABEL=KIDSGAME [LABEL=KIDSGAME ...]
    window_rotation.py --analyse DIR      # the tables again from a DIR written before
"""
import glob
import math
import os
import re
import subprocess
import sys
import tempfile

import windowrun

BUDGET_MS = 1000.0 / 60.0
NOT_ACTIVITIES = ("UIMain", "UIFlyBalloon", "other")
RUN_NAME = re.compile(r"(?P<label>[^/]+)-(?P<size>\d+x\d+)-seed(?P<seed>\d+)-run(?P<run>\d+)\.frames$")


def read_frames(path):
    """[(frame, start s, wall ms), ...]."""
    frames = []
    with open(path) as f:
        for line in f:
            number, start, wall = line.split()
            frames.append((int(number), float(start), float(wall)))
    return frames


def percentile(values, share):
    ordered = sorted(values)
    return ordered[max(0, math.ceil(share * len(ordered)) - 1)]


def split_by_screen(frames, screens):
    """{screen: [(frame, start, wall, seconds since that screen came), ...]} in order of appearance;
    "rotation": every frame from the first activity's opening on."""
    starts = [(max(1, frame - 1), name) for frame, name in screens]
    parts = {}
    first_activity = next((s for s, name in starts if name not in NOT_ACTIVITIES), None)
    current, since, i = "other", frames[0][1] if frames else 0.0, 0
    for number, start, wall in frames:
        while i < len(starts) and starts[i][0] <= number:
            current, since = starts[i][1], start
            i += 1
        parts.setdefault(current, []).append((number, start, wall, start - since))
        if first_activity is not None and number >= first_activity:
            parts.setdefault("rotation", []).append((number, start, wall, 0.0))
    return parts


def summary(rows):
    walls = [r[2] for r in rows]
    worst = max(rows, key=lambda r: r[2])
    return {"frames": len(rows), "worst": worst[2], "worst_frame": worst[0], "worst_after": worst[3],
            "p99": percentile(walls, 0.99), "over": sum(1 for w in walls if w > BUDGET_MS)}


def analyse_run(frames_path):
    log_path = frames_path[:-len(".frames")] + ".log"
    with open(log_path, errors="replace") as f:
        screens = windowrun.screens(f.read())
    frames = read_frames(frames_path)
    if not frames or not screens:
        sys.exit(f"FAIL: {frames_path}: no frames or no 'on screen' lines in {log_path}")
    return {name: summary(rows) for name, rows in split_by_screen(frames, screens).items()}


def one_run(label, app, size, seed, cycles, renderer, out):
    """A run more in `out` (numbered after those already there)."""
    prefix = os.path.join(out, f"{label}-{windowrun.size_name(size)}-seed{seed}-run")
    run = len(glob.glob(prefix + "*.frames"))
    stem = f"{prefix}{run}"
    with tempfile.TemporaryDirectory(prefix="kids-rotation-") as data:
        cmd = windowrun.in_window([app, "--autoplay", "--autoplay-cycles", str(cycles), "--seed", str(seed),
                                   "--fresh", "--data-dir", data, "--frame-times", stem + ".frames",
                                   "--width", str(size[0]), "--height", str(size[1])], size)
        with open(stem + ".log", "w") as log:
            status = subprocess.run(cmd, env=windowrun.window_env(renderer), stdout=log,
                                    stderr=subprocess.STDOUT).returncode
    if status != 0:
        sys.exit(f"FAIL: {' '.join(cmd)} exited with {status} (log: {stem}.log)")
    print(f"# done: {stem}", file=sys.stderr, flush=True)


def cell(s):
    return f"{s['worst']:.1f} ({s['p99']:.1f}) {s['over']}/{s['frames']}"


def tables(out):
    """One table a size: a row a screen, a column a build, each run's worst (p99) over/frames."""
    found = {}
    for path in sorted(glob.glob(os.path.join(out, "*.frames")), key=os.path.getmtime):  # builds as run
        m = RUN_NAME.search(path)
        if m:
            found.setdefault(m.group("size"), {}).setdefault(m.group("label"), []).append(analyse_run(path))
    for size, per_label in found.items():
        labels = list(per_label)
        order = []
        for runs in per_label.values():
            for run in runs:
                order += [name for name in run if name not in order and name != "rotation"]
        order.append("rotation")
        print(f"\n{size}: worst frame ms (99th percentile ms) frames over {BUDGET_MS:.1f} ms/frames, "
              "each run")
        print("| screen | " + " | ".join(labels) + " |")
        print("|---|" + "---|" * len(labels))
        for name in order:
            cells = [", ".join(cell(run[name]) for run in per_label[label] if name in run) for label in labels]
            print(f"| {name} | " + " | ".join(cells) + " |")
        print(f"\n{size}: where each run's worst frame was (frame, seconds after its screen came)")
        for label in labels:
            for i, run in enumerate(per_label[label]):
                where = [f"{name} {run[name]['worst']:.1f} ms @{run[name]['worst_frame']} "
                         f"+{run[name]['worst_after']:.2f}s" for name in order if name in run and name != "rotation"]
                print(f"  {label} run {i}: " + "; ".join(where))


def main():
    parser = windowrun.parser(__doc__, "KIDSGAME", cycles=1)
    parser.add_argument("--sizes", default="1920x1080,2560x1600", help="WxH,WxH,...")
    parser.add_argument("--out", help="folder for the frame times and logs (kept)")
    parser.add_argument("--analyse", metavar="DIR", help="only print the tables of DIR")
    args = parser.parse_args()
    if args.analyse:
        tables(args.analyse)
        return
    builds = windowrun.builds(args.builds)
    sizes = [windowrun.size_arg(s) for s in args.sizes.split(",")]
    out = args.out or tempfile.mkdtemp(prefix="kids-rotation-out-")
    os.makedirs(out, exist_ok=True)
    for _ in range(args.runs):
        for size in sizes:
            for label, app in builds:
                one_run(label, app, size, args.seed, args.cycles, args.renderer, out)
    print(f"frames and logs in {out}")
    tables(out)


if __name__ == "__main__":
    main()
