"""The game's page driven through its automation functions (`kidsgame_script`, `kidsgame_dump`,
`kidsgame_output`, ...; web README) and touched like a finger through the DevTools protocol.

    game = WebGame(page)
    game.start(url)                                   # navigate, wait until the frame loop runs
    game.step("wait-active Canvas/UIClone/UIMain 10") # script lines, returns once they ran
    game.tap_object(scene, "Canvas/UIClone/UIMain/BtnStart")   # a real touch on it
"""
import json
import time

from cdp import DEADLINE_SCALE, Failure
from play import active, need

# The rotation logs its pick at error level ("!!!!!!!!  <index>"): that line is the game's own
# record of the draw, not a fault; every other console error is one.
ACTIVITY_PICK = "[error] !!!!!!!!  "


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
        return [p for p in self.page.console_problems() if ACTIVITY_PICK not in p]
