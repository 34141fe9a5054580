#!/usr/bin/env python3
"""web_bench: the web build in headless Chromium side by side with the desktop build, on the same
machine. Not a test: it prints figures for PERFORMANCE.md.

- bytes a first and a second visit transfer (nginx's `$bytes_sent`, gzip where the site has it);
- the time to the main screen on a second visit, against the desktop's second start in a window
  (Xvfb, SDL's software renderer) over the same one-second loading wait;
- frames a second and the main thread's busy time a frame (DevTools `TaskDuration`) of the main
  screen and of each activity at 1920x1080 in Chromium, against the desktop's headless frame
  (`bench_activities`, `BM_FrameAndRender`).

    taskset -c 0,1 python3 tests/bench/web/web_bench.py build/web/site build/default /tmp/web-bench [RUNS]
"""
import json
import os
import shutil
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "browser"))
from cdp import Browser, Failure  # noqa: E402
from game_e2e import CONSENT, MAIN, SERVE, first_visit, second_visit, start_activity  # noqa: E402
from play import ACTIVITIES, active, open_activity  # noqa: E402
from served import Site  # noqa: E402
from webgame import WebGame  # noqa: E402

WIDTH, HEIGHT = 1920, 1080
SETTLE, MEASURE = 2.0, 5.0
# Seeds whose first draw of the rotation is each activity on the desktop; a draw that falls
# elsewhere in the browser moves on to the next seed.
SEEDS = list(range(1, 60))


class NoShots:
    def take(self, game, what):
        pass


def median(values):
    values = sorted(values)
    return values[len(values) // 2] if values else float("nan")


def frame_figures(page, seconds):
    """Frames a second (animation frames counted in the page) and main-thread ms a frame."""
    page.evaluate("window.__frames = 0; (function f() { __frames++; requestAnimationFrame(f); })(); 0")
    metric = lambda: {m["name"]: m["value"] for m in page.send("Performance.getMetrics")["metrics"]}
    before, frames0, t0 = metric(), page.evaluate("__frames"), time.monotonic()
    time.sleep(seconds)
    after, frames1, t1 = metric(), page.evaluate("__frames"), time.monotonic()
    frames = max(1, frames1 - frames0)
    busy = (after["TaskDuration"] - before["TaskDuration"]) * 1000.0
    return frames / (t1 - t0), busy / frames


def browser_side(root, work, runs):
    site = Site(root, work, serve_script=SERVE)
    url = lambda seed: "%s?seed=%d" % (site.url, seed)
    figures = {"second_ms": [], "second_bytes": [], "second_paths": set(), "frames": {}}
    try:
        with Browser(os.path.join(work, "profile")) as browser:
            page = browser.open_page(WIDTH, HEIGHT)
            page.send("Performance.enable")
            game = WebGame(page)
            scene = first_visit(game, NoShots(), url(1))
            rows = site.settled_requests(quiet=3.0)  # the worker's copy of the site included
            figures["first_bytes"] = sum(r[3] for r in rows)
            figures["first_count"] = len(rows)
            figures["first_files"] = sorted({(r[1], r[3]) for r in rows}, key=lambda r: -r[1])[:8]
            figures["frames"]["main screen"] = frame_figures(page, MEASURE)
            page.wait_for("kidsgame_storage_idle()")
            site.settled_requests()
            for _ in range(runs):
                start = time.monotonic()
                second_visit(game, url(1))
                figures["second_ms"].append((time.monotonic() - start) * 1000.0)
                rows = site.settled_requests()
                figures["second_bytes"].append(sum(r[3] for r in rows))
                figures["second_paths"] |= {"%s %d" % (r[1], r[2]) for r in rows}
            seen = set()
            for seed in SEEDS:
                if len(seen) == len(ACTIVITIES):
                    break
                scene = second_visit(game, url(seed))
                name = start_activity(game, scene)
                if name in seen:
                    continue
                seen.add(name)
                time.sleep(SETTLE)
                figures["frames"][name] = frame_figures(page, MEASURE)
    finally:
        site.stop()
    return figures


def start_xvfb():
    # -noreset: a server that starts over when its last client leaves drops the connections still
    # in their handshake.
    proc = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "%dx%dx24" % (WIDTH, HEIGHT),
                             "-nolisten", "tcp", "-noreset"],
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    number = proc.stdout.readline().strip()
    if not number.isdigit():
        proc.kill()
        raise Failure("no Xvfb display")
    return proc, ":" + number


def desktop_start(app, data, display, script):
    """Wall ms from the process start to the sync printed once the script reached its end."""
    env = dict(os.environ, DISPLAY=display, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy",
               SDL_RENDER_DRIVER="software")
    start = time.monotonic()
    proc = subprocess.Popen([app, "--width", str(WIDTH), "--height", str(HEIGHT), "--data-dir", data,
                             "--input-script", "-"], env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL, text=True, bufsize=1)
    proc.stdin.write(script + "sync reached\n")
    proc.stdin.flush()
    for line in proc.stdout:
        if line.strip() == "reached":
            break
    elapsed = (time.monotonic() - start) * 1000.0
    proc.stdin.write("quit\n")
    proc.stdin.flush()
    proc.wait(timeout=30)
    return elapsed


def desktop_side(build, work, runs):
    app = os.path.join(build, "app", "kidsgame")
    data = os.path.join(work, "desktop-data")
    xvfb, display = start_xvfb()
    try:
        desktop_start(app, data, display, "wait-active %s 30\ntap-object %s/BtnAccept\nwait-active %s 10\n"
                      % (CONSENT, CONSENT, MAIN))
        second = [desktop_start(app, data, display, "wait-active %s 10\n" % MAIN) for _ in range(runs)]
    finally:
        xvfb.terminate()
        xvfb.wait()
    bench = os.path.join(build, "tests", "bench", "app", "bench_activities")
    out = os.path.join(work, "bench_activities.json")
    subprocess.run([bench, "--benchmark_filter=BM_FrameAndRender", "--benchmark_repetitions=3",
                    "--benchmark_report_aggregates_only=true", "--benchmark_out=" + out,
                    "--benchmark_out_format=json"], capture_output=True, timeout=600, check=True)
    frames = {}
    with open(out) as f:
        rows = json.load(f)["benchmarks"]
    for row in rows:
        if row.get("aggregate_name") == "median":
            name = row["run_name"].split("/")[1]
            frames[name] = row["real_time"] * {"ns": 1e-6, "us": 1e-3, "ms": 1.0}[row["time_unit"]]
    return {"second_ms": second, "frames": frames}


def main():
    if len(sys.argv) not in (4, 5):
        print(__doc__)
        return 2
    root, build, work = sys.argv[1:4]
    runs = int(sys.argv[4]) if len(sys.argv) == 5 else 5
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    web = browser_side(root, work, runs)
    desk = desktop_side(build, work, runs)
    print("first visit: %d requests, %.1f KB sent; largest: %s" % (
        web["first_count"], web["first_bytes"] / 1024, ", ".join("%s %.1f KB" % (p, b / 1024) for p, b in web["first_files"])))
    print("second visit: %s bytes sent (each run); requests: %s" % (web["second_bytes"], sorted(web["second_paths"])))
    print("second visit to the main screen (ms): browser median %.0f of %s; desktop window median %.0f of %s; "
          "ratio %.2f" % (median(web["second_ms"]), ["%.0f" % v for v in web["second_ms"]],
                          median(desk["second_ms"]), ["%.0f" % v for v in desk["second_ms"]],
                          median(web["second_ms"]) / median(desk["second_ms"])))
    print("| screen | Chromium fps | Chromium main-thread ms a frame | desktop headless frame + render (ms) |")
    print("|---|---|---|---|")
    for name, (fps, busy) in web["frames"].items():
        desktop = desk["frames"].get(name)
        print("| %s | %.1f | %.2f | %s |" % (name, fps, busy, "%.3f" % desktop if desktop else "-"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
