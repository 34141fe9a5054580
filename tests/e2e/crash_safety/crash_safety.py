#!/usr/bin/env python3
"""Kills kidsgame with SIGKILL at random moments of its start-up writes and starts it again.

The writes at risk: the first-run copy of the packaged bundles into <data>/DownLoad/android, the
version file written there last ("Version.txt"), the repair of an installed bundle damaged
before the start (garbled or cut short; it is copied again from the packaged folder when it is
loaded), and the stored preferences (prefs.json, written
when the consent is accepted; it also holds the player data "LocalData", seeded here with a
non-default value that every later write must carry over). A calibration run measures when each
write happens; then each of the kills lands at a random delay inside one of these spans (a few
anywhere in 0-800 ms). Each killed run is followed by a restart that must reach the main screen;
after every run prefs.json and Version.txt must parse as JSON, the player data must be unchanged,
and a download folder with a version file must hold every packaged file byte for byte. A last
clean run must reach the main screen over a complete, identical download folder.

Usage: crash_safety.py KIDSGAME WORKDIR [KILLS] [SEED]
"""
import collections
import hashlib
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import threading
import time

# Deadlines grow with the build: a sanitizer build runs several times slower (see kids_e2e).
DEADLINE_SCALE = float(os.environ.get("KIDS_DEADLINE_SCALE", "1"))

UICLONE = "Canvas/UIClone/"
CONSENT = UICLONE + "UIMsgProtection"
MAIN = UICLONE + "UIMain"
LOCAL_DATA = {"StoragePlayData": {"_gameStep": 3, "_musicState": True, "_soundState": False,
                                  "_musicVolume": 0.5, "_soundVolume": 0.25},
              "StorageCommonData": {"_isRateUs": False}}

# Scripts for the runs that are killed: they mark where they are and then idle until killed
# (headless frames run as fast as they can, so the idle wait is far longer than any kill delay).
KILLED_WITH_CONSENT = """\
wait-active {consent} 10
sync CONSENT
tap-object {consent}/BtnAccept
wait-active {main} 5
sync MAIN
wait 100000000
""".format(consent=CONSENT, main=MAIN)
KILLED_WITHOUT_CONSENT = """\
wait-active {main} 10
sync MAIN
wait 100000000
""".format(main=MAIN)
# Scripts for the restarts: whatever the stored flag says, the road must end on the main screen.
RESTART_WITH_CONSENT = """\
wait-active {consent} 10
expect-missing {main}
tap-object {consent}/BtnAccept
wait-active {main} 5
expect-missing {consent}
""".format(consent=CONSENT, main=MAIN)
RESTART_WITHOUT_CONSENT = """\
wait-active {main} 10
expect-missing {consent}
""".format(consent=CONSENT, main=MAIN)


class Failure(Exception):
    pass


LIVE = set()  # games still running, ended with the test when ctest stops it


def stop_live(*_):
    for proc in list(LIVE):
        proc.kill()
    sys.exit(1)


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def tree_hashes(root):
    hashes = {}
    for folder, _, files in os.walk(root):
        for name in files:
            path = os.path.join(folder, name)
            hashes[os.path.relpath(path, root)] = sha256(path)
    return hashes


def write_atomically(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path + ".test", "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(path + ".test", path)


class Layout:
    def __init__(self, app, work):
        app_dir = os.path.dirname(os.path.abspath(app))
        self.packaged = os.path.join(app_dir, "StreamingAssets", "android")
        self.packaged_version = os.path.join(app_dir, "Resources", "versionfile", "Version.txt")
        for path in (self.packaged, self.packaged_version):
            if not os.path.exists(path):
                raise Failure("%s is missing: build the `content` target first" % path)
        self.expected = tree_hashes(self.packaged)
        with open(self.packaged_version, encoding="utf-8") as f:
            self.version = json.load(f)
        self.data = os.path.join(work, "data")
        self.download = os.path.join(self.data, "DownLoad", "android")
        self.prefs = os.path.join(self.data, "prefs.json")
        self.version_file = os.path.join(self.download, "Version.txt")


# --- what is on disk ---------------------------------------------------------------------------

def read_json(path, what):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except (ValueError, UnicodeDecodeError) as error:
        raise Failure("%s is corrupt: %s" % (what, error))


def read_prefs(layout):
    """The stored preferences; they must parse and carry the player data unchanged."""
    if not os.path.exists(layout.prefs):
        raise Failure("prefs.json is gone")
    prefs = read_json(layout.prefs, "prefs.json")
    if not isinstance(prefs, dict):
        raise Failure("prefs.json is not a JSON object: %r" % prefs)
    if "LocalData" not in prefs:
        raise Failure("prefs.json lost the player data LocalData: %r" % prefs)
    try:
        local = json.loads(prefs["LocalData"])
    except (TypeError, ValueError) as error:
        raise Failure("the player data LocalData is corrupt: %s" % error)
    for record, fields in LOCAL_DATA.items():
        for field, value in fields.items():
            if local.get(record, {}).get(field) != value:
                raise Failure("the player data changed: %s.%s is %r, not %r"
                              % (record, field, local.get(record, {}).get(field), value))
    return prefs


def copy_state(layout, damaged=None):
    """'none', 'partial' (a copy under way or broken off), or 'complete' (checked byte for byte).
    `damaged` (path, digest) is a bundle damaged on purpose that may still hold its damaged bytes."""
    if not os.path.exists(layout.download):
        return "none"
    if not os.path.exists(layout.version_file):
        return "partial"
    version = read_json(layout.version_file, "Version.txt")
    if version.get("Version") != layout.version["Version"]:
        return "partial"  # an older version: the next start copies again
    if version != layout.version:
        raise Failure("Version.txt names version %s but differs from the packaged one" % version["Version"])
    # The version file is written last: with it there, every packaged file must be there whole.
    for rel, digest in layout.expected.items():
        path = os.path.join(layout.download, rel)
        if not os.path.exists(path):
            raise Failure("the copy is marked done but %s is missing" % rel)
        if sha256(path) != digest and (rel, sha256(path)) != damaged:
            raise Failure("the copy is marked done but %s differs from the packaged file" % rel)
    return "complete"


def check_disk(layout, damaged=None):
    read_prefs(layout)
    return copy_state(layout, damaged)


# --- runs --------------------------------------------------------------------------------------

class Run:
    """kidsgame headless over an input script; stdout's sync marks are timed from the start."""

    def __init__(self, app, layout, script, name, work):
        path = os.path.join(work, name + ".txt")
        with open(path, "w", encoding="utf-8") as f:
            f.write(script)
        self.log_path = os.path.join(work, name + ".log")
        self.log = open(self.log_path, "w", encoding="utf-8")
        self.marks = {}
        self.start = time.monotonic()
        self.proc = subprocess.Popen([app, "--headless", "--data-dir", layout.data, "--input-script", path],
                                     stdout=subprocess.PIPE, stderr=self.log, text=True)
        LIVE.add(self.proc)
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()

    def _read(self):
        for line in self.proc.stdout:
            self.marks.setdefault(line.strip(), time.monotonic() - self.start)

    def kill_at(self, delay):
        left = self.start + delay - time.monotonic()
        if left > 0.002:
            time.sleep(left - 0.002)
        while time.monotonic() < self.start + delay:
            pass
        alive = self.proc.poll() is None
        if alive:
            os.kill(self.proc.pid, signal.SIGKILL)
        self.finish()
        return alive

    def finish(self, timeout=60):
        timeout *= DEADLINE_SCALE
        try:
            self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
            raise Failure("kidsgame did not end within %d s" % timeout)
        finally:
            LIVE.discard(self.proc)
            self.reader.join(timeout=5)
            self.log.close()
        return self.proc.returncode

    def log_tail(self):
        with open(self.log_path, encoding="utf-8", errors="replace") as f:
            return "\n".join(line for line in f.read().splitlines()[-25:])


def restart(app, layout, work, name):
    """A start that is not killed: it must reach the main screen."""
    accepted = read_prefs(layout).get("IsShowPrivacy") == 1
    run = Run(app, layout, RESTART_WITHOUT_CONSENT if accepted else RESTART_WITH_CONSENT, name, work)
    status = run.finish()
    if status != 0:
        raise Failure("the %s (consent %s) ended with status %d\n%s"
                      % (name, "accepted" if accepted else "pending", status, run.log_tail()))
    state = check_disk(layout)
    if state != "complete":
        raise Failure("the %s reached the main screen with an unfinished copy (%s)" % (name, state))
    os.remove(run.log_path)


# --- calibration: when does each write happen? -------------------------------------------------

def calibrate(app, layout, work):
    """Seconds from launch to each write's span: on a first start, the first copied bundle and
    the version file; on a start after the copy, the consent shown and the main screen (the
    consent's write lies between them). The median of three runs each."""
    times = collections.defaultdict(list)
    for first_start in (True, True, True, False, False, False):
        if first_start:
            shutil.rmtree(layout.data, ignore_errors=True)
        seed_prefs(layout, accepted=False)
        seen = {}
        run = Run(app, layout, KILLED_WITH_CONSENT, "calibration", work)
        while run.proc.poll() is None and "MAIN" not in run.marks:
            now = time.monotonic() - run.start
            if "copy" not in seen and os.path.isdir(layout.download) and any(os.scandir(layout.download)):
                seen["copy"] = now
            if "version" not in seen and os.path.exists(layout.version_file):
                seen["version"] = now
            time.sleep(0.0002)
        run.kill_at(0)
        if "MAIN" not in run.marks or (first_start and len(seen) != 2):
            raise Failure("the calibration run did not reach the main screen (%s)\n%s"
                          % (sorted(seen), run.log_tail()))
        if first_start:
            times["copy"].append(seen["copy"])
            times["version"].append(seen["version"])
        else:
            times["consent"].append(run.marks["CONSENT"])
            times["main"].append(run.marks["MAIN"])
    os.remove(run.log_path)
    return {key: sorted(values)[1] for key, values in times.items()}


def seed_prefs(layout, accepted):
    prefs = {"LocalData": json.dumps(LOCAL_DATA, separators=(",", ":"))}
    if accepted:
        prefs["IsShowPrivacy"] = 1
    write_atomically(layout.prefs, json.dumps(prefs))


# --- the kills ---------------------------------------------------------------------------------

# Bundles the start-up road loads (the tables, the main screen and what it depends on): damaged,
# they are repaired from the packaged folder during the next start.
REPAIRED = ["config.ab", "ui/common.ab", "ui/remote/prefabs/uimain.ab"]


def damage(layout, rng):
    """Garbles or cuts short one installed bundle; (its path, the damaged bytes' digest)."""
    rel = rng.choice(REPAIRED)
    path = os.path.join(layout.download, rel)
    with open(path, "rb") as f:
        data = bytearray(f.read())
    if rng.random() < 0.5:
        del data[len(data) // 2:]
    else:
        start = len(data) // 3
        data[start:start + 64] = bytes(b ^ 0xFF for b in data[start:start + 64])
    with open(path, "wb") as f:
        f.write(data)
    return rel, sha256(path)


def prepare(layout, target, rng):
    """Sets the data folder up so that the write under test happens in the next start; for a
    repair, the damaged bundle."""
    if target == "repair":
        # The first start has nothing installed yet to damage: it copies instead.
        return damage(layout, rng) if copy_state(layout) == "complete" else None
    if target in ("copy", "version"):
        if rng.random() < 0.5 or not os.path.exists(layout.version_file):
            shutil.rmtree(os.path.join(layout.data, "DownLoad"), ignore_errors=True)  # first install
        else:
            old = dict(layout.version, Version="v0_0_1")  # an update of the packaged content
            write_atomically(layout.version_file, json.dumps(old))
    if target == "save":
        prefs = read_prefs(layout)
        prefs.pop("IsShowPrivacy", None)
        write_atomically(layout.prefs, json.dumps(prefs))


def pick_delay(target, timeline, rng):
    if target == "copy":
        return rng.uniform(timeline["copy"] * 0.8, timeline["version"])
    if target == "version":
        return rng.uniform(timeline["version"] - 0.004, timeline["version"] + 0.002)
    if target == "save":
        return rng.uniform(timeline["consent"], timeline["main"] + 0.003)
    if target == "repair":
        return rng.uniform(0.0, timeline["main"] + 0.003)
    return rng.uniform(0.0, 0.8)


def where(run, layout, state_before, state_after, consent_before, damaged=None):
    """Where the kill landed, from what the run said and what it left on disk."""
    if state_before != "complete":
        if state_after == "none":
            return "before the copy"
        if state_after == "partial":
            copied = all(os.path.exists(os.path.join(layout.download, rel)) for rel in layout.expected)
            return "at the version write" if copied else "in the copy"
        if "MAIN" not in run.marks and "CONSENT" not in run.marks:
            return "after the version write"
    if consent_before and "CONSENT" in run.marks and "MAIN" not in run.marks:
        saved = read_prefs(layout).get("IsShowPrivacy") == 1
        return "just after the consent save" if saved else "at the consent, before its save"
    if "MAIN" in run.marks:
        return "on the main screen"
    if damaged is not None:
        return "while repairing a bundle"
    return "between the writes"


def main():
    if len(sys.argv) not in (3, 4, 5):
        print(__doc__)
        return 2
    app, work = os.path.abspath(sys.argv[1]), sys.argv[2]
    kills = int(sys.argv[3]) if len(sys.argv) > 3 else 50
    seed = int(sys.argv[4]) if len(sys.argv) > 4 else int(time.time())
    rng = random.Random(seed)
    signal.signal(signal.SIGTERM, stop_live)
    began = time.monotonic()
    try:
        layout = Layout(app, work)
        shutil.rmtree(work, ignore_errors=True)
        os.makedirs(work)
        timeline = calibrate(app, layout, work)
        print("seed %d; timeline (ms from launch): %s" % (
            seed, ", ".join("%s %.1f" % (k, v * 1000) for k, v in sorted(timeline.items(), key=lambda i: i[1]))))

        shutil.rmtree(layout.data, ignore_errors=True)
        seed_prefs(layout, accepted=False)
        targets = (["copy", "version", "save", "repair"] * kills)[:kills - kills // 5] + ["anywhere"] * (kills // 5)
        rng.shuffle(targets)
        landed = collections.Counter()
        for index, target in enumerate(targets, 1):
            damaged = prepare(layout, target, rng)
            state_before = check_disk(layout, damaged)
            consent_before = read_prefs(layout).get("IsShowPrivacy") != 1
            delay = pick_delay(target, timeline, rng)
            run = Run(app, layout, KILLED_WITH_CONSENT if consent_before else KILLED_WITHOUT_CONSENT,
                      "kill%02d" % index, work)
            if not run.kill_at(delay):
                raise Failure("kill %d: kidsgame ended on its own (status %s) before %.1f ms\n%s"
                              % (index, run.proc.returncode, delay * 1000, run.log_tail()))
            try:
                state_after = check_disk(layout, damaged)
            except Failure as failure:
                raise Failure("after kill %d (%s, %.1f ms): %s" % (index, target, delay * 1000, failure))
            spot = where(run, layout, state_before, state_after, consent_before, damaged)
            landed[spot] += 1
            os.remove(run.log_path)
            try:
                restart(app, layout, work, "restart%02d" % index)
            except Failure as failure:
                raise Failure("restart after kill %d (%s, %.1f ms, %s): %s"
                              % (index, target, delay * 1000, spot, failure))

        restart(app, layout, work, "final run")
        if tree_hashes(layout.download).keys() - layout.expected.keys() - {"Version.txt"}:
            leftovers = sorted(tree_hashes(layout.download).keys() - layout.expected.keys() - {"Version.txt"})
            raise Failure("the download folder holds files that are not packaged: %s" % leftovers)
        print("%d kills landed: %s" % (kills, ", ".join("%s %d" % i for i in landed.most_common())))
        print("final run: main screen, %d packaged files identical in the download folder"
              % len(layout.expected))
    except Failure as failure:
        print("FAIL (seed %d): %s" % (seed, failure))
        return 1
    print("%.1f s in all" % (time.monotonic() - began))
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
