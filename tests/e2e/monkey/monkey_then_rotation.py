#!/usr/bin/env python3
"""The monkey, then the autoplay, in one headless run from a fresh data folder: EVENTS random taps,
drags, long presses and back keys, after which the autoplay still finishes a whole rotation (every
one of the seven activities at least once). The run must end by itself with status 0 (so nothing
quit the game early and nothing crashed), within the time limit (nothing got stuck), logging no
error but the game's own progress markers.

Usage: monkey_then_rotation.py KIDSGAME WORKDIR SEED EVENTS TIMEOUT
"""
import os
import shutil
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "autoplay"))
import gamelog  # noqa: E402


def main():
    if len(sys.argv) != 6:
        print(__doc__)
        sys.exit(2)
    app, work, seed, events, timeout = sys.argv[1:]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    data = os.path.join(work, "data")
    cmd = [app, "--headless", "--fresh", "--data-dir", data, "--seed", seed, "--monkey", events, "--autoplay",
           "--autoplay-cycles", "1"]
    status, lines, seconds = gamelog.run(cmd, int(timeout))
    with open(os.path.join(work, "run.log"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    print("seed %s, %s events: %.1f s wall" % (seed, events, seconds))

    if status != 0:
        gamelog.fail("exit status %d (negative: killed by a signal; 4: the autoplay found no progress)" % status,
                     lines)
    bad = gamelog.unexpected_errors(lines)
    if bad:
        gamelog.fail("unexpected error lines:\n  " + "\n  ".join(bad[:20]), lines)
    sent = [i for i, line in enumerate(lines) if line.startswith("[info] monkey: %s events sent" % events)]
    if len(sent) != 1:
        gamelog.fail("the monkey did not report %s events sent; the game ended before it was done" % events,
                     lines)
    after = gamelog.finished(lines[sent[0]:])
    missing = sorted(set(gamelog.ACTIVITIES) - {name for name, _ in after})
    if missing:
        gamelog.fail("after the monkey the autoplay never finished %s" % missing, lines)
    if not any("autoplay: 1 rotation(s) done" in line for line in lines[sent[0]:]):
        gamelog.fail("the autoplay did not report its rotation done", lines)
    print("seed %s: %d activities finished after the monkey" % (seed, len(after)))


if __name__ == "__main__":
    main()
