#!/usr/bin/env python3
"""Plays the game in a real window on its own Xvfb display with real X mouse events.

The game runs windowed with `--input-script -`, used only to ask for scene dumps (no pointer
command, so the real mouse stays in charge). Each step: dump the scene, turn an object's screen
position (origin bottom left) into window pixels (origin top left), click or drag there with
xdotool while the game runs frames, take a screenshot of the display and check that it shows a
drawn frame that changed. Steps: accept the consent popup, start on the main screen, then drag
every picture of the first activity's stage onto its seat and see the next stage come.

Usage: window_play.py KIDSGAME WORKDIR SCREENSHOTDIR [SEED]
The seed (default 3) picks the first activity; one without pictures to drag moves on to the next seed.
Exits 77 (skipped) when Xvfb is not installed.
"""
import json
import os
import queue
import re
import shutil
import signal
import struct
import subprocess
import sys
import threading
import time
import zlib

# The scene reading and the failure type are the browser play's (tests/browser/play.py).
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "browser"))
from play import SWIMMING, Failure, active, need, pictures_and_seats  # noqa: E402

SKIP = 77
WIDTH, HEIGHT = 1280, 720
ACTIVITIES = ("UIListenAndLookfor", "UISelectShap", "UIFarmOrWild", "UIAnimalShap", "UIMatchColor",
              "UISelectShapSea", "UIDuck")
MIN_COLOURS = 50
MIN_CHANGED_PIXELS = 2000
# Deadlines grow with the build: a sanitizer build runs several times slower (see kids_e2e).
DEADLINE_SCALE = float(os.environ.get("KIDS_DEADLINE_SCALE", "1"))
# A screenshot that does not show what it should yet is retaken until this many seconds passed:
# the window may present its frame a while after the game reached the step.
SHOT_DEADLINE = 20 * DEADLINE_SCALE


class Unplayable(Failure):
    """The first activity has nothing to drag onto a seat: another seed picks another one."""


class DisplayLost(Failure):
    """The game could not reach the display that had just answered: a fresh Xvfb is tried."""


# --- screenshots -------------------------------------------------------------------------------

def read_png(path):
    """(width, height, rows of RGB bytes) of an 8-bit RGB or RGBA PNG without interlacing."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise Failure("%s is not a PNG file" % path)
    pos, idat, header = 8, [], None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat.append(body)
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise Failure("%s: unexpected PNG format (depth %d, colour type %d)" % (path, depth, colour))
    bpp = 3 if colour == 2 else 4
    raw = zlib.decompress(b"".join(idat))
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line) if bpp == 3 else bytes(v for i, v in enumerate(line) if i % 4 != 3))
        prev = line
    return width, height, rows


class Shots:
    def __init__(self, folder, display):
        self.folder = folder
        self.display = display
        self.images = {}

    def grab(self, name):
        path = os.path.join(self.folder, name + ".png")
        env = dict(os.environ, DISPLAY=self.display)
        run = subprocess.run(["import", "-window", "root", "PNG24:" + path], env=env,
                             capture_output=True, text=True, timeout=30 * DEADLINE_SCALE)
        if run.returncode != 0:
            raise Failure("import cannot take the screenshot %s: %s" % (name, run.stderr.strip()))
        self.images[name] = read_png(path)
        return self.images[name]

    def take(self, name):
        """A screenshot that shows a drawn frame, retaken while the window is still blank."""
        deadline = time.monotonic() + SHOT_DEADLINE
        while True:
            image = self.grab(name)
            colours = len({row[i:i + 3] for row in image[2][::4] for i in range(0, len(row), 12)})
            if colours >= MIN_COLOURS:
                break
            if time.monotonic() > deadline:
                raise Failure("the screenshot %s shows only %d colours after %d s: the window is blank"
                              % (name, colours, SHOT_DEADLINE))
            time.sleep(0.2)
        print("screenshot %-14s %d colours" % (name, colours))
        return image

    def changed(self, before, after, region=None):
        """Pixels that differ between two screenshots, in region (x0, y0, x1, y1) of X pixels."""
        a, b = self.images[before], self.images[after]
        x0, y0, x1, y1 = region or (0, 0, a[0], a[1])
        count = 0
        for y in range(max(0, y0), min(a[1], y1)):
            ra, rb = a[2][y], b[2][y]
            if ra[3 * x0:3 * x1] == rb[3 * x0:3 * x1]:
                continue
            for x in range(max(0, x0), min(a[0], x1)):
                if ra[3 * x:3 * x + 3] != rb[3 * x:3 * x + 3]:
                    count += 1
        return count

    def expect_change(self, before, after, what, region=None, least=MIN_CHANGED_PIXELS):
        """The change from `before` to `after`; `after` is retaken until it shows the change."""
        deadline = time.monotonic() + SHOT_DEADLINE
        while True:
            count = self.changed(before, after, region)
            if count >= least:
                break
            if time.monotonic() > deadline:
                raise Failure("%s changed only %d pixels between %s and %s" % (what, count, before, after))
            time.sleep(0.2)
            self.take(after)
        print("  %s: %d pixels changed" % (what, count))


# --- the game over its input script ------------------------------------------------------------

class Game:
    def __init__(self, cmd, env, log_path):
        self.log_path = log_path
        self.log = open(log_path, "w", encoding="utf-8")
        self.proc = subprocess.Popen(cmd, env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                     stderr=self.log, text=True, bufsize=1)
        self.lines = queue.Queue()
        self.token = 0
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.proc.stdout:
            self.lines.put(line.rstrip("\n"))
        self.lines.put(None)

    def send(self, *commands):
        """Writes the commands and a sync token; returns the token to wait for."""
        self.token += 1
        token = "step%d" % self.token
        try:
            self.proc.stdin.write("".join(c + "\n" for c in commands) + "sync " + token + "\n")
            self.proc.stdin.flush()
        except BrokenPipeError:
            raise Failure("kidsgame stopped (status %s)" % self.proc.poll())
        return token

    def wait_for(self, token, timeout=30):
        timeout *= DEADLINE_SCALE
        deadline = time.monotonic() + timeout
        while True:
            try:
                line = self.lines.get(timeout=max(0.01, deadline - time.monotonic()))
            except queue.Empty:
                raise Failure("kidsgame did not reach '%s' within %d s" % (token, timeout))
            if line is None:
                self.proc.wait(timeout=10 * DEADLINE_SCALE)
                raise Failure("kidsgame ended with status %s before '%s'" % (self.proc.returncode, token))
            if line == token:
                return

    def step(self, *commands, timeout=30):
        self.wait_for(self.send(*commands), timeout)

    def dump(self, path):
        self.step("dump " + path)
        with open(path, encoding="utf-8") as f:
            return json.load(f)

    def log_text(self):
        self.log.flush()
        with open(self.log_path, encoding="utf-8", errors="replace") as f:
            return f.read()

    def stop(self):
        if self.proc.poll() is None:
            try:
                self.proc.stdin.write("quit\n")
                self.proc.stdin.flush()
                self.proc.wait(timeout=10 * DEADLINE_SCALE)
            except (BrokenPipeError, subprocess.TimeoutExpired):
                self.proc.kill()
                self.proc.wait()
        self.log.close()


# --- the X display and its mouse ---------------------------------------------------------------

def start_xvfb(work):
    """Xvfb on a display number it picks itself (-displayfd), so tests side by side never share one."""
    for attempt in range(3):
        try:
            return start_one_xvfb(work)
        except Failure:
            if attempt == 2:
                raise
            print("no Xvfb display came up; starting another")


def stop_xvfb(proc):
    proc.terminate()
    try:
        proc.wait(timeout=10)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


def start_one_xvfb(work):
    log = open(os.path.join(work, "xvfb.log"), "a")
    # -noreset: a server that starts over when its last client leaves drops the connections still
    # in their handshake (the game's, as the probe below leaves).
    proc = subprocess.Popen(["Xvfb", "-displayfd", "1", "-screen", "0", "%dx%dx24" % (WIDTH, HEIGHT),
                             "-nolisten", "tcp", "-noreset"],
                            stdout=subprocess.PIPE, stderr=log, text=True)
    number = proc.stdout.readline().strip()
    if number.isdigit():
        env = dict(os.environ, DISPLAY=":" + number)
        deadline = time.monotonic() + 10 * DEADLINE_SCALE
        while time.monotonic() < deadline and proc.poll() is None:
            if subprocess.run(["xdotool", "getdisplaygeometry"], env=env,
                              capture_output=True).returncode == 0:
                return proc, ":" + number
            time.sleep(0.05)
    proc.kill()
    proc.wait()
    raise Failure("no Xvfb display could be started")


class Mouse:
    def __init__(self, display, window, screen):
        self.env = dict(os.environ, DISPLAY=display)
        self.window = window
        geometry = self.xdotool("getwindowgeometry", "--shell", window).stdout
        values = dict(line.split("=", 1) for line in geometry.split() if "=" in line)
        self.width, self.height = int(values["WIDTH"]), int(values["HEIGHT"])
        self.screen = (screen["width"], screen["height"])

    def xdotool(self, *args):
        run = subprocess.run(["xdotool"] + [str(a) for a in args], env=self.env, capture_output=True,
                             text=True, timeout=20 * DEADLINE_SCALE)
        if run.returncode != 0:
            raise Failure("xdotool %s failed: %s" % (" ".join(map(str, args)), run.stderr.strip()))
        return run

    def to_window(self, screen_pos):
        """Game screen pixels (origin bottom left) to window pixels (origin top left)."""
        x = screen_pos[0] * self.width / self.screen[0]
        y = self.height - screen_pos[1] * self.height / self.screen[1]
        return int(round(x)), int(round(y))

    def click(self, screen_pos):
        x, y = self.to_window(screen_pos)
        self.xdotool("mousemove", "--window", self.window, x, y)
        time.sleep(0.05)
        self.xdotool("mousedown", 1)
        time.sleep(0.08)
        self.xdotool("mouseup", 1)

    def drag(self, start, end, steps=12):
        x0, y0 = self.to_window(start)
        x1, y1 = self.to_window(end)
        self.xdotool("mousemove", "--window", self.window, x0, y0)
        time.sleep(0.05)
        self.xdotool("mousedown", 1)
        time.sleep(0.08)
        for i in range(1, steps + 1):
            self.xdotool("mousemove", "--window", self.window, round(x0 + (x1 - x0) * i / steps),
                         round(y0 + (y1 - y0) * i / steps))
            time.sleep(0.02)
        time.sleep(0.08)
        self.xdotool("mouseup", 1)


# --- reading dumps -----------------------------------------------------------------------------

def distance(a, b):
    return ((a[0] - b[0]) ** 2 + (a[1] - b[1]) ** 2) ** 0.5


def sprite_pos(scene, window, sprite):
    prefix = "Canvas/UIClone/%s/" % window
    return next((o["screenPosition"] for o in scene["objects"] if o["path"].startswith(prefix)
                 and o["activeInHierarchy"] and o.get("sprite") == sprite), None)


# --- the play ----------------------------------------------------------------------------------

def play(app, work, shots_dir, seed, display):
    env = dict(os.environ, DISPLAY=display, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy")
    cmd = [app, "--width", str(WIDTH), "--height", str(HEIGHT), "--fresh", "--data-dir",
           os.path.join(work, "data"), "--seed", str(seed), "--input-script", "-"]
    game = Game(cmd, env, os.path.join(work, "app.log"))
    try:
        run_steps(game, work, shots_dir, display)
    except (Unplayable, DisplayLost):
        raise
    except Failure:
        print("--- kidsgame log (last lines)")
        print("\n".join(game.log_text().splitlines()[-40:]))
        raise
    finally:
        game.stop()
    if game.proc.returncode != 0:
        raise Failure("kidsgame ended with status %d after quit" % game.proc.returncode)


def run_steps(game, work, shots_dir, display):
    # Searched again until found: xdotool gives up with an X error when a window that SDL makes
    # while it starts (and destroys again) goes away under its search.
    deadline = time.monotonic() + 60 * DEADLINE_SCALE
    while True:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(game.proc.pid)],
                               env=dict(os.environ, DISPLAY=display), capture_output=True, text=True,
                               timeout=30 * DEADLINE_SCALE)
        if found.stdout.split():
            break
        if game.proc.poll() is not None:
            if "No display for the window" in game.log_text():
                answers = subprocess.run(["xdotool", "getdisplaygeometry"], env=dict(os.environ, DISPLAY=display),
                                         capture_output=True).returncode == 0
                raise DisplayLost("kidsgame could not open %s, which %s xdotool now" %
                                  (display, "answers" if answers else "does not answer"))
            raise Failure("kidsgame ended with status %s before its window appeared" % game.proc.returncode)
        if time.monotonic() > deadline:
            raise Failure("the kidsgame window did not appear on %s" % display)
        time.sleep(0.2)
    window = found.stdout.split()[0]
    dump = lambda name: game.dump(os.path.join(work, name + ".json"))
    shots = Shots(shots_dir, display)

    game.step("wait-active Canvas/UIClone/UIMsgProtection 20", "wait 0.5", timeout=40)
    scene = dump("consent")
    mouse = Mouse(display, window, scene["screen"])
    print("window %s: %dx%d, game screen %dx%d" % (window, mouse.width, mouse.height, *mouse.screen))
    shots.take("1-consent")

    # A click is only seen while the game runs frames: ask for frames, click, then wait them out.
    accept = need(scene, "Canvas/UIClone/UIMsgProtection/BtnAccept")["screenPosition"]
    token = game.send("wait 1.5")
    mouse.click(accept)
    game.wait_for(token)
    game.step("wait-active Canvas/UIClone/UIMain 5", "expect-missing Canvas/UIClone/UIMsgProtection",
              "wait 0.5")
    scene = dump("main")
    shots.take("2-main")
    shots.expect_change("1-consent", "2-main", "accepting the consent")

    start = need(scene, "Canvas/UIClone/UIMain/BtnStart")["screenPosition"]
    token = game.send("wait 2")
    mouse.click(start)
    game.wait_for(token)
    game.step("expect-missing Canvas/UIClone/UIMain")
    scene = dump("activity")
    shots.take("3-activity")
    shots.expect_change("2-main", "3-activity", "starting")

    picked = re.findall(r"\[error\] !!!!!!!!\s+(\d+)", game.log_text())
    if not picked:
        raise Failure("the log names no first activity (the '!!!!!!!!  <index>' line)")
    name = ACTIVITIES[int(picked[0])]
    if active(scene, "Canvas/UIClone/" + name) is None:
        raise Failure("the log says %s opened, but it is not active in the dump" % name)
    pairs = pictures_and_seats(scene, name)
    print("first activity: %s, %d pictures with seats" % (name, len(pairs)))
    if not pairs:
        raise Unplayable("%s has no picture whose sprite names a seat (S + _shap, _shadow or _seat) "
                         "to drag onto" % name)

    before = "3-activity"
    count = len(pairs)
    done = []
    for index in range(1, count + 1):
        # Positions from the latest dump: pictures may have moved since the first one.
        sprite, origin, seat = next(p for p in pictures_and_seats(scene, name) if p[0] not in done)
        done.append(sprite)
        # The last drop moves on to the next stage after a delay (1 s or more): the dump comes
        # before that. Events still queued when the first wait ends are taken in the second.
        token = game.send("wait 0.6")
        mouse.drag(origin, seat)
        game.wait_for(token)
        game.step("wait 0.3")
        scene = dump("drop%d" % index)
        now = sprite_pos(scene, name, sprite)
        tolerance = 0.03 * mouse.screen[1]
        on_seat = now is not None and abs(now[1] - seat[1]) <= tolerance and (
            abs(now[0] - seat[0]) <= tolerance or name in SWIMMING)
        if not on_seat or distance(now, origin) < 0.2 * mouse.screen[1]:
            raise Failure("%s dragged from %s onto its seat at %s ended at %s" % (sprite, origin, seat, now))
        shot = "%d-drop-%s" % (3 + index, sprite)
        shots.take(shot)
        sx, sy = mouse.to_window(seat)
        half = mouse.height // 10
        shots.expect_change(before, shot, "the drop of %s" % sprite, (sx - half, sy - half, sx + half, sy + half),
                            least=200)
        before = shot
        print("  %s placed on its seat" % sprite)

    game.step("wait 3")
    scene = dump("next_stage")
    shots.take("%d-next-stage" % (4 + count))
    placed = [p for p in pictures_and_seats(scene, name) if abs(p[1][1] - p[2][1]) < 0.03 * mouse.screen[1]]
    if active(scene, "Canvas/UIClone/" + name) is not None and placed:
        raise Failure("the stage did not move on after every picture was placed: %s still on seats"
                      % [p[0] for p in placed])
    print("the next stage came after the last drop")


def main():
    if len(sys.argv) not in (4, 5):
        print(__doc__)
        return 2
    app, work, shots_dir = sys.argv[1:4]
    seed = int(sys.argv[4]) if len(sys.argv) == 5 else 3
    if shutil.which("Xvfb") is None:
        print("SKIP: Xvfb is not installed (apt-get install xvfb)")
        return SKIP
    for tool in ("xdotool", "import"):
        if shutil.which(tool) is None:
            print("FAIL: %s is missing (apt-get install xdotool imagemagick)" % tool)
            return 1
    shutil.rmtree(work, ignore_errors=True)
    shutil.rmtree(shots_dir, ignore_errors=True)
    os.makedirs(work)
    os.makedirs(shots_dir)
    xvfb = None
    # ctest ends a test that runs too long with SIGTERM: take the display down with us.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    try:
        xvfb, display = start_xvfb(work)
        print("Xvfb on %s" % display)
        attempt = 0
        lost = 0
        while True:
            try:
                play(app, work, shots_dir, seed + attempt, display)
                break
            except Unplayable as unplayable:
                if attempt == 3:
                    raise
                print("seed %d: %s; trying seed %d" % (seed + attempt, unplayable, seed + attempt + 1))
                attempt += 1
            except DisplayLost as gone:
                # A few times, with a pause that grows: a display the game can never open is a
                # failure of the game.
                if lost == 3:
                    raise
                lost += 1
                print("%s (Xvfb %s); again in %d s on a fresh display" %
                      (gone, "running" if xvfb.poll() is None else "ended with %s" % xvfb.returncode, lost))
                stop_xvfb(xvfb)
                xvfb = None
                time.sleep(lost)
                xvfb, display = start_xvfb(work)
                print("Xvfb on %s" % display)
    except Failure as failure:
        print("FAIL:", failure)
        return 1
    finally:
        if xvfb is not None:
            stop_xvfb(xvfb)
    print("screenshots in", shots_dir)
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
