#!/usr/bin/env python3
"""The start-up update against a real HTTP server on 127.0.0.1 serving the content build's newer
server folder (server_next/: ui/common.ab changed, ui/pic/sticker.ab new, and the study cards'
bundle new to a package built without it).

  serve  SERVER: a fresh install started with --server asks nothing of the server while the consent
         popup waits; once the terms are accepted, the next start updates exactly the changed and
         the new bundle, every installed bundle matches the saved Version.txt (MD5), the main screen
         shows the changed picture; a further start sends one version request and fetches nothing.
         SERVER is "http.server" (Python's) or "nginx" (an unprivileged nginx with its own config).
  kill   KILLS: SIGKILL at random moments of the update (fetch, swap, version file), each followed
         by a normal start that must reach the main screen over a whole installed set.

Usage: update_e2e.py KIDSGAME BUILD_DIR WORKDIR serve SERVER
       update_e2e.py KIDSGAME BUILD_DIR WORKDIR kill KILLS [SEED]
"""
import hashlib
import json
import os
import random
import re
import shutil
import signal
import socket
import subprocess
import sys
import threading
import time

UICLONE = "Canvas/UIClone/"
MAIN = UICLONE + "UIMain"
CONSENT = UICLONE + "UIMsgProtection"
UPDATING = "正在更新学习资源"

# Headless frames run as fast as they can while the update waits on the network in real time, so
# the waits that span an update are long in game time.
FIRST_START = """\
wait-active {consent} 20000
tap-object {consent}/BtnAccept
wait-active {main} 5
wait 0.5
dump {work}/{name}.json
screenshot {work}/{name}.png
""".format(consent=CONSENT, main=MAIN, work="{work}", name="{name}")
NEXT_START = """\
wait-active {main} 20000
expect-missing {consent}
""".format(consent=CONSENT, main=MAIN)
NEXT_START_SHOWN = NEXT_START + """\
wait 0.5
dump {work}/{name}.json
screenshot {work}/{name}.png
"""
# The consent popup left waiting a while.
AT_CONSENT = """\
wait-active {consent} 20000
wait 3
""".format(consent=CONSENT)
IDLE = "wait 100000000\n"


def fail(message, run=None):
    print("FAIL:", message)
    if run is not None:
        print("--- exit status", run.returncode)
        print("--- stderr (tail)\n" + run.stderr[-4000:])
    sys.exit(1)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_listening(port, process, deadline=20.0):
    end = time.time() + deadline
    while time.time() < end:
        if process.poll() is not None:
            fail("the server ended at once (status %d)" % process.returncode)
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=0.5):
                return
        except OSError:
            time.sleep(0.05)
    fail("the server never listened on port %d" % port)


class Server:
    """A static file server rooted at `root`; `requests()` lists the paths it answered."""

    def __init__(self, kind, root, work):
        self.kind, self.work = kind, work
        self.port = free_port()
        self.lines = []
        if kind == "nginx":
            self.log = os.path.join(work, "access.log")
            conf = os.path.join(work, "nginx.conf")
            with open(conf, "w") as f:
                f.write("""daemon off;
worker_processes 1;
pid {w}/nginx.pid;
error_log {w}/error.log;
events {{ worker_connections 64; }}
http {{
    access_log {w}/access.log;
    client_body_temp_path {w}/body;
    proxy_temp_path {w}/proxy;
    fastcgi_temp_path {w}/fastcgi;
    uwsgi_temp_path {w}/uwsgi;
    scgi_temp_path {w}/scgi;
    types {{ application/octet-stream ab; text/plain txt; }}
    server {{
        listen 127.0.0.1:{port};
        root {root};
    }}
}}
""".format(w=work, port=self.port, root=root))
            self.process = subprocess.Popen(["nginx", "-p", work, "-c", conf, "-e", os.path.join(work, "error.log")],
                                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        else:
            self.process = subprocess.Popen(
                [sys.executable, "-u", "-m", "http.server", str(self.port), "--bind", "127.0.0.1", "--directory", root],
                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
            threading.Thread(target=self._collect, daemon=True).start()
        wait_listening(self.port, self.process)
        self.url = "http://127.0.0.1:%d/" % self.port

    def _collect(self):
        for line in self.process.stderr:
            self.lines.append(line)

    def requests(self):
        if self.kind == "nginx":
            time.sleep(0.2)
            with open(self.log) as f:
                text = f.read()
        else:
            time.sleep(0.2)
            text = "".join(self.lines)
        return re.findall(r'"GET (\S+) HTTP', text)

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()


def play(app, work, data, name, script, server=None, fresh=False):
    path = os.path.join(work, name + ".txt")
    with open(path, "w", encoding="utf-8") as f:
        f.write(script.format(work=work, name=name))
    cmd = [app, "--headless", "--seed", "7", "--data-dir", data, "--input-script", path]
    if server:
        cmd += ["--server", server]
    if fresh:
        cmd.append("--fresh")
    return subprocess.run(cmd, capture_output=True, text=True, timeout=120)


def md5(path):
    with open(path, "rb") as f:
        return hashlib.md5(f.read()).hexdigest()


def check_installed_set(data):
    """Every bundle the saved version file lists is on disk with that MD5; no staging is left."""
    folder = os.path.join(data, "DownLoad", "android")
    with open(os.path.join(folder, "Version.txt"), encoding="utf-8") as f:
        saved = json.load(f)
    for group in saved["ResGroups"].values():
        for key, entry in group["AssetBundles"].items():
            path = os.path.join(folder, key)
            if not os.path.isfile(path):
                return "%s is listed but missing" % key
            if md5(path) != entry["HashString"].strip():
                return "%s does not match the saved version file" % key
    if os.path.exists(os.path.join(folder, ".staging")):
        return "a staging folder is left"
    return None


def stage_of(data, build):
    """Where a killed update stood, read from what it left on disk."""
    folder = os.path.join(data, "DownLoad", "android")
    staging = os.path.join(folder, ".staging")
    if os.path.isfile(os.path.join(staging, "swap.json")):
        return "swapping"
    if os.path.isdir(staging):
        return "fetching"
    newer = md5(os.path.join(build, "server_next", "android", "v1_0_1", "ui", "common.ab"))
    return "after" if md5(os.path.join(folder, "ui", "common.ab")) == newer else "before"


def changed_bundles(build):
    def hashes(folder):
        with open(os.path.join(build, folder, "android", "Version.1.txt"), encoding="utf-8") as f:
            doc = json.load(f)
        return {k: e["HashString"] for g in doc["ResGroups"].values() for k, e in g["AssetBundles"].items()}
    with open(os.path.join(build, "app", "Resources", "versionfile", "Version.txt"), encoding="utf-8") as f:
        packaged = json.load(f)
    installed = {k: e["HashString"] for g in packaged["ResGroups"].values() for k, e in g["AssetBundles"].items()}
    newer = hashes("server_next")
    return sorted(k for k, h in newer.items() if installed.get(k) != h)


def star_region_differs(work, dump_name, before, after):
    with open(os.path.join(work, dump_name), encoding="utf-8") as f:
        dump = json.load(f)
    stars = [o for o in dump["objects"] if o.get("sprite", "").lower().endswith("star") and o["activeInHierarchy"]]
    if not stars:
        fail("the main screen shows no star picture")
    x, y = stars[0]["screenPosition"][0], stars[0]["screenPosition"][1]
    height = dump["screen"][1] if isinstance(dump["screen"], list) else dump["screen"]["height"]
    crop = "40x40+%d+%d" % (max(0, int(x) - 20), max(0, int(height - y) - 20))
    result = subprocess.run(["compare", "-metric", "AE", before + "[" + crop + "]", after + "[" + crop + "]", "null:"],
                            capture_output=True, text=True)
    return float(result.stderr.split()[0] or 0) > 0


def serve(app, build, work, kind):
    # ui/common.ab changed, ui/pic/sticker.ab new, and the study cards' bundle when the package
    # leaves it to the server.
    expected = changed_bundles(build)
    wanted = {"ui/common.ab", "ui/pic/sticker.ab"}
    if not wanted <= set(expected) or not set(expected) <= wanted | {"ui/pic/uistudy.ab"}:
        fail("the newer server folder should change ui/common.ab and add ui/pic/sticker.ab, not %s" % expected)
    baseline = play(app, work, os.path.join(work, "plain"), "plain", FIRST_START, fresh=True)
    if baseline.returncode != 0:
        fail("a start without a server did not reach the main screen", baseline)

    server = Server(kind, os.path.join(build, "server_next"), work)
    try:
        data = os.path.join(work, "data")
        waiting = play(app, work, data, "waiting", AT_CONSENT, server=server.url, fresh=True)
        if waiting.returncode != 0:
            fail("the first start did not show the consent popup", waiting)
        if server.requests():
            fail("the server was asked %s before the terms were accepted" % server.requests())
        accepted = play(app, work, data, "accepted", FIRST_START)
        if accepted.returncode != 0:
            fail("accepting the terms did not reach the main screen", accepted)
        first = play(app, work, data, "updated", NEXT_START_SHOWN, server=server.url)
        if first.returncode != 0:
            fail("the updating start did not reach the main screen", first)
        fetched = sorted(p for p in server.requests() if p.endswith(".ab"))
        if fetched != ["/android/v1_0_1/" + k for k in expected]:
            fail("fetched %s instead of the changed and new bundles" % fetched)
        if UPDATING not in first.stderr and "bundle(s) updated" not in first.stderr:
            fail("no update was logged", first)
        problem = check_installed_set(data)
        if problem:
            fail(problem)
        installed = os.path.join(data, "DownLoad", "android", "ui", "common.ab")
        if md5(installed) != md5(os.path.join(build, "server_next", "android", "v1_0_1", "ui", "common.ab")):
            fail("ui/common.ab is not the server's newer file")
        if not star_region_differs(work, "updated.json", os.path.join(work, "plain.png"), os.path.join(work, "updated.png")):
            fail("the main screen still shows the old star")

        before = len(server.requests())
        second = play(app, work, data, "second", NEXT_START, server=server.url)
        if second.returncode != 0:
            fail("the second start did not reach the main screen", second)
        again = server.requests()[before:]
        if again != ["/android/Version.1.txt"]:
            fail("the second start asked for %s instead of one version file" % again)
    finally:
        server.stop()
    print("PASS: %s served the update; the second start fetched nothing" % kind)


def kill(app, build, work, kills, seed):
    rng = random.Random(seed)
    template = os.path.join(work, "template")
    ready = play(app, work, template, "template", FIRST_START, fresh=True)
    if ready.returncode != 0:
        fail("the installing start did not reach the main screen", ready)
    server = Server("http.server", os.path.join(build, "server_next"), work)
    data = os.path.join(work, "data")
    try:
        # How long an updating start takes until its update is over, to spread the kills over it.
        shutil.rmtree(data, ignore_errors=True)
        shutil.copytree(template, data)
        began = time.time()
        calibration = play(app, work, data, "calibrate", NEXT_START, server=server.url)
        span = time.time() - began
        if calibration.returncode != 0:
            fail("an updating start did not reach the main screen", calibration)
        outcomes = {"old": 0, "new": 0}
        stages = {"before": 0, "fetching": 0, "swapping": 0, "after": 0}
        for i in range(kills):
            shutil.rmtree(data, ignore_errors=True)
            shutil.copytree(template, data)
            script = os.path.join(work, "idle.txt")
            with open(script, "w") as f:
                f.write(IDLE)
            process = subprocess.Popen([app, "--headless", "--seed", str(i), "--data-dir", data, "--input-script", script,
                                        "--server", server.url], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            time.sleep(rng.uniform(0.0, span))
            process.send_signal(signal.SIGKILL)
            process.wait()
            stages[stage_of(data, build)] += 1
            restart = play(app, work, data, "restart", NEXT_START)
            if restart.returncode != 0:
                fail("kill %d: the next start did not reach the main screen" % i, restart)
            problem = check_installed_set(data)
            if problem:
                fail("kill %d: %s" % (i, problem))
            common = md5(os.path.join(data, "DownLoad", "android", "ui", "common.ab"))
            newer = md5(os.path.join(build, "server_next", "android", "v1_0_1", "ui", "common.ab"))
            outcomes["new" if common == newer else "old"] += 1
    finally:
        server.stop()
    print("PASS: %d kills, every start whole; killed %s; ended %s" % (kills, stages, outcomes))


def main():
    if len(sys.argv) < 6:
        print(__doc__)
        sys.exit(2)
    app, build, work, mode = sys.argv[1:5]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    if mode == "serve":
        serve(app, build, work, sys.argv[5])
    else:
        kill(app, build, work, int(sys.argv[5]), int(sys.argv[6]) if len(sys.argv) > 6 else 1)


if __name__ == "__main__":
    main()
