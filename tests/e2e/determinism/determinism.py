#!/usr/bin/env python3
"""A whole run repeats exactly: `--headless --autoplay --seed N` for a fixed number of frames from a
fresh data folder gives the same scene hash on every run, and another seed gives another hash.
Each run is made while the machine is loaded by the run beside it.

Usage: determinism.py KIDSGAME WORKDIR
"""
import os
import re
import shutil
import subprocess
import sys

FRAMES = 9000  # two and a half minutes of play: the loading, the main screen and several activities
TIMEOUT = 240


def scene_hash(app, work, name, seed):
    data = os.path.join(work, name)
    cmd = [app, "--headless", "--autoplay", "--seed", str(seed), "--frames", str(FRAMES), "--fresh",
           "--data-dir", data, "--scene-hash"]
    return subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                            encoding="utf-8", errors="replace")


def finish(run, name):
    out, _ = run.communicate(timeout=TIMEOUT)
    found = re.findall(r"^scene hash ([0-9a-f]{16})$", out, re.M)
    if run.returncode != 0 or len(found) != 1:
        print(out[-4000:])
        print("FAIL: %s ended with status %d and %d hash line(s)" % (name, run.returncode, len(found)))
        sys.exit(1)
    return found[0]


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        sys.exit(2)
    app, work = sys.argv[1:]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    # Side by side, so that neither run has the machine to itself.
    runs = {name: scene_hash(app, work, name, seed) for name, seed in (("a", 7), ("b", 7), ("c", 8))}
    hashes = {name: finish(run, name) for name, run in runs.items()}
    print("seed 7: %s %s, seed 8: %s" % (hashes["a"], hashes["b"], hashes["c"]))
    if hashes["a"] != hashes["b"]:
        print("FAIL: two runs of seed 7 differ")
        sys.exit(1)
    if hashes["a"] == hashes["c"]:
        print("FAIL: seeds 7 and 8 give one hash: the seed does not reach the run")
        sys.exit(1)
    print("PASS")


if __name__ == "__main__":
    main()
