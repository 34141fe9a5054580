#!/usr/bin/env python3
"""The web build of the game in headless Chromium, driven by touch over the DevTools protocol.

Cases:
  visits  a tablet (1024x768) under the network log: the first visit shows the loading window,
          the consent popup and the main screen, and an activity is played to its reward by touch
          drags; a reload goes straight to the main screen and fetches nothing but the version
          file and the worker's own check; with the page and its service worker offline a reload
          still plays; after a browser restart on the same profile the consent is still kept;
          the console shows no error; no connection leaves loopback.
  phone   2400x1080 pixels (1200x540 CSS at device scale 2): consent, main screen, an activity.
  wide    1920x1200: the same.
The site is served by scripts/web-serve.sh. Screenshots go to SHOTDIR/<case>_<n>-<what>.png.

Usage: game_e2e.py SITE WORKDIR SHOTDIR CASE
SITE is the built site folder (build/web/site); it must be there: a missing build fails.
"""
import os
import shutil
import sys
import time

from cdp import Browser, Failure, find_chromium
from play import Unplayable, active, open_activity, place_next, play_to_reward
from served import Site, find_nginx, foreign_connections, outside_requests
from webgame import WebGame

# The site's own server, with the headers it ships with.
SERVE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts", "web-serve.sh")
CONSENT = "Canvas/UIClone/UIMsgProtection"
ACCEPT = CONSENT + "/BtnAccept"
MAIN = "Canvas/UIClone/UIMain"
START = MAIN + "/BtnStart"
LOADING = "Canvas/UIClone/UILoading"
# The seed whose first draw of the rotation is shape fitting, a seat activity; the play moves on
# to the next seeds when the draw fell on an activity without seats.
SEED = 5
# The browser's own check of the worker's script after a visit: the protocol's offline emulation
# covers the page and the worker, not this check, which only revalidates the script.
WORKER = "/sw.js"
SIZES = {"visits": (1024, 768, 1, False), "phone": (1200, 540, 2, True), "wide": (1920, 1200, 1, False)}


class Shots:
    def __init__(self, folder, case):
        self.folder, self.case, self.count = folder, case, 0

    def take(self, game, what):
        """A screenshot of the page, once the canvas is shown as it should be."""
        faults = game.canvas_faults(game.dump())
        if faults:
            raise Failure("before the screenshot %s: %s" % (what, "; ".join(faults)))
        self.count += 1
        path = os.path.join(self.folder, "%s_%d-%s.png" % (self.case, self.count, what))
        game.page.screenshot(path)
        print("screenshot", path)


def first_visit(game, shots, url):
    """From an empty profile to the main screen: the loading window, then the consent popup,
    accepted by a touch. Returns the main screen's dump."""
    game.start(url)
    saw_loading = False
    deadline = time.monotonic() + 120
    while True:
        scene = game.dump()
        if active(scene, LOADING) and not saw_loading:
            saw_loading = True
            shots.take(game, "loading")
        if active(scene, CONSENT):
            break
        if active(scene, MAIN):
            raise Failure("a first visit reached the main screen without the consent popup")
        if time.monotonic() > deadline:
            raise Failure("no consent popup within 120 s of the first visit")
        time.sleep(0.05)
    if not saw_loading:
        raise Failure("the first visit never showed the loading window")
    game.step("wait 0.5")  # the popup's opening animation
    scene = game.dump()
    shots.take(game, "consent")
    game.tap_object(scene, ACCEPT)
    scene = game.wait_active(MAIN, 20)
    if active(scene, CONSENT):
        raise Failure("the consent popup stayed open after its accept button was touched")
    game.step("wait 0.5")
    shots.take(game, "main")
    return game.dump()


def second_visit(game, url, timeout=60):
    """A reload from the loading window to the main screen; the consent popup must never show."""
    game.start(url)
    deadline = time.monotonic() + timeout
    while True:
        scene = game.dump()
        if active(scene, CONSENT):
            raise Failure("the consent popup showed again: the accepted consent was not kept")
        if active(scene, MAIN):
            return scene
        if time.monotonic() > deadline:
            raise Failure("a second visit did not reach the main screen within %d s" % timeout)
        time.sleep(0.05)


def start_activity(game, scene):
    game.tap_object(scene, START)
    deadline = time.monotonic() + 20
    while True:
        scene = game.dump()
        name = open_activity(scene)
        if name:
            game.step("wait 1")
            return name
        if time.monotonic() > deadline:
            raise Failure("touching the start button opened no activity")
        time.sleep(0.1)


def visits(site, work, shots, url):
    profile = os.path.join(work, "profile")
    logs = [os.path.join(work, "net-%d.json" % i) for i in (1, 2)]
    width, height, scale, mobile = SIZES["visits"]
    with Browser(profile, ["--log-net-log=" + logs[0]]) as browser:
        page = browser.open_page(width, height, scale, mobile)
        game = WebGame(page)
        scene = first_visit(game, shots, url(SEED))
        for seed in range(SEED, SEED + 4):
            name = start_activity(game, scene)
            shots.take(game, name)
            try:
                play_to_reward(game)
                break
            except Unplayable as unplayable:
                print("%s; again with seed %d" % (unplayable, seed + 1))
                page.wait_for("kidsgame_storage_idle()")
                scene = second_visit(game, url(seed + 1))
        else:
            raise Failure("four seeds drew no seat activity first")
        game.step("wait 2")  # the balloons rise
        shots.take(game, "reward")

        page.wait_for("kidsgame_storage_idle()", what="the data folder reaching IndexedDB")
        site.settled_requests()
        second_visit(game, url(SEED))
        fetched = sorted({path for _, path, _, _ in site.settled_requests()})
        print("a second visit fetched", fetched)
        shots.take(game, "second-visit")
        extra = [p for p in fetched if p != WORKER and "Version" not in p]
        if extra:
            raise Failure("a second visit fetched more than the version file: %s" % extra)

        browser.set_offline(True)
        scene = second_visit(game, url(SEED))
        asked = [r for r in site.settled_requests() if r[1] != WORKER]
        if asked:
            raise Failure("offline, the server still answered %s" % asked)
        name = start_activity(game, scene)
        move = place_next(game, game.dump(), name)
        if not move or not move[1]:
            raise Failure("offline, %s took no picture onto its seat: %s" % (name, move and move[0]))
        shots.take(game, "offline-" + name)
        problems = game.console_problems()
        if problems:
            raise Failure("the console shows errors:\n  " + "\n  ".join(problems))

    with Browser(profile, ["--log-net-log=" + logs[1]]) as browser:
        game = WebGame(browser.open_page(width, height, scale, mobile))
        second_visit(game, url(SEED))
        shots.take(game, "after-restart")
        problems = game.console_problems()
        if problems:
            raise Failure("the console shows errors after the restart:\n  " + "\n  ".join(problems))

    for log in logs:
        foreign = foreign_connections(log)
        if foreign:
            raise Failure("the browser reached beyond loopback: %s" % foreign)
    print("outside requests Chromium made of its own, stopped at the dead proxy:", outside_requests(logs[0]))


def screens(case, work, shots, url):
    width, height, scale, mobile = SIZES[case]
    with Browser(os.path.join(work, "profile")) as browser:
        game = WebGame(browser.open_page(width, height, scale, mobile))
        scene = first_visit(game, shots, url(SEED))
        name = start_activity(game, scene)
        shots.take(game, name)
        problems = game.console_problems()
        if problems:
            raise Failure("the console shows errors:\n  " + "\n  ".join(problems))


def main():
    if len(sys.argv) != 5 or sys.argv[4] not in SIZES:
        print(__doc__)
        return 2
    root, work, shots_dir, case = sys.argv[1:]
    for tool, found in (("chromium", find_chromium()), ("nginx", find_nginx())):
        if not found:
            print("FAIL: %s is not installed (bash scripts/install-deps.sh installs it)" % tool)
            return 1
    if not os.path.isfile(os.path.join(root, "index.html")):
        print("FAIL: no web build at %s (bash scripts/web-build.sh makes it)" % root)
        return 1
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    os.makedirs(shots_dir, exist_ok=True)
    for old in os.listdir(shots_dir):
        if old.startswith(case + "_"):
            os.remove(os.path.join(shots_dir, old))
    shots = Shots(shots_dir, case)
    site = Site(root, work, serve_script=SERVE)
    url = lambda seed: "%s?seed=%d" % (site.url, seed)
    try:
        if case == "visits":
            visits(site, work, shots, url)
        else:
            screens(case, work, shots, url)
    except Failure as failure:
        print("FAIL:", failure)
        return 1
    finally:
        site.stop()
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
