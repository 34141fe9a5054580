#!/usr/bin/env python3
"""An autoplay rotation over a data folder with damage in it, headless: after a first run leaves a
complete data folder, one bundle of each kind (tables, sounds, voices, shared pictures, an
activity's pictures, a window, an animal) is made empty, cut in half, garbled or replaced by a
folder, and the stored preferences are garbled. The next start must play all seven activities to
their end with status 0, every damaged bundle must be the packaged one again, and the garbled
preferences must be kept aside as a ".bad" copy.

Usage: damaged_rotation.py KIDSGAME WORKDIR
"""
import hashlib
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gamelog  # noqa: E402

DAMAGE = {
    "config.ab": "garble",
    "audio.ab": "half",
    "audio/voice.ab": "empty",
    "ui/common.ab": "garble",
    "ui/pic/uiselectshap.ab": "folder",
    "ui/remote/prefabs/uiduck.ab": "half",
    "ui/pic/animal/cat.ab": "garble",
}


def digest(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def damage(path, how):
    with open(path, "rb") as f:
        data = bytearray(f.read())
    if how == "folder":
        os.remove(path)
        os.makedirs(os.path.join(path, "in-the-way"))
        return
    if how == "half":
        del data[len(data) // 2:]
    elif how == "empty":
        data = bytearray()
    else:
        start = len(data) // 3
        data[start:start + 64] = bytes(b ^ 0xFF for b in data[start:start + 64])
    with open(path, "wb") as f:
        f.write(data)


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        sys.exit(2)
    app, work = sys.argv[1:]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    data = os.path.join(work, "data")
    download = os.path.join(data, "DownLoad", "android")
    packaged = os.path.join(os.path.dirname(os.path.abspath(app)), "StreamingAssets", "android")
    play = [app, "--headless", "--autoplay", "--autoplay-cycles", "1", "--seed", "11", "--data-dir", data]

    status, lines, _ = gamelog.run(play + ["--fresh"], 240)
    if status != 0:
        gamelog.fail("the first run ended with status %d" % status, lines)
    for rel, how in DAMAGE.items():
        damage(os.path.join(download, rel), how)
    with open(os.path.join(data, "prefs.json"), "r+b") as f:
        f.seek(3)
        f.write(b"\x00garbled\x00")

    status, lines, seconds = gamelog.run(play, 240)
    with open(os.path.join(work, "run.log"), "w", encoding="utf-8") as f:
        f.write("\n".join(lines))
    print("damaged start: %.1f s wall" % seconds)
    if status != 0:
        gamelog.fail("exit status %d (4: the autoplay found no progress)" % status, lines)
    bad = gamelog.unexpected_errors(lines)
    if bad:
        gamelog.fail("unexpected error lines:\n  " + "\n  ".join(bad[:20]), lines)
    names = sorted(name for name, _ in gamelog.finished(lines))
    if names != sorted(gamelog.ACTIVITIES):
        gamelog.fail("the rotation finished %s" % names, lines)
    for rel in DAMAGE:
        path = os.path.join(download, rel)
        if not os.path.isfile(path) or digest(path) != digest(os.path.join(packaged, rel)):
            gamelog.fail("%s was not repaired" % rel, lines)
    if not any(name.endswith(".bad") for name in os.listdir(data)):
        gamelog.fail("the garbled preferences were not kept aside", lines)
    print("PASS")


if __name__ == "__main__":
    main()
