#!/usr/bin/env python3
"""What the browser tests take for granted, checked on a stand-in page (testpage/): Chromium starts
headless over its pipe; touch events reach the page as touches, never as mouse events; a page
offline together with its service worker is served from the worker's cache without one request
reaching the server; IndexedDB outlives a browser restart on the same profile and port; a console
error is seen; and the network log shows no connection but to loopback.

Usage: harness_check.py WORKDIR
"""
import os
import shutil
import sys

from cdp import Browser, Failure, find_chromium
from served import Site, find_nginx, foreign_connections, outside_requests

HERE = os.path.dirname(os.path.abspath(__file__))


def state(page):
    return page.wait_for("window.harness && harness.ready && harness", what="the stand-in page's start")


def check(work):
    site = Site(os.path.join(HERE, "testpage"), work)
    profile = os.path.join(work, "profile")
    logs = [os.path.join(work, "net-%d.json" % i) for i in (1, 2)]
    try:
        with Browser(profile, ["--log-net-log=" + logs[0]]) as browser:
            page = browser.open_page(800, 600)
            page.navigate(site.url)
            if state(page)["visits"] != 1:
                raise Failure("a fresh profile already had visits")
            page.tap(100, 120)
            page.drag((200, 200), (500, 400))
            seen = page.evaluate("harness")
            kinds = [t[0] for t in seen["touches"]]
            if kinds[:2] != ["touchstart", "touchend"] or kinds[-1] != "touchend" or "touchmove" not in kinds:
                raise Failure("the page saw %s for a tap and a drag" % kinds)
            if seen["touches"][-1][1:] != [500, 400] or seen["mouse"]:
                raise Failure("the drag ended at %s, %d mouse presses" % (seen["touches"][-1], seen["mouse"]))

            page.reload()
            if not state(page)["controlled"]:
                raise Failure("the second visit is not served by the service worker")
            if not browser.workers:
                raise Failure("the service worker was never attached")
            site.new_requests()
            browser.set_offline(True)
            page.reload()
            if state(page)["visits"] != 3:
                raise Failure("the offline visit did not start the page")
            asked = site.new_requests()
            if asked:
                raise Failure("offline, the server still answered %s" % asked)

            page.evaluate("harnessError('seen by the test')")
            page.wait_for("true")
            if not any("seen by the test" in p for p in page.console_problems()):
                raise Failure("a console error was not seen: %s" % page.console_problems())

        with Browser(profile, ["--log-net-log=" + logs[1]]) as browser:
            page = browser.open_page(800, 600)
            page.navigate(site.url)
            if state(page)["visits"] != 4:
                raise Failure("IndexedDB did not outlive the browser restart")
    finally:
        site.stop()
    for log in logs:
        foreign = foreign_connections(log)
        if foreign:
            raise Failure("the browser reached out beyond loopback: %s" % foreign)
    print("outside requests stopped at the dead proxy:", outside_requests(logs[0]))


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    for tool, found in (("chromium", find_chromium()), ("nginx", find_nginx())):
        if not found:
            print("FAIL: %s is not installed (bash scripts/install-deps.sh installs it)" % tool)
            return 1
    work = sys.argv[1]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    try:
        check(work)
    except Failure as failure:
        print("FAIL:", failure)
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
