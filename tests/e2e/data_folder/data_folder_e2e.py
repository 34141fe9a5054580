#!/usr/bin/env python3
"""The data folder belongs to the family first: what the game may touch there, and what it must
survive there.

  cases: a table of starts, each on its own data folder (a folder shared with other files, the
         game's own files replaced by pipes, links, huge sparse files, bad flag values, a second
         game on a folder in use), each checking the exit status, the log and what is on disk;
         the damaged ones must reach a main screen with the pictures of a whole start.
  update TRIES: a second game started at a random moment of the first's update is refused and
         touches nothing; the first's update ends over a whole set every time.

Usage: data_folder_e2e.py KIDSGAME BUILD_DIR WORKDIR cases
       data_folder_e2e.py KIDSGAME BUILD_DIR WORKDIR update TRIES [SEED]
"""
import hashlib
import json
import os
import random
import select
import shutil
import stat
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "updates"))
import update_e2e  # noqa: E402  (the loopback server and the check of an installed set)

DEADLINE_SCALE = float(os.environ.get("KIDS_DEADLINE_SCALE", "1"))
UICLONE = "Canvas/UIClone/"
MAIN = UICLONE + "UIMain"
CONSENT = UICLONE + "UIMsgProtection"
GiB = 1 << 30

# Reaches the main screen whether or not the consent shows (a damaged prefs.json loses it).
TO_MAIN = """\
wait-active {consent} 10
tap-object {consent}/BtnAccept
wait-active {main} 10
wait 0.3
dump {{dump}}
""".format(consent=CONSENT, main=MAIN)
TO_MAIN_CONSENTED = """\
wait-active {main} 10
wait 0.3
dump {{dump}}
""".format(main=MAIN)
IDLE_ON_MAIN = "wait-active {main} 20\nsync MAIN\nwait 100000000\n".format(main=MAIN)
# Headless frames run as fast as they can while an update waits on the network in real time.
UPDATING_TO_MAIN = "wait-active {main} 20000\n".format(main=MAIN)


class Failure(Exception):
    pass


class Rig:
    def __init__(self, app, build, work):
        self.app, self.build, self.work = app, build, work
        # Nothing of a run may reach the real home folder, whatever the build under test does.
        self.env = dict(os.environ, XDG_DATA_HOME=os.path.join(work, "xdg"), HOME=os.path.join(work, "home"))
        self.count = 0

    def script(self, text):
        self.count += 1
        path = os.path.join(self.work, "script%d.txt" % self.count)
        dump = os.path.join(self.work, "dump%d.json" % self.count)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text.replace("{dump}", dump))
        return path, dump

    def run(self, args, script=None, timeout=60):
        cmd = [self.app, "--headless", "--seed", "3"] + args
        dump = None
        if script is not None:
            path, dump = self.script(script)
            cmd += ["--input-script", path]
        began = time.time()
        try:
            done = subprocess.run(cmd, capture_output=True, text=True, timeout=timeout * DEADLINE_SCALE, env=self.env)
        except subprocess.TimeoutExpired:
            raise Failure("%s did not end within %d s" % (" ".join(cmd[1:]), timeout))
        done.seconds = time.time() - began
        done.dump = dump
        return done


def tree(root):
    """Every entry under root: its kind and, for files, a digest (links are not followed)."""
    seen = {}
    for folder, dirs, files in os.walk(root):
        for name in dirs + files:
            path = os.path.join(folder, name)
            mode = os.lstat(path).st_mode
            if stat.S_ISREG(mode):
                with open(path, "rb") as f:
                    seen[os.path.relpath(path, root)] = hashlib.sha256(f.read()).hexdigest()
            else:
                seen[os.path.relpath(path, root)] = "link" if stat.S_ISLNK(mode) else "dir" if stat.S_ISDIR(mode) else "other"
    return seen


def pictures(dump_path):
    with open(dump_path, encoding="utf-8") as f:
        dump = json.load(f)
    return sorted(o["path"] for o in dump["objects"]
                  if o["path"].startswith(MAIN) and o.get("sprite") and o["activeInHierarchy"])


def write(path, text="x"):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def clear(path):
    if os.path.isdir(path) and not os.path.islink(path):
        shutil.rmtree(path)
    elif os.path.lexists(path):
        os.remove(path)


def sparse(path, size):
    clear(path)
    with open(path, "wb") as f:
        f.truncate(size)


def fifo(path):
    clear(path)
    os.mkfifo(path)


def link(path, target):
    clear(path)
    os.symlink(target, path)


def expect(condition, message):
    if not condition:
        raise Failure(message)


# --- a folder that is not only the game's --------------------------------------------------------

def shared_folder_is_never_emptied(rig, data):
    write(os.path.join(data, "notes.txt"))
    write(os.path.join(data, "Documents", "thesis.tmp.2"))
    write(os.path.join(data, ".cache", ".session.tmp-abc123"))
    write(os.path.join(data, ".notes.txt.tmp-a1B2c3"))
    # The game's own leftovers of a killed write go; nothing else does.
    write(os.path.join(data, ".prefs.json.tmp-a1B2c3"))
    write(os.path.join(data, "DownLoad", "android", "ui", ".common.ab.tmp-zzzzzz"))
    first = rig.run(["--data-dir", data], TO_MAIN)
    expect(first.returncode == 0, "a start on a shared folder did not reach the main screen:\n" + first.stderr[-2000:])
    for name in ("notes.txt", "Documents/thesis.tmp.2", ".cache/.session.tmp-abc123", ".notes.txt.tmp-a1B2c3"):
        expect(os.path.exists(os.path.join(data, name)), "the start removed %s" % name)
    for name in (".prefs.json.tmp-a1B2c3", "DownLoad/android/ui/.common.ab.tmp-zzzzzz"):
        expect(not os.path.exists(os.path.join(data, name)), "the start left the game's own %s" % name)
    expect(not os.path.exists(os.path.join(data, ".kidsgame-data")), "a shared folder was marked as the game's")
    # Also where an earlier version left its marker in the shared folder.
    for marked in (False, True):
        if marked:
            write(os.path.join(data, ".kidsgame-data"))
        fresh = rig.run(["--data-dir", data, "--fresh", "--frames", "2"])
        expect(fresh.returncode == 2, "--fresh on a shared folder ended with %d, not 2" % fresh.returncode)
        expect(os.path.exists(os.path.join(data, "notes.txt")), "--fresh emptied a shared folder")


# --- values the command line refuses --------------------------------------------------------------

def refused(args, words, made=None):
    def case(rig, data):
        os.makedirs(data, exist_ok=True)
        write(os.path.join(data, "prefs.json"), '{"IsShowPrivacy":1}')
        before = tree(data)
        done = rig.run([a.replace("{data}", data).replace("{work}", rig.work) for a in args])
        expect(done.returncode == 2, "%s ended with %d, not 2:\n%s" % (args, done.returncode, done.stderr[-1500:]))
        expect(words in done.stderr, "%s did not say %r:\n%s" % (args, words, done.stderr[-1500:]))
        expect(tree(data) == before, "%s changed the data folder" % args)
        if made:
            expect(not os.path.exists(made.replace("{work}", rig.work)), "%s made %s" % (args, made))
    return case


def script_output_refused(command, words, made=None):
    def case(rig, data):
        os.makedirs(data, exist_ok=True)
        write(os.path.join(data, "prefs.json"), '{"IsShowPrivacy":1}')
        before = open(os.path.join(data, "prefs.json")).read()
        target = command.replace("{data}", data).replace("{work}", rig.work)
        done = rig.run(["--data-dir", data], "wait 0.1\n" + target + "\n")
        expect(done.returncode == 3, "%r ended with %d, not 3" % (command, done.returncode))
        expect(words in done.stderr, "%r did not say %r:\n%s" % (command, words, done.stderr[-1500:]))
        expect(open(os.path.join(data, "prefs.json")).read() == before, "%r wrote over prefs.json" % command)
        if made:
            expect(not os.path.exists(made.replace("{work}", rig.work)), "%r made %s" % (command, made))
    return case


def frame_times_fail(target):
    def case(rig, data):
        path = target.replace("{work}", rig.work)
        os.makedirs(os.path.join(rig.work, "a_folder"), exist_ok=True)
        done = rig.run(["--data-dir", data, "--frames", "3", "--frame-times", path])
        expect(done.returncode != 0, "--frame-times %s ended with 0" % target)
        expect("frame times" in done.stderr or "folder" in done.stderr,
               "--frame-times %s said nothing:\n%s" % (target, done.stderr[-1500:]))
    return case


# --- one folder, one game -------------------------------------------------------------------------

def second_game_is_refused(rig, data):
    shutil.copytree(rig.installed, data)
    path, _ = rig.script(IDLE_ON_MAIN)
    first = subprocess.Popen([rig.app, "--headless", "--data-dir", data, "--input-script", path],
                             stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True, env=rig.env)
    try:
        expect(first.stdout.readline().strip() == "MAIN", "the first game did not reach the main screen")
        # What the first game is writing at this moment: the second must not take it for a leftover.
        write(os.path.join(data, ".prefs.json.tmp-a1B2c3"))
        before = tree(data)
        second = rig.run(["--data-dir", data, "--fresh", "--frames", "30"])
        expect(second.returncode == 2, "the second game ended with %d, not 2" % second.returncode)
        expect("already running" in second.stderr, "the second game did not say why:\n" + second.stderr[-1500:])
        expect(tree(data) == before, "the second game changed the first's folder")
        # In a window it says so in a box of its own (none can show on the dummy driver) and ends the same.
        window = subprocess.run([rig.app, "--data-dir", data, "--frames", "30"], capture_output=True, text=True,
                                timeout=30 * DEADLINE_SCALE, env=dict(rig.env, SDL_VIDEODRIVER="dummy"))
        expect(window.returncode == 2 and "already running" in window.stderr,
               "a second game in a window ended with %d:\n%s" % (window.returncode, window.stderr[-1500:]))
        expect(tree(data) == before, "the second game in a window changed the first's folder")
    finally:
        first.kill()
        first.wait()
    again = rig.run(["--data-dir", data], TO_MAIN_CONSENTED)
    expect(again.returncode == 0, "a start after the first game ended was refused")


# --- the game's own files in a bad state ----------------------------------------------------------

DOWNLOAD = os.path.join("DownLoad", "android")


def damaged(how, log=None, consent=False):
    def case(rig, data):
        shutil.copytree(rig.installed, data, symlinks=True)
        elsewhere = os.path.join(rig.work, "elsewhere")
        shutil.rmtree(elsewhere, ignore_errors=True)
        shutil.copytree(os.path.join(rig.installed, DOWNLOAD, "ui"), elsewhere)
        outside = tree(elsewhere)
        how(data, elsewhere)
        done = rig.run(["--data-dir", data], TO_MAIN if consent else TO_MAIN_CONSENTED, timeout=30)
        expect(done.returncode == 0, "did not reach the main screen (status %d):\n%s" % (done.returncode, done.stderr[-2500:]))
        expect(done.seconds < 10 * DEADLINE_SCALE, "the main screen came after %.1f s" % done.seconds)
        expect(pictures(done.dump) == rig.pictures, "the main screen lacks pictures of a whole start")
        expect(tree(elsewhere) == outside, "a file outside the data folder was changed through a link")
        for folder, dirs, files in os.walk(os.path.join(data, DOWNLOAD)):
            for name in dirs + files:
                path = os.path.join(folder, name)
                expect(not os.path.islink(path), "%s is still a link" % path)
                expect(os.path.isdir(path) or os.path.isfile(path), "%s is not a regular file" % path)
        if log:
            expect(log in done.stderr, "the log did not say %r" % log)
    return case


def in_download(relative, change):
    return lambda data, elsewhere: change(os.path.join(data, DOWNLOAD, relative), elsewhere)


CASES = [
    ("a shared folder is neither cleaned nor emptied", shared_folder_is_never_emptied),
    ("--data-dir with empty text", refused(["--data-dir", "", "--frames", "2"], "empty")),
    ("--data-dir names a file", refused(["--data-dir", "{data}/prefs.json", "--frames", "2"], "not a folder")),
    ("--data-dir names a device", refused(["--data-dir", "/dev/null", "--frames", "2"], "not a folder")),
    ("--data-dir cannot be written in", refused(["--data-dir", "/proc/self", "--frames", "2"], "cannot be written")),
    ("--screenshot takes an option for a value", refused(["--data-dir", "{data}", "--screenshot", "--headless"], "looks like an option")),
    ("--screenshot over prefs.json", refused(["--data-dir", "{data}", "--frames", "2", "--screenshot", "{data}/prefs.json"], "own files")),
    ("--screenshot into a missing folder", refused(["--data-dir", "{data}", "--frames", "2", "--screenshot", "{work}/none/shot.png"],
                                                   "make no folders", "{work}/none")),
    ("--frame-times to a full device", frame_times_fail("/dev/full")),
    ("--frame-times to a folder", frame_times_fail("{work}/a_folder")),
    ("dump over prefs.json", script_output_refused("dump {data}/prefs.json", "own files")),
    ("dump into a missing folder", script_output_refused("dump {work}/new/dump.json", "make no folders", "{work}/new")),
    ("screenshot into a missing folder", script_output_refused("screenshot {work}/new2/a.png", "make no folders", "{work}/new2")),
    ("--input-script /dev/zero", refused(["--data-dir", "{data}", "--input-script", "/dev/zero"], "larger than")),
    ("a second game on a folder in use", second_game_is_refused),
    ("a pipe in place of a bundle", damaged(in_download("ui/remote/prefabs/uimain.ab", lambda p, e: fifo(p)))),
    ("a bundle linked to /dev/null", damaged(in_download("ui/remote/prefabs/uimain.ab", lambda p, e: link(p, "/dev/null")))),
    ("a bundle linked to a file elsewhere", damaged(in_download("ui/common.ab", lambda p, e: link(p, os.path.join(e, "common.ab"))))),
    ("a pipe in place of the path file", damaged(in_download("pathfileother.json", lambda p, e: fifo(p)))),
    ("a pipe in place of the version file", damaged(in_download("Version.txt", lambda p, e: fifo(p)))),
    ("a 900 MB version file", damaged(in_download("Version.txt", lambda p, e: sparse(p, 900 << 20)), "counts as damaged")),
    ("a subfolder linked elsewhere", damaged(in_download("ui", lambda p, e: link(p, e)))),
    ("the download folder replaced by a file", damaged(in_download("", lambda p, e: sparse(p.rstrip("/"), 10)))),
    ("the download folder replaced by a 3 GB sparse file", damaged(in_download("", lambda p, e: sparse(p.rstrip("/"), 3 * GiB)))),
    ("a 3 GB sparse prefs.json", damaged(lambda data, e: sparse(os.path.join(data, "prefs.json"), 3 * GiB), "larger than", consent=True)),
]


def install(rig):
    rig.installed = os.path.join(rig.work, "installed")
    done = rig.run(["--data-dir", rig.installed, "--fresh"], TO_MAIN)
    if done.returncode != 0:
        raise Failure("a first start did not reach the main screen:\n" + done.stderr[-2000:])
    again = rig.run(["--data-dir", rig.installed], TO_MAIN_CONSENTED)
    if again.returncode != 0:
        raise Failure("a second start did not reach the main screen:\n" + again.stderr[-2000:])
    rig.pictures = pictures(again.dump)
    if not rig.pictures:
        raise Failure("a whole start shows no pictures on the main screen")


def cases(rig, only):
    install(rig)
    failed = []
    for i, (name, case) in enumerate(CASES):
        if only and only not in name:
            continue
        data = os.path.join(rig.work, "data%d" % i)
        try:
            case(rig, data)
            print("ok   %s" % name)
        except Failure as failure:
            failed.append(name)
            print("FAIL %s: %s" % (name, failure))
        finally:
            # A sparse file stays sparse, but the runs' folders are not needed any more.
            shutil.rmtree(data, ignore_errors=True)
    if failed:
        print("FAIL: %d case(s): %s" % (len(failed), "; ".join(failed)))
        sys.exit(1)
    print("PASS")


def drain(stream, words, seen):
    for line in stream:
        if words in line:
            seen.set()


def wait_for_line(process, line, seconds):
    end = time.time() + seconds * DEADLINE_SCALE
    while time.time() < end:
        ready, _, _ = select.select([process.stdout], [], [], 0.2)
        if ready:
            got = process.stdout.readline()
            if not got:
                return False
            if got.strip() == line:
                return True
    return False


def update(rig, tries, seed):
    rng = random.Random(seed)
    install(rig)
    server = update_e2e.Server("http.server", os.path.join(rig.build, "server_next"), rig.work)
    data = os.path.join(rig.work, "data")
    broken = updated = 0
    newer = update_e2e.md5(os.path.join(rig.build, "server_next", "android", "v1_0_1", "ui", "common.ab"))
    try:
        shutil.rmtree(data, ignore_errors=True)
        shutil.copytree(rig.installed, data)
        began = time.time()
        calibration = rig.run(["--data-dir", data, "--server", server.url], UPDATING_TO_MAIN, timeout=120)
        span = time.time() - began
        if calibration.returncode != 0:
            raise Failure("an updating start did not reach the main screen:\n" + calibration.stderr[-2000:])
        for i in range(tries):
            shutil.rmtree(data, ignore_errors=True)
            shutil.copytree(rig.installed, data)
            path, _ = rig.script("wait-active {main} 20000\nsync MAIN\nwait 100000000\n".format(main=MAIN))
            first = subprocess.Popen([rig.app, "--headless", "--data-dir", data, "--input-script", path, "--server", server.url],
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=rig.env)
            started = threading.Event()
            threading.Thread(target=drain, args=(first.stderr, "start InitModule", started), daemon=True).start()
            try:
                # The first game holds the folder once its first frame runs; the second comes during its update.
                if not started.wait(60 * DEADLINE_SCALE):
                    raise Failure("try %d: the first game did not start" % i)
                time.sleep(rng.uniform(0.0, span))
                second = rig.run(["--data-dir", data, "--server", server.url], UPDATING_TO_MAIN, timeout=120)
                if second.returncode != 2 or "already running" not in second.stderr:
                    raise Failure("try %d: the second game ended with %d, beside the first:\n%s"
                                  % (i, second.returncode, second.stderr[-1500:]))
                if not wait_for_line(first, "MAIN", 120):
                    raise Failure("try %d: the first game did not reach the main screen" % i)
            finally:
                first.kill()
                first.wait()
            # Whatever the first left in flight, the next start finishes it over a whole set.
            after = rig.run(["--data-dir", data], TO_MAIN_CONSENTED, timeout=60)
            problem = update_e2e.check_installed_set(data)
            if after.returncode != 0 or "部分学习资源已损坏" in after.stderr or problem:
                broken += 1
                print("try %d: %s" % (i, problem or "the next start did not show a whole main screen"))
            updated += update_e2e.md5(os.path.join(data, "DownLoad", "android", "ui", "common.ab")) == newer
    finally:
        server.stop()
    if broken:
        print("FAIL: %d of %d tries left a broken set" % (broken, tries))
        sys.exit(1)
    print("PASS: %d tries, the second game refused each time, 0 broken sets, %d updated" % (tries, updated))


def main():
    if len(sys.argv) < 5:
        print(__doc__)
        sys.exit(2)
    app, build, work, mode = sys.argv[1:5]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    rig = Rig(app, build, work)
    try:
        if mode == "cases":
            cases(rig, sys.argv[5] if len(sys.argv) > 5 else None)
        else:
            update(rig, int(sys.argv[5]), int(sys.argv[6]) if len(sys.argv) > 6 else 1)
    except Failure as failure:
        print("FAIL:", failure)
        sys.exit(1)


if __name__ == "__main__":
    main()
