"""What the window measurements share: a program run in a window under Xvfb with SDL's software
renderer and no sound device, pinned to two cores (the measuring pair behind its lock, or another
pair), and the builds to compare given as LABEL=PROGRAM.

    cmd = windowrun.in_window(["kidsgame", "--autoplay"], (1920, 1080))
    subprocess.run(cmd, env=windowrun.window_env("software"))
"""
import argparse
import os
import re
import shlex

# The measuring cores are shared: one measurement at a time holds this lock.
CORES_LOCK = "/tmp/kidsgame-cores01.lock"
MEASURING_CORES = "0,1"

SCREEN_LINE = re.compile(r"autoplay: (\S+) on screen from frame (\d+) at ([0-9.]+) s")
FINISH_LINE = re.compile(r"autoplay: (\S+) finished at ([0-9.]+) s")


def parser(doc, program, cycles=None):
    """The arguments every window script takes: the builds, --runs, --renderer, and with `cycles`
    (a default number of rotations) --seed and --cycles for the autoplay."""
    p = argparse.ArgumentParser(description=doc, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("builds", nargs="*", help=f"LABEL={program}")
    p.add_argument("--runs", type=int, default=1)
    p.add_argument("--renderer", default="software", help="SDL_RENDER_DRIVER ('' leaves it to SDL)")
    if cycles is not None:
        p.add_argument("--seed", type=int, default=7)
        p.add_argument("--cycles", type=int, default=cycles)
    return p


def size_arg(text):
    """"1920x1080" -> (1920, 1080)."""
    match = re.fullmatch(r"(\d+)x(\d+)", text)
    if not match:
        raise ValueError(f"a size is WIDTHxHEIGHT, not {text!r}")
    return int(match.group(1)), int(match.group(2))


def size_name(size):
    return f"{size[0]}x{size[1]}"


def builds(pairs):
    """["before=build/before/app/kidsgame", ...] -> [("before", "/abs/path"), ...]."""
    result = []
    for pair in pairs:
        label, sep, path = pair.partition("=")
        if not sep or not label or not path:
            raise ValueError(f"a build is LABEL=PROGRAM, not {pair!r}")
        if not os.access(path, os.X_OK):
            raise ValueError(f"{path} is not an executable")
        result.append((label, os.path.abspath(path)))
    return result


def pinned(cmd, cores=MEASURING_CORES):
    """The command on two cores; on the measuring pair it waits for their lock first."""
    prefix = ["taskset", "-c", cores]
    if cores == MEASURING_CORES:
        prefix = ["flock", CORES_LOCK] + prefix
    return prefix + cmd


def xvfb(cmd, size):
    """The command under its own Xvfb screen of `size`."""
    return ["xvfb-run", "-a", "-s", f"-screen 0 {size[0]}x{size[1]}x24"] + cmd


def in_window(cmd, size, cores=MEASURING_CORES):
    """The command in a window on the cores, the display server on the same cores."""
    return pinned(xvfb(cmd, size), cores)


def in_windows(cmds, size, cores=MEASURING_CORES):
    """Several commands one after the other, each under its own Xvfb screen, in one hold of the cores."""
    return pinned(["sh", "-c", " && ".join(shlex.join(xvfb(cmd, size)) for cmd in cmds)], cores)


def window_env(renderer):
    env = dict(os.environ, SDL_AUDIODRIVER="dummy")
    if renderer:
        env["SDL_RENDER_DRIVER"] = renderer
    return env


def screens(log_text):
    """The autoplay's "on screen from frame N" lines: [(frame, name), ...] in order."""
    return [(int(m.group(2)), m.group(1)) for m in SCREEN_LINE.finditer(log_text)]
