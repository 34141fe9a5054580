#!/usr/bin/env python3
"""Two autoplay rotations from a fresh data folder, headless: every one of the seven activities is
finished exactly twice (14 "已完成"), each rotation plays the seven once, the run ends by itself with
status 0, and nothing but the game's own progress markers is logged at error level.

The progress the game keeps on the device counts the same: each activity finished twice, started
twice (a third start may have begun as the run ended), its stages done twice, and the minutes played.

Usage: autoplay_rotation.py KIDSGAME WORKDIR SEED
"""
import collections
import json
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gamelog  # noqa: E402

CYCLES = 2
# Stages of one play of each activity (farm or wild: every animal of its table once).
STAGES = {"UISelectShap": 5, "UISelectShapSea": 3, "UIAnimalShap": 3, "UIDuck": 3, "UIMatchColor": 5,
          "UIFarmOrWild": 12, "UIListenAndLookfor": 5}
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
    check_progress(os.path.join(data, "prefs.json"), lines)


def check_progress(prefs_path, lines):
    with open(prefs_path, encoding="utf-8") as f:
        progress = json.loads(json.load(f)["LocalData"]).get("StorageProgressData")
    if not progress:
        gamelog.fail("no progress stored", lines)
    for name, stages in STAGES.items():
        counts = progress["_activities"].get(name, {})
        if counts.get("finished") != CYCLES or counts.get("started") not in (CYCLES, CYCLES + 1):
            gamelog.fail("progress of %s: %s" % (name, counts), lines)
        extra = counts.get("stages", 0) - CYCLES * stages
        if not 0 <= extra < stages:
            gamelog.fail("stages of %s: %s, expected %d" % (name, counts.get("stages"), CYCLES * stages), lines)
    days = progress["_days"]
    if len(days) not in (1, 2) or sum(days.values()) <= 60:
        gamelog.fail("play time per day: %s" % days, lines)


if __name__ == "__main__":
    main()
