"""The game's page driven through its automation functions (`kidsgame_script`, `kidsgame_dump`,
`kidsgame_output`, ...; web README) and touched like a finger through the DevTools protocol.

    game = WebGame(page)
    game.start(url)                                   # navigate, wait until the frame loop runs
    game.step("wait-active Canvas/UIClone/UIMain 10") # script lines, returns once they ran
    game.tap_object(scene, "Canvas/UIClone/UIMain/BtnStart")   # a real touch on it
"""
import json
import re
import time

from cdp import DEADLINE_SCALE, Failure
from play import active, need

# The game logs its progress markers at error level by design (the start, the rotation's pick,
# an activity's end); every other console error is a fault.
PROGRESS_MARKERS = re.compile(r"^console\.error: \[error\] (?:!!! start InitModule|!!! start GameEntrance\.Instance\.Init"
                              r"|!!!!!!!!  \d+|已完成)$")


class WebGame:
    def __init__(self, page):
        self.page = page
        self.token = 0
        self.output = ""

    def start(self, url, timeout=120):
        self.page.navigate(url)
        self.wait_ready(timeout)

    def reload(self, timeout=120):
        self.page.reload()
        self.wait_ready(timeout)

    def wait_ready(self, timeout=120):
        self.output = ""
        self.page.wait_for("typeof kidsgame_ready === 'function' && kidsgame_ready()", timeout=timeout,
                           what="the game's frame loop")

    def step(self, *lines, timeout=60):
        """Queues script lines and a sync; returns once they ran, raises on a failed step."""
        self.token += 1
        token = "step%d" % self.token
        for line in lines + ("sync " + token,):
            refused = self.page.evaluate("kidsgame_script(%s)" % json.dumps(line))
            if refused:
                raise Failure("the page refused %r: %s" % (line, refused))
        deadline = time.monotonic() + timeout * DEADLINE_SCALE
        while True:
            self.output += self.page.evaluate("kidsgame_output()") or ""
            failed = [l for l in self.output.splitlines() if l.startswith("FAILED")]
            if failed:
                raise Failure("; ".join(failed))
            if token in self.output.splitlines():
                self.output = self.output.split(token + "\n", 1)[-1]
                return
            if time.monotonic() > deadline:
                raise Failure("the page did not run %s within %d s" % (lines, timeout))
            time.sleep(0.05)

    def dump(self):
        return json.loads(self.page.evaluate("kidsgame_dump()"))

    def wait_active(self, path, timeout=30):
        """Dumps until the object is active (touches and timers run meanwhile); returns that dump."""
        deadline = time.monotonic() + timeout * DEADLINE_SCALE
        while True:
            scene = self.dump()
            if active(scene, path):
                return scene
            if time.monotonic() > deadline:
                raise Failure("%s did not become active within %d s" % (path, timeout))
            time.sleep(0.1)

    def canvas(self):
        """The canvas's rectangle in CSS pixels of the viewport: x, y, width, height."""
        return self.page.evaluate("(() => { const r = document.querySelector('canvas').getBoundingClientRect();"
                                  " return [r.x, r.y, r.width, r.height]; })()")

    def canvas_faults(self, scene):
        """What is wrong with the canvas as shown: it must lie whole in the viewport, hold its CSS
        box times the device pixel ratio in pixels, be the screen the game lays out (the dump's),
        and keep a shape between 4:3 and 21:9."""
        shown = self.page.evaluate("(() => { const c = document.querySelector('canvas');"
                                   " const r = c.getBoundingClientRect(); return {x: r.x, y: r.y,"
                                   " width: r.width, height: r.height, pixels: [c.width, c.height],"
                                   " ratio: devicePixelRatio, viewport: [innerWidth, innerHeight]}; })()")
        faults = []
        if shown["x"] < -1 or shown["y"] < -1 or shown["x"] + shown["width"] > shown["viewport"][0] + 1 \
                or shown["y"] + shown["height"] > shown["viewport"][1] + 1:
            faults.append("the canvas %s goes beyond the viewport %s" % (shown, shown["viewport"]))
        for css, pixels in ((shown["width"], shown["pixels"][0]), (shown["height"], shown["pixels"][1])):
            if abs(css * shown["ratio"] - pixels) > 2:
                faults.append("the canvas shows %s pixels in a %.0fx%.0f CSS box at ratio %g" % (
                    shown["pixels"], shown["width"], shown["height"], shown["ratio"]))
                break
        screen = [scene["screen"]["width"], scene["screen"]["height"]]
        if screen != shown["pixels"]:
            faults.append("the game lays out %s on a canvas of %s pixels" % (screen, shown["pixels"]))
        if not 4 / 3 - 0.01 <= screen[0] / screen[1] <= 21 / 9 + 0.01:
            faults.append("the game's screen %s is not between 4:3 and 21:9" % screen)
        return faults

    def to_css(self, scene, pos):
        """Game screen pixels (origin bottom left) to CSS pixels of the viewport (origin top left)."""
        x, y, width, height = self.canvas()
        screen = scene["screen"]
        return (x + pos[0] * width / screen["width"], y + (screen["height"] - pos[1]) * height / screen["height"])

    def tap_object(self, scene, path):
        self.page.tap(*self.to_css(scene, need(scene, path)["screenPosition"]))

    # The driver play.py plays through: screen pixels in, touches out.
    def drag(self, start, end):
        scene = self.dump()
        self.page.drag(self.to_css(scene, start), self.to_css(scene, end), seconds=0.5)

    def wait(self, seconds):
        self.step("wait %g" % seconds)

    def console_problems(self):
        return [p for p in self.page.console_problems() if not PROGRESS_MARKERS.match(p)]
