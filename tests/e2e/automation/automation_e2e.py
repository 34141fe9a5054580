#!/usr/bin/env python3
"""Input scripts through the real executable: `kidsgame --headless --input-script`.

Usage: automation_e2e.py KIDSGAME WORKDIR CASE, CASE one of: expect, bad-line, tap, dump, stdin,
refusals.
Each case prints what failed and exits 1, or prints PASS.
"""
import json
import os
import shutil
import subprocess
import sys
import time

# Deadlines grow with the build: a sanitizer build runs several times slower (see kids_e2e).
DEADLINE_SCALE = float(os.environ.get("KIDS_DEADLINE_SCALE", "1"))


def fail(message, run=None):
    print("FAIL:", message)
    if run is not None:
        print("--- exit status", run.returncode)
        print("--- stdout\n" + run.stdout)
        print("--- stderr\n" + run.stderr)
    sys.exit(1)


class Game:
    def __init__(self, app, work):
        self.app = app
        self.work = work
        self.data = os.path.join(work, "data")

    def path(self, name):
        return os.path.join(self.work, name)

    def run_script(self, name, text, *extra):
        script = self.path(name)
        with open(script, "w", encoding="utf-8") as f:
            f.write(text)
        cmd = [self.app, "--headless", "--fresh", "--data-dir", self.data, "--input-script", script, *extra]
        return subprocess.run(cmd, capture_output=True, text=True, timeout=120 * DEADLINE_SCALE)


def check_stderr_prefixed(run):
    for line in run.stderr.splitlines():
        if not line.startswith(("[info] ", "[warning] ", "[error] ", "[exception] ")):
            fail("an unprefixed line on stderr: " + repr(line), run)


def case_expect(game):
    passing = game.run_script("pass.txt", "\n".join([
        "# the roots every start scene has",
        "expect-active Canvas/UIClone",
        "expect-active EventSystem",
        "expect-active GameDriver",
        "expect-missing Canvas/UIClone/NoSuchWindow",
        "wait 0.2",
        "expect-active \"Main Camera\"",
        ""]))
    if passing.returncode != 0:
        fail("a script whose expectations hold ended with status %d" % passing.returncode, passing)
    check_stderr_prefixed(passing)

    failing = game.run_script("fail.txt", "\n".join([
        "wait 0.1",
        "expect-active Canvas/UIClone",
        "expect-active Canvas/UIClone/NoSuchWindow   # this one fails",
        "expect-active Canvas  # never reached",
        "sync never-printed",
        ""]))
    if failing.returncode != 3:
        fail("a failed expect-active ended with status %d, not 3" % failing.returncode, failing)
    if "line 3 (expect-active Canvas/UIClone/NoSuchWindow)" not in failing.stderr:
        fail("stderr does not name line 3 and its text", failing)
    if "never-printed" in failing.stdout:
        fail("the script went on after the failed line", failing)

    missing = game.run_script("missing.txt", "expect-missing EventSystem\n")
    if missing.returncode != 3 or "line 1 (expect-missing EventSystem)" not in missing.stderr:
        fail("a failed expect-missing must end with status 3 and name line 1", missing)


def case_bad_line(game):
    run = game.run_script("bad.txt", "wait 1\ntap 10\nquit\n")
    if run.returncode != 2:
        fail("a script with a bad line ended with status %d, not 2" % run.returncode, run)
    if "line 2 (tap 10)" not in run.stderr:
        fail("stderr does not name the bad line", run)
    if "!!! start InitModule" in run.stderr:
        fail("the game started although the script was refused", run)
    check_stderr_prefixed(run)


def case_tap(game):
    # The demo scene's button changes its title: the tap went through the platform's pointer.
    dump = game.path("tap.json")
    run = game.run_script("tap.txt", "\n".join([
        "wait 0.1",
        "tap-object Canvas/UIClone/DemoScene/BtnChange",
        "wait 0.1",
        "dump " + dump,
        ""]), "--demo")
    if run.returncode != 0:
        fail("the tap script failed", run)
    with open(dump, encoding="utf-8") as f:
        scene = json.load(f)
    title = [o for o in scene["objects"] if o["path"] == "Canvas/UIClone/DemoScene/Title"]
    if not title or title[0].get("text") != "圆形":
        fail("the tap did not click the button: title %r" % (title[0].get("text") if title else None), run)


def case_dump(game):
    dump = game.path("scene.json")
    run = game.run_script("dump.txt", "wait 0.5\ndump %s\n" % dump)
    if run.returncode != 0:
        fail("the dump script failed", run)
    with open(dump, encoding="utf-8") as f:
        scene = json.load(f)
    for member in ("time", "frameCount", "objects", "log"):
        if member not in scene:
            fail("the dump has no %r" % member)
    if scene["frameCount"] != 30 or abs(scene["time"] - 0.5) > 0.02:
        fail("the dump after 0.5 s says frame %s at %s s" % (scene["frameCount"], scene["time"]))
    objects = {o["path"]: o for o in scene["objects"]}
    for path in ("Main Camera", "Canvas", "Canvas/UIClone", "EventSystem", "GameDriver"):
        if path not in objects:
            fail("the dump has no object %s" % path)
    driver = objects["GameDriver"]
    for member in ("activeSelf", "activeInHierarchy", "siblingIndex", "worldPosition", "screenPosition",
                   "components"):
        if member not in driver:
            fail("an object of the dump has no %r" % member)
    if "GameDriver" not in driver["components"]:
        fail("the driver's components are %r" % driver["components"])
    texts = [line["text"] for line in scene["log"]]
    if "!!! start InitModule" not in texts:
        fail("the dump's log does not start at the first line: %r" % texts[:5])
    if not all(line["level"] in ("info", "warning", "error", "exception") for line in scene["log"]):
        fail("a log line of the dump has no level")


def case_stdin(game):
    """The game waits for each command: its frame count stands still while no command comes."""
    # stderr goes to a file: a pipe nobody reads could fill up and stall the game.
    log_path = game.path("stdin.log")
    log = open(log_path, "w+", encoding="utf-8")
    proc = subprocess.Popen([game.app, "--headless", "--fresh", "--data-dir", game.data, "--input-script", "-"],
                            stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=log, text=True)

    def stderr_text():
        log.flush()
        with open(log_path, encoding="utf-8") as f:
            return f.read()

    def send(*lines):
        proc.stdin.write("".join(line + "\n" for line in lines))
        proc.stdin.flush()

    def expect_token(token):
        line = proc.stdout.readline()
        if line != token + "\n":
            proc.kill()
            proc.wait()
            fail("waited for %r on stdout, read %r; stderr:\n%s" % (token, line, stderr_text()))

    def frame_count(name):
        with open(game.path(name), encoding="utf-8") as f:
            return json.load(f)["frameCount"]

    try:
        send("wait 0.25", "dump " + game.path("one.json"), "sync one")
        expect_token("one")
        first = frame_count("one.json")
        time.sleep(1.0)  # a free-running game would be some 60 frames further on
        send("dump " + game.path("two.json"), "sync two")
        expect_token("two")
        if frame_count("two.json") != first:
            fail("the game ran on while it waited for a command: frame %d, then %d" % (first,
                                                                                    frame_count("two.json")))
        send("wait 0.5", "dump " + game.path("three.json"), "sync three")
        expect_token("three")
        if frame_count("three.json") != first + 30:
            fail("wait 0.5 ran from frame %d to %d, not 30 frames" % (first, frame_count("three.json")))
        send("expect-active Canvas/UIClone/NoSuchWindow")
        status = proc.wait(timeout=30 * DEADLINE_SCALE)
        stderr = stderr_text()
        if status != 3 or "line 9 (expect-active Canvas/UIClone/NoSuchWindow)" not in stderr:
            fail("a failed expectation from stdin ended with status %d:\n%s" % (status, stderr))
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
        log.close()

    # The end of the input ends the run normally.
    done = subprocess.run([game.app, "--headless", "--fresh", "--data-dir", game.data, "--input-script", "-"],
                          input="wait 0.1\nsync end\n", capture_output=True, text=True, timeout=60 * DEADLINE_SCALE)
    if done.returncode != 0 or done.stdout != "end\n":
        fail("the end of standard input must end the run with status 0", done)
def case_refusals(game):
    """Inputs the run cannot use end it with a clear status and leave nothing half-written."""
    game.run_script("unused.txt", "quit\n")  # makes the data folder the game's own
    run = subprocess.run([game.app, "--headless", "--data-dir", game.data, "--input-script", game.work],
                         capture_output=True, text=True, timeout=60 * DEADLINE_SCALE)
    if run.returncode != 2 or "is a folder" not in run.stderr:
        fail("an input script that is a folder must end with status 2 and say so", run)

    run = game.run_script("long.txt", "wait 0.1\ntap-object " + "x" * 70000 + "\nquit\n")
    if run.returncode != 2 or "longer than 65536 bytes" not in run.stderr:
        fail("a script line over 64 KB must end with status 2", run)
    if "x" * 100 in run.stderr:
        fail("the over-long line was copied into the log", run)

    for device_use in (["--frames", "2", "--screenshot", "/dev/full"], ["--input-script", game.path("dump.txt")]):
        with open(game.path("dump.txt"), "w", encoding="utf-8") as f:
            f.write("wait 0.1\ndump /dev/full\n")
        run = subprocess.run([game.app, "--headless", "--data-dir", game.data, *device_use],
                             capture_output=True, text=True, timeout=60 * DEADLINE_SCALE)
        expected = 1 if "--screenshot" in device_use else 3
        if run.returncode != expected:
            fail("writing to a full disk (%s) ended with status %d, not %d"
                 % (" ".join(device_use), run.returncode, expected), run)
        if not os.path.exists("/dev/full") or os.path.isfile("/dev/full"):
            fail("/dev/full was replaced by a file", run)
        left = [name for name in os.listdir("/dev") if ".tmp-" in name]
        if left:
            fail("a failed write left %s" % left, run)

    foreign = game.path("foreign")
    os.makedirs(foreign)
    with open(os.path.join(foreign, "thesis.txt"), "w", encoding="utf-8") as f:
        f.write("not the game's")
    link = game.path("link")
    os.symlink(game.data, link)
    for data in (foreign, link):
        run = subprocess.run([game.app, "--headless", "--fresh", "--frames", "1", "--data-dir", data],
                             capture_output=True, text=True, timeout=60 * DEADLINE_SCALE)
        if run.returncode != 2 or "--fresh" not in run.stderr:
            fail("--fresh on %s must be refused with status 2" % data, run)
    if not os.path.exists(os.path.join(foreign, "thesis.txt")) or not os.listdir(game.data):
        fail("a refused --fresh removed files")


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        sys.exit(2)
    app, work, case = sys.argv[1:]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    cases = {"expect": case_expect, "bad-line": case_bad_line, "tap": case_tap, "dump": case_dump,
             "stdin": case_stdin, "refusals": case_refusals}
    cases[case](Game(app, work))
    print("PASS")


if __name__ == "__main__":
    main()
