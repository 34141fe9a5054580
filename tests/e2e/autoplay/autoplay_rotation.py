#!/usr/bin/env python3
"""Two autoplay rotations from a fresh data folder, headless: every one of the seven activities is
finished exactly twice (14 "已完成"), each rotation plays the seven once, the run ends by itself with
status 0, and nothing but the game's own progress markers is logged at error level.

Usage: autoplay_rotation.py KIDSGAME WORKDIR SEED
"""
import collections
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gamelog  # noqa: E402

CYCLES = 2
TIMEOUT = 240


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        sys.exit(2)
    app, work, seed = sys.argv[1:]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    data = os.path.join(work, "data")
    cmd = [app, "--headless", "--autoplay", "--autoplay-cycles", str(CYCLES), "--seed", seed, "--fresh",
           "--data-dir", data]
    status, lines, seconds = gamelog.run(cmd, TIMEOUT)
    with open(os.path.join(work, "run.log"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    print("seed %s: %.1f s wall" % (seed, seconds))

    if status != 0:
        gamelog.fail("exit status %d (4: the autoplay found no progress)" % status, lines)
    bad = gamelog.unexpected_errors(lines)
    if bad:
        gamelog.fail("unexpected error lines:\n  " + "\n  ".join(bad[:20]), lines)
    done = lines.count(gamelog.DONE_MARK)
    if done != 7 * CYCLES:
        gamelog.fail("%d activities finished (\"已完成\"), expected %d" % (done, 7 * CYCLES), lines)
    finishes = gamelog.finished(lines)
    names = [name for name, _ in finishes]
    counts = collections.Counter(names)
    if sorted(counts) != sorted(gamelog.ACTIVITIES) or set(counts.values()) != {CYCLES}:
        gamelog.fail("finishes per activity: %s" % dict(counts), lines)
    for cycle in range(CYCLES):
        played = names[7 * cycle:7 * cycle + 7]
        if sorted(played) != sorted(gamelog.ACTIVITIES):
            gamelog.fail("rotation %d played %s" % (cycle + 1, played), lines)
    times = [t for _, t in finishes]
    if times != sorted(times):
        gamelog.fail("finish times go backwards: %s" % times, lines)
    print("seed %s: %s" % (seed, ", ".join("%s %.1f s" % f for f in finishes)))


if __name__ == "__main__":
    main()
