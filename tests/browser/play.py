"""Plays a seat activity (a picture dragged onto its outline or seat) to its balloon reward from
scene dumps alone, through any driver that can dump the scene and drag a finger:

    driver.dump() -> the scene dump (app/README.md)
    driver.drag((x0, y0), (x1, y1))   screen pixels, origin bottom left; returns once it is played
    driver.wait(seconds)              lets the game run

The same play runs against the desktop build over its input script and against the page by touch.
"""
import time

from cdp import DEADLINE_SCALE, Failure

ACTIVITIES = ("UIListenAndLookfor", "UISelectShap", "UIFarmOrWild", "UIAnimalShap", "UIMatchColor",
              "UISelectShapSea", "UIDuck")
REWARD = "Canvas/UIClone/UIFlyBalloon"
# A picture named S is dragged onto the seat whose sprite is S plus one of these.
SEAT_SUFFIXES = ("_shap", "_shadow", "_seat")
# Placed sea animals swim on along their row, so only the row is theirs to check.
SWIMMING = ("UISelectShapSea",)


class Unplayable(Failure):
    """The activity has no picture to drag onto a seat."""


def active(scene, path):
    return next((o for o in scene["objects"] if o["path"] == path and o["activeInHierarchy"]), None)


def need(scene, path):
    obj = active(scene, path)
    if obj is None:
        raise Failure("%s is not active in the dump" % path)
    return obj


def open_activity(scene):
    return next((name for name in ACTIVITIES if active(scene, "Canvas/UIClone/" + name)), None)


def pictures_and_seats(scene, window):
    """[(picture sprite, picture position, seat position)] of the stage shown now."""
    prefix = "Canvas/UIClone/%s/" % window
    sprites = [(o["sprite"], o["screenPosition"]) for o in scene["objects"]
               if o["path"].startswith(prefix) and o["activeInHierarchy"] and o.get("sprite")]
    seats = {name: pos for name, pos in sprites if name.endswith(SEAT_SUFFIXES)}
    return [(name, pos, seats[name + suffix]) for name, pos in sprites for suffix in SEAT_SUFFIXES
            if name + suffix in seats]


def on_seat(window, picture, seat, screen):
    tolerance = 0.03 * screen["height"]
    return abs(picture[1] - seat[1]) <= tolerance and (
        abs(picture[0] - seat[0]) <= tolerance or window in SWIMMING)


def place_next(driver, scene, window):
    """Drags the first picture not yet on its seat onto it. Returns (sprite, placed, the dump
    after the drop), or None when every picture of the stage is on its seat."""
    todo = [p for p in pictures_and_seats(scene, window) if not on_seat(window, p[1], p[2], scene["screen"])]
    if not todo:
        return None
    sprite, origin, seat = todo[0]
    driver.drag(origin, seat)
    driver.wait(0.4)
    after = driver.dump()
    now = next((p[1] for p in pictures_and_seats(after, window) if p[0] == sprite), None)
    return sprite, now is not None and on_seat(window, now, seat, scene["screen"]), after


def play_to_reward(driver, seconds=180, log=print):
    """Drags every picture of every stage onto its seat until the balloon reward shows.
    Returns the activity's name and the number of pictures placed."""
    scene = driver.dump()
    window = open_activity(scene)
    if window is None:
        raise Failure("no activity is open")
    if not pictures_and_seats(scene, window):
        raise Unplayable("%s has no picture whose sprite names a seat" % window)
    deadline = time.monotonic() + seconds * DEADLINE_SCALE
    placed = 0
    while not active(scene, REWARD):
        if time.monotonic() > deadline:
            raise Failure("%s: no reward within %d s, %d pictures placed" % (window, seconds, placed))
        move = place_next(driver, scene, window) if active(scene, "Canvas/UIClone/" + window) else None
        if move:
            sprite, done, scene = move
            if done:
                placed += 1
                log("  %s placed" % sprite)
            continue
        driver.wait(0.5)  # every picture is placed: the next stage, or the reward, comes
        scene = driver.dump()
    log("%s: the reward shows after %d pictures" % (window, placed))
    return window, placed
