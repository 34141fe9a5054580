#!/usr/bin/env python3
"""The start-up road on the built content, headless, in a fresh data folder.

First start: the loading window copies the packaged bundles, the consent popup comes up, accepting
opens the main screen, its start button opens an activity. Second start with the same folder: no
copy, no consent, the main screen about one second after launch.

Usage: startup_road.py KIDSGAME WORKDIR
"""
import json
import os
import shutil
import subprocess
import sys

# Deadlines grow with the build: a sanitizer build runs several times slower (see kids_e2e).
DEADLINE_SCALE = float(os.environ.get("KIDS_DEADLINE_SCALE", "1"))
ACTIVITIES = ("UIListenAndLookfor", "UISelectShap", "UIFarmOrWild", "UIAnimalShap", "UIMatchColor",
              "UISelectShapSea", "UIDuck")
COPY_LINE = "开始拷贝"

FIRST_START = """\
# the loading window is there from the first frames
wait 0.05
expect-active Canvas/UIClone/UILoading
expect-missing Canvas/UIClone/UIMain
wait-active Canvas/UIClone/UIMsgProtection 10
expect-missing Canvas/UIClone/UILoading
expect-missing Canvas/UIClone/UIMain
screenshot {work}/consent.png
tap-object Canvas/UIClone/UIMsgProtection/BtnAccept
wait-active Canvas/UIClone/UIMain 5
expect-missing Canvas/UIClone/UIMsgProtection
screenshot {work}/main.png
tap-object Canvas/UIClone/UIMain/BtnStart
wait 1
expect-missing Canvas/UIClone/UIMain
dump {work}/first.json
screenshot {work}/activity.png
"""

SECOND_START = """\
wait-active Canvas/UIClone/UIMain 1.5
expect-missing Canvas/UIClone/UIMsgProtection
dump {work}/second.json
"""


def fail(message, run=None):
    print("FAIL:", message)
    if run is not None:
        print("--- exit status", run.returncode)
        print("--- stderr\n" + run.stderr)
    sys.exit(1)


def play(app, work, data, name, script, fresh):
    path = os.path.join(work, name + ".txt")
    with open(path, "w", encoding="utf-8") as f:
        f.write(script.format(work=work))
    cmd = [app, "--headless", "--seed", "7", "--data-dir", data, "--input-script", path]
    if fresh:
        cmd.insert(2, "--fresh")
    run = subprocess.run(cmd, capture_output=True, text=True, timeout=180 * DEADLINE_SCALE)
    with open(os.path.join(work, name + ".log"), "w", encoding="utf-8") as f:
        f.write(run.stderr)
    if run.returncode != 0:
        fail("the %s ended with status %d" % (name.replace("_", " "), run.returncode), run)
    return run


def load(work, name):
    with open(os.path.join(work, name), encoding="utf-8") as f:
        return json.load(f)


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        sys.exit(2)
    app, work = sys.argv[1:]
    packaged = os.path.join(os.path.dirname(app), "StreamingAssets")
    if not os.path.isdir(packaged):
        fail("%s is missing: build the `content` target first" % packaged)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    data = os.path.join(work, "data")

    first = play(app, work, data, "first_start", FIRST_START, fresh=True)
    if COPY_LINE not in first.stderr:
        fail("the first start copied no packaged bundle", first)
    scene = load(work, "first.json")
    windows = {o["name"]: o for o in scene["objects"]
               if o["path"].startswith("Canvas/UIClone/") and o["path"].count("/") == 2}
    opened = [name for name in ACTIVITIES if name in windows and windows[name]["activeInHierarchy"]]
    if len(opened) != 1:
        fail("start should open one activity window; the windows are %s" % sorted(windows))

    second = play(app, work, data, "second_start", SECOND_START, fresh=False)
    scene = load(work, "second.json")
    copies = [line["text"] for line in scene["log"] if COPY_LINE in line["text"]]
    if copies or COPY_LINE in second.stderr:
        fail("the second start copied again: %s" % copies[:3], second)
    # wait-active returns on the first frame the main screen is up: the dump's time is when it came.
    if not 0.9 <= scene["time"] <= 1.5:
        fail("the main screen came %.2f s after launch, not about one second" % scene["time"], second)
    print("first start: %s opened; second start: main screen at %.2f s" % (opened[0], scene["time"]))
    print("PASS")


if __name__ == "__main__":
    main()
