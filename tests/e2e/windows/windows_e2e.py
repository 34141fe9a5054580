#!/usr/bin/env python3
"""The windows no road of the game opens, played through the real executable, headless.

Each case starts the game in a fresh data folder, accepts the terms, then plays the window's input
script (WINDOW.txt beside this file): `open-window` brings the window up, the script plays it through
and closes it; this runner then checks the scene dump, the log and the stored player data.

Usage: windows_e2e.py KIDSGAME WORKDIR WINDOW, WINDOW one of UIStudy, UIRateUs, UIGameGuide, UIAnimation.
"""
import json
import os
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def fail(message, run=None):
    print("FAIL:", message)
    if run is not None:
        print("--- exit status", run.returncode)
        print("--- stderr\n" + run.stderr[-6000:])
    sys.exit(1)


def script(name, work, prelude=True):
    parts = []
    if prelude:
        with open(os.path.join(HERE, "start.txt"), encoding="utf-8") as f:
            parts.append(f.read())
    with open(os.path.join(HERE, name + ".txt"), encoding="utf-8") as f:
        parts.append(f.read().replace("{work}", work))
    parts.append("quit\n")
    return "".join(parts)


def play(app, work, data, name, text, fresh=True):
    path = os.path.join(work, name + ".run.txt")
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    cmd = [app, "--headless", "--seed", "11", "--data-dir", data, "--input-script", path]
    if fresh:
        cmd.append("--fresh")
    run = subprocess.run(cmd, capture_output=True, text=True, timeout=150)
    if run.returncode != 0:
        fail("%s ended with status %d" % (name, run.returncode), run)
    return run


def load_dump(work, name):
    with open(os.path.join(work, name + ".json"), encoding="utf-8") as f:
        return json.load(f)


def find(dump, path):
    for obj in dump["objects"]:
        if obj["path"] == path:
            return obj
    return None


def log_lines(dump, level=None):
    return [line["text"] for line in dump["log"] if level is None or line["level"] == level]


def stored(data):
    """The player data: the JSON text under "LocalData" of the stored preferences."""
    with open(os.path.join(data, "prefs.json"), encoding="utf-8") as f:
        return json.loads(json.load(f).get("LocalData", "{}"))


def no_errors(dump, name):
    # The start-up road logs its progress markers ("!!! ...") at error level.
    errors = [line["text"] for line in dump["log"] if line["level"] in ("error", "exception")
              and not line["text"].startswith("!!!")]
    if errors:
        fail("%s logged errors: %s" % (name, errors))


def case_study(app, work, data):
    play(app, work, data, "UIStudy", script("UIStudy", work))
    dump = load_dump(work, "study")
    image = find(dump, "Canvas/UIClone/UIStudy/ImageMain")
    if image is None or not str(image.get("sprite", "")).endswith("草莓"):
        fail("the fourth card (草莓) is not shown: %s" % (image,))
    no_errors(dump, "UIStudy")


def case_rateus(app, work, data):
    play(app, work, data, "UIRateUs", script("UIRateUs", work))
    dump = load_dump(work, "rateus")
    opened = [t for t in log_lines(dump) if t.startswith("OpenURL")]
    if opened != ["OpenURL (headless): https://example.org/kidsgame"]:
        fail("the store page must open once, for the five stars only: %s" % opened)
    if "UIRateUs: rated 5 stars" not in log_lines(dump):
        fail("the rating was not reported")
    no_errors(dump, "UIRateUs")
    if stored(data).get("StorageCommonData", {}).get("_isRateUs") is not True:
        fail("IsRateUs is not stored: %s" % stored(data))
    # Anything but a web or store address never reaches the system's opener.
    bad = os.path.join(work, "bad.txt")
    with open(bad, "w", encoding="utf-8") as f:
        f.write("wait-active Canvas/UIClone/UIMain 5\nopen-window UIRateUs file:///etc/passwd\nquit\n")
    run = subprocess.run([app, "--headless", "--data-dir", data, "--input-script", bad],
                         capture_output=True, text=True, timeout=150)
    if run.returncode != 3 or "is not an http, https or market address" not in run.stderr:
        fail("a file address must fail the script line", run)


def case_guide(app, work, data):
    play(app, work, data, "UIGameGuide", script("UIGameGuide", work))
    guides = stored(data).get("StorageGuideData", {})
    if guides.get("_listGuideId") != [1, 2] or guides.get("_listBigStepId") != [10]:
        fail("the completed guides are not stored: %s" % guides)
    no_errors(load_dump(work, "guide"), "UIGameGuide")
    play(app, work, data, "UIGameGuide_again", script("UIGameGuide_again", work, prelude=False), fresh=False)


def case_animation(app, work, data):
    play(app, work, data, "UIAnimation", script("UIAnimation", work))
    dump = load_dump(work, "animation")
    number = find(dump, "Canvas/UIClone/UIAnimation/Sample/Counter/Num")
    if number is None or number.get("text") != "160":
        fail("the counter must end at 100 + 2 icons x 3 copies x 10: %s" % (number,))
    if log_lines(dump).count("UIAnimation: every copy arrived") != 1:
        fail("the finish callback must run exactly once")
    left = [o["path"] for o in dump["objects"]
            if o["path"].count("/") == 3 and o["path"].startswith("Canvas/UIClone/UIAnimation/")
            and o["name"] not in ("BgMask", "Sample")]
    if left:
        fail("copies are left behind: %s" % left)
    no_errors(dump, "UIAnimation")


CASES = {"UIStudy": case_study, "UIRateUs": case_rateus, "UIGameGuide": case_guide, "UIAnimation": case_animation}


def main():
    if len(sys.argv) != 4 or sys.argv[3] not in CASES:
        print(__doc__)
        sys.exit(2)
    app, work, name = sys.argv[1:]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    CASES[name](app, work, os.path.join(work, "data"))
    print("PASS")


if __name__ == "__main__":
    main()
