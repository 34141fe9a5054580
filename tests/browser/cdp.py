"""Headless Chromium driven over the DevTools protocol through a pipe, Python's standard library only.

Chromium started with `--remote-debugging-pipe` reads commands on its fd 3 and writes answers and
events on its fd 4, one JSON message per NUL byte; no port, no websocket. Targets (the page, its
service worker) are reached through flat sessions (`sessionId` on each message).

    with Browser(profile_dir) as browser:
        page = browser.open_page(width=1024, height=768)
        page.navigate("http://127.0.0.1:PORT/")
        page.evaluate("1 + 1")

The browser is kept off every network but loopback (see `OFFLINE_FLAGS`); a fresh profile folder
per browser, or the same one again to keep the site's storage across a restart.
"""
import base64
import json
import os
import shutil
import subprocess
import threading
import time

# Deadlines grow with the build, as for the other end-to-end tests (kids_e2e).
DEADLINE_SCALE = float(os.environ.get("KIDS_DEADLINE_SCALE", "1"))

# Left to itself Chromium looks up outside hosts within seconds (component updates, hints,
# translation, time queries). Chromium obeys only the last --disable-features: keep one list.
OFFLINE_FLAGS = [
    "--proxy-server=http://127.0.0.1:9",
    "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE localhost, EXCLUDE 127.0.0.1",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--no-pings",
    "--no-first-run",
    "--no-default-browser-check",
    "--disable-domain-reliability",
    "--disable-breakpad",
    "--disable-features=OptimizationGuideModelDownloading,OptimizationHintsFetching,"
    "OptimizationHints,Translate,MediaRouter,AutofillServerCommunication,NetworkTimeServiceQuerying",
]

# The binary itself, not Debian's wrapper script: the wrapper adds API keys and extensions.
CANDIDATES = ("/usr/lib/chromium/chromium", "/usr/bin/chromium", "chromium")


class Failure(Exception):
    pass


def find_chromium():
    for candidate in CANDIDATES:
        path = shutil.which(candidate)
        if path:
            return path
    return None


class Session:
    """One attached target (a page or a worker): commands and the events it sent."""

    def __init__(self, browser, session_id, target):
        self.browser = browser
        self.id = session_id
        self.target = target
        self.events = []

    def send(self, method, params=None, timeout=30):
        return self.browser.send(method, params, session=self.id, timeout=timeout)

    def wait_event(self, method, timeout=30, since=0, where=None):
        """The first event `method` at index >= since in this session's events (and matching where)."""
        deadline = time.monotonic() + timeout * DEADLINE_SCALE
        with self.browser.cond:
            while True:
                for event in self.events[since:]:
                    if event["method"] == method and (where is None or where(event["params"])):
                        return event["params"]
                left = deadline - time.monotonic()
                if left <= 0 or self.browser.closed:
                    raise Failure("no %s within %d s" % (method, timeout))
                self.browser.cond.wait(left)


class Page(Session):
    def evaluate(self, expression, timeout=30):
        """The value of a JavaScript expression (awaited when it is a promise)."""
        reply = self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                               "awaitPromise": True}, timeout=timeout)
        if "exceptionDetails" in reply:
            details = reply["exceptionDetails"]
            text = details.get("exception", {}).get("description") or details.get("text")
            raise Failure("%s threw: %s" % (expression[:80], text))
        return reply["result"].get("value")

    def wait_for(self, expression, timeout=30, what=None):
        """Polls until the expression is truthy; returns its value."""
        deadline = time.monotonic() + timeout * DEADLINE_SCALE
        while True:
            try:
                value = self.evaluate(expression)
            except Failure:
                value = None  # the page may be between documents
            if value:
                return value
            if time.monotonic() > deadline:
                raise Failure("%s not true within %d s" % (what or expression, timeout))
            time.sleep(0.1)

    def navigate(self, url, timeout=60):
        since = len(self.events)
        reply = self.send("Page.navigate", {"url": url})
        if reply.get("errorText"):
            raise Failure("navigating to %s: %s" % (url, reply["errorText"]))
        self.wait_event("Page.loadEventFired", timeout=timeout, since=since)

    def reload(self, timeout=60):
        since = len(self.events)
        self.send("Page.reload", {"ignoreCache": False})
        self.wait_event("Page.loadEventFired", timeout=timeout, since=since)

    def screenshot(self, path):
        data = self.send("Page.captureScreenshot", {"format": "png"}, timeout=60)["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))
        return path

    def touch(self, kind, points):
        """One touch event; points are (x, y) in CSS pixels of the viewport (none for the end)."""
        self.send("Input.dispatchTouchEvent", {
            "type": kind,
            "touchPoints": [{"x": x, "y": y, "id": 1, "radiusX": 4, "radiusY": 4, "force": 1}
                            for x, y in points]})

    def tap(self, x, y, hold=0.08):
        self.touch("touchStart", [(x, y)])
        time.sleep(hold)
        self.touch("touchEnd", [])

    def drag(self, start, end, seconds=0.5, steps=15):
        self.touch("touchStart", [start])
        time.sleep(0.05)
        for i in range(1, steps + 1):
            f = i / steps
            self.touch("touchMove", [(start[0] + (end[0] - start[0]) * f, start[1] + (end[1] - start[1]) * f)])
            time.sleep(seconds / steps)
        time.sleep(0.05)
        self.touch("touchEnd", [])

    def console_problems(self):
        """Console errors, uncaught exceptions and error log entries this page has shown."""
        problems = []
        for event in self.events:
            method, params = event["method"], event["params"]
            if method == "Runtime.consoleAPICalled" and params["type"] in ("error", "assert"):
                problems.append("console.%s: %s" % (params["type"], " ".join(
                    str(a.get("value", a.get("description", ""))) for a in params["args"])))
            elif method == "Runtime.exceptionThrown":
                details = params["exceptionDetails"]
                problems.append("exception: %s" % (details.get("exception", {}).get("description")
                                                   or details.get("text")))
            elif method == "Log.entryAdded" and params["entry"]["level"] == "error":
                entry = params["entry"]
                problems.append("log: %s %s" % (entry.get("text"), entry.get("url", "")))
        return problems

    def console_lines(self):
        lines = []
        for event in self.events:
            if event["method"] == "Runtime.consoleAPICalled":
                params = event["params"]
                lines.append("%s: %s" % (params["type"], " ".join(
                    str(a.get("value", a.get("description", ""))) for a in params["args"])))
        return lines


class Browser:
    """A headless Chromium with its own profile folder, off every network but loopback."""

    def __init__(self, profile, extra_flags=(), log_path=None):
        self.profile = profile
        self.extra_flags = list(extra_flags)
        self.log_path = log_path or profile + ".log"
        self.proc = None
        self.cond = threading.Condition()
        self.replies = {}
        self.next_id = 0
        self.sessions = {}
        self.closed = False
        self.offline = False
        self.workers = []

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.close()

    def start(self):
        binary = find_chromium()
        if binary is None:
            raise Failure("chromium is not installed (scripts/install-deps.sh installs it)")
        os.makedirs(self.profile, exist_ok=True)
        to_browser_r, self.to_browser = os.pipe()
        self.from_browser, from_browser_w = os.pipe()
        flags = ["--headless", "--remote-debugging-pipe", "--user-data-dir=" + self.profile,
                 "--disable-dev-shm-usage", "--mute-audio", "--autoplay-policy=no-user-gesture-required",
                 "--enable-unsafe-swiftshader", "--hide-scrollbars"] + OFFLINE_FLAGS + self.extra_flags
        if os.geteuid() == 0:
            flags.append("--no-sandbox")  # the sandbox cannot start as root

        def pipes():
            os.dup2(to_browser_r, 3)
            os.dup2(from_browser_w, 4)

        env = {k: v for k, v in os.environ.items() if not k.startswith("GOOGLE_")}
        self.log = open(self.log_path, "ab")
        self.proc = subprocess.Popen([binary] + flags + ["about:blank"], stdin=subprocess.DEVNULL,
                                     stdout=self.log, stderr=self.log, preexec_fn=pipes,
                                     pass_fds=(3, 4), env=env)
        os.close(to_browser_r)
        os.close(from_browser_w)
        threading.Thread(target=self._read, daemon=True).start()
        self.send("Target.setDiscoverTargets", {"discover": True})
        # Workers wait for us before they run, so they can be taken offline first.
        self.send("Target.setAutoAttach", {"autoAttach": True, "waitForDebuggerOnStart": True,
                                           "flatten": True})

    def _read(self):
        buffer = b""
        while True:
            try:
                chunk = os.read(self.from_browser, 1 << 16)
            except OSError:
                chunk = b""
            if not chunk:
                break
            buffer += chunk
            while b"\0" in buffer:
                raw, buffer = buffer.split(b"\0", 1)
                self._dispatch(json.loads(raw))
        with self.cond:
            self.closed = True
            self.cond.notify_all()

    def _dispatch(self, message):
        if "id" in message:
            with self.cond:
                self.replies[message["id"]] = message
                self.cond.notify_all()
            return
        method, params = message["method"], message.get("params", {})
        if method == "Target.attachedToTarget":
            info = params["targetInfo"]
            session = (Page if info["type"] == "page" else Session)(self, params["sessionId"], info)
            with self.cond:
                self.sessions[session.id] = session
                if info["type"] == "service_worker":
                    self.workers.append(session)
            threading.Thread(target=self._prepare, args=(session, params["waitingForDebugger"]),
                             daemon=True).start()
        session = self.sessions.get(message.get("sessionId"))
        with self.cond:
            if session is not None:
                session.events.append({"method": method, "params": params})
            self.cond.notify_all()

    def _prepare(self, session, waiting):
        """A newly attached target: its network as the test set it, then let it run."""
        try:
            if session.target["type"] == "service_worker":
                session.send("Network.enable")
                if self.offline:
                    session.send("Network.emulateNetworkConditions", OFFLINE_CONDITIONS)
            if waiting:
                session.send("Runtime.runIfWaitingForDebugger")
        except Failure:
            pass  # the target went away before it ran

    def send(self, method, params=None, session=None, timeout=30):
        with self.cond:
            self.next_id += 1
            ident = self.next_id
        message = {"id": ident, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        try:
            os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        except OSError as error:
            raise Failure("chromium is gone (%s) before %s" % (error, method))
        deadline = time.monotonic() + timeout * DEADLINE_SCALE
        with self.cond:
            while ident not in self.replies:
                left = deadline - time.monotonic()
                if self.closed or left <= 0:
                    raise Failure("no answer to %s within %d s%s" % (
                        method, timeout, " (chromium ended)" if self.closed else ""))
                self.cond.wait(left)
            reply = self.replies.pop(ident)
        if "error" in reply:
            raise Failure("%s: %s" % (method, reply["error"].get("message")))
        return reply.get("result", {})

    def open_page(self, width, height, scale=1, mobile=False):
        """A new tab with the viewport of a device (CSS pixels, device pixel ratio) and touch."""
        target = self.send("Target.createTarget", {"url": "about:blank"})["targetId"]
        deadline = time.monotonic() + 30 * DEADLINE_SCALE
        with self.cond:
            while True:
                page = next((s for s in self.sessions.values() if s.target["targetId"] == target), None)
                if page is not None:
                    break
                if time.monotonic() > deadline:
                    raise Failure("the new page was not attached")
                self.cond.wait(1)
        for domain in ("Page", "Runtime", "Log", "Network"):
            page.send(domain + ".enable")
        page.send("Emulation.setDeviceMetricsOverride", {"width": width, "height": height,
                                                          "deviceScaleFactor": scale, "mobile": mobile})
        page.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        page.send("Network.setCacheDisabled", {"cacheDisabled": False})
        return page

    def set_offline(self, offline):
        """The network off (or on again) for every page and every service worker, present and later."""
        self.offline = offline
        conditions = OFFLINE_CONDITIONS if offline else ONLINE_CONDITIONS
        for session in list(self.sessions.values()):
            if session.target["type"] in ("page", "service_worker"):
                try:
                    session.send("Network.emulateNetworkConditions", conditions)
                except Failure:
                    pass  # a worker that stopped meanwhile

    def close(self):
        if self.proc is None:
            return
        if self.proc.poll() is None:
            try:
                self.send("Browser.close", timeout=10)
            except Failure:
                pass
            try:
                self.proc.wait(timeout=15 * DEADLINE_SCALE)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        for fd in (self.to_browser, self.from_browser):
            try:
                os.close(fd)
            except OSError:
                pass
        self.log.close()
        self.proc = None


OFFLINE_CONDITIONS = {"offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1}
ONLINE_CONDITIONS = {"offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1}
