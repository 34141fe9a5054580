"""Reading the log of a headless `kidsgame` run: the activities it finished, and the error lines
that are not the game's own progress markers (which it logs at error level)."""
import os
import re
import subprocess

# Deadlines grow with the build: a sanitizer build runs several times slower (see kids_e2e).
DEADLINE_SCALE = float(os.environ.get("KIDS_DEADLINE_SCALE", "1"))

ACTIVITIES = ("UIListenAndLookfor", "UISelectShap", "UIFarmOrWild", "UIAnimalShap", "UIMatchColor",
              "UISelectShapSea", "UIDuck")
DONE_MARK = "[error] 已完成"

# Error-level lines that mark progress, not faults.
ALLOWED_ERRORS = (
    re.compile(r"^\[error\] !!! start InitModule$"),
    re.compile(r"^\[error\] !!! start GameEntrance\.Instance\.Init$"),
    re.compile(r"^\[error\] !!!!!!!!  \d+$"),
    re.compile(r"^\[error\] 已完成$"),
)
# What the sanitizers print when they find something.
SANITIZER = re.compile(r"AddressSanitizer|LeakSanitizer|runtime error:")
FINISHED = re.compile(r"^\[info\] autoplay: (\w+) finished at ([0-9.]+) s$")


def run(cmd, timeout):
    """Runs the game; returns (exit status, stderr lines, wall seconds) or fails on time-out.
    The deadline is `timeout` seconds, scaled for the build."""
    import time
    timeout = timeout * DEADLINE_SCALE
    start = time.monotonic()
    try:
        done = subprocess.run(cmd, capture_output=True, text=True, timeout=timeout)
    except subprocess.TimeoutExpired as e:
        tail = (e.stderr or b"")[-4000:]
        if isinstance(tail, bytes):
            tail = tail.decode("utf-8", "replace")
        raise SystemExit("FAIL: no end within %d s (stuck?): %s\n--- log tail\n%s" % (timeout, " ".join(cmd), tail))
    return done.returncode, done.stderr.splitlines(), time.monotonic() - start


def unexpected_errors(lines):
    bad = []
    for line in lines:
        if SANITIZER.search(line):
            bad.append(line)
        elif line.startswith("[error]") or line.startswith("[exception]"):
            if not any(p.match(line) for p in ALLOWED_ERRORS):
                bad.append(line)
    return bad


def finished(lines):
    """The (activity, game seconds) of every finish the autoplay logged, in order."""
    out = []
    for line in lines:
        m = FINISHED.match(line)
        if m:
            out.append((m.group(1), float(m.group(2))))
    return out


def fail(message, lines=None):
    print("FAIL:", message)
    if lines:
        print("--- log tail")
        print("\n".join(lines[-60:]))
    raise SystemExit(1)
