"""A site served on a free loopback port by nginx run as the user's own process, and the checks
on what the browser fetched: the server's access log and Chromium's network log.

    site = Site(root, work, serve_script="scripts/web-serve.sh")   # the site's own server
    site = Site(root, work)          # any folder: nginx with a plain config written into work/
    site.new_requests()              # [(method, path, status, bytes sent)] since the last call
    site.stop()
    foreign_connections(netlog)      # what a browser reached that is not loopback
"""
import json
import os
import re
import shutil
import socket
import subprocess
import time

from cdp import DEADLINE_SCALE, Failure

# A plain static host, plus precompressed files and wasm's type; its log lines are those of the
# site's own server (scripts/web-serve.sh), so one reader serves both.
CONFIG = """daemon off;
worker_processes 1;
pid {w}/nginx.pid;
error_log {w}/error.log;
events {{ worker_connections 64; }}
http {{
    log_format visits '$remote_addr [$time_local] "$request" $status $bytes_sent "$http_user_agent"';
    access_log {w}/access.log visits;
    client_body_temp_path {w}/body;
    proxy_temp_path {w}/proxy;
    fastcgi_temp_path {w}/fastcgi;
    uwsgi_temp_path {w}/uwsgi;
    scgi_temp_path {w}/scgi;
    include /etc/nginx/mime.types;
    types {{ application/wasm wasm; application/manifest+json webmanifest; }}
    gzip_static on;
    server {{
        listen 127.0.0.1:{port};
        root {root};
    }}
}}
"""
REQUEST = re.compile(r'"(\S+) (\S+) [^"]*" (\d+) (\d+)')


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def find_nginx():
    return shutil.which("nginx") or shutil.which("nginx", path="/usr/sbin:/sbin")


class Site:
    def __init__(self, root, work, port=None, serve_script=None):
        if find_nginx() is None:
            raise Failure("nginx is not installed (scripts/install-deps.sh installs nginx-light)")
        self.port = port or free_port()
        self.root = os.path.abspath(root)
        self.seen = 0
        self.url = "http://127.0.0.1:%d/" % self.port
        os.makedirs(work, exist_ok=True)
        self.output = open(os.path.join(work, "server.log"), "w")
        if serve_script:
            # web-serve.sh writes its config and log beside the site's build: build/web/nginx-PORT/.
            top = os.path.dirname(os.path.dirname(os.path.abspath(serve_script)))
            self.log_path = os.path.join(top, "build", "web", "nginx-%d" % self.port, "access.log")
            if os.path.exists(self.log_path):
                os.remove(self.log_path)
            command = ["bash", serve_script, "--port", str(self.port), "--root", self.root]
        else:
            conf_dir = os.path.join(work, "nginx")
            os.makedirs(conf_dir, exist_ok=True)
            conf = os.path.join(conf_dir, "nginx.conf")
            with open(conf, "w") as f:
                f.write(CONFIG.format(w=conf_dir, port=self.port, root=self.root))
            self.log_path = os.path.join(conf_dir, "access.log")
            command = [find_nginx(), "-p", conf_dir, "-c", conf, "-e", os.path.join(conf_dir, "error.log")]
        self.process = subprocess.Popen(command, stdout=self.output, stderr=subprocess.STDOUT)
        deadline = time.monotonic() + 20 * DEADLINE_SCALE
        while True:
            if self.process.poll() is not None:
                raise Failure("the server ended at once (status %d): see %s" % (self.process.returncode, self.output.name))
            try:
                with socket.create_connection(("127.0.0.1", self.port), timeout=0.5):
                    break
            except OSError:
                if time.monotonic() > deadline:
                    raise Failure("the server never listened on port %d" % self.port)
                time.sleep(0.05)

    def requests(self):
        """Every request answered since the server started: (method, path, status, bytes sent)."""
        time.sleep(0.2)  # nginx writes its log line after the response
        if not os.path.exists(self.log_path):
            return []
        with open(self.log_path) as f:
            found = [REQUEST.search(line) for line in f]
        return [(m.group(1), m.group(2).split("?")[0], int(m.group(3)), int(m.group(4))) for m in found if m]

    def new_requests(self):
        """The requests since the last call."""
        rows = self.requests()
        fresh, self.seen = rows[self.seen:], len(rows)
        return fresh

    def settled_requests(self, quiet=1.5, limit=60):
        """The requests since the last call, once none came for `quiet` seconds: the browser checks
        a service worker's script a moment after a visit."""
        rows, last = [], time.monotonic()
        deadline = last + limit * DEADLINE_SCALE
        while time.monotonic() - last < quiet and time.monotonic() < deadline:
            fresh = self.new_requests()
            if fresh:
                rows += fresh
                last = time.monotonic()
        return rows

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()  # web-serve.sh takes its nginx down with it
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.output.close()


LOOPBACK = re.compile(r"^(?:[a-z]+://)?(?:127\.\d+\.\d+\.\d+|\[::1\]|::1|localhost)(?::\d+)?/?$")


def read_netlog(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read().rstrip().rstrip(",")
    if not text.endswith("}"):
        text += "]}"  # a log cut short when the browser was killed
    log = json.loads(text)
    names = {v: k for k, v in log["constants"]["logEventTypes"].items()}
    return [(names.get(e["type"], str(e["type"])), e["source"]["id"], e.get("params") or {})
            for e in log.get("events", [])]


def foreign_connections(netlog_path):
    """What a Chromium network log shows leaving for anything but loopback: a TCP connection, a
    UDP socket that sent bytes, a name looked up (not one the resolver rules turned away).
    Chromium's IPv6 reachability check `connect`s a UDP socket to a public address and sends
    nothing: that is no connection. Requests for outside URLs that died at the dead proxy are
    none either: see `outside_requests`."""
    events = read_netlog(netlog_path)
    sending = {source for name, source, _ in events if name == "UDP_BYTES_SENT"}
    foreign = set()
    for name, source, params in events:
        address = params.get("address") or params.get("remote_address")
        if isinstance(address, str) and not LOOPBACK.match(address):
            if name.startswith("TCP_CONNECT") or (name == "UDP_CONNECT" and source in sending):
                foreign.add("%s %s" % (name, address))
        host = params.get("host")
        if name.startswith("HOST_RESOLVER") and isinstance(host, str) and not LOOPBACK.match(host) \
                and "~notfound" not in host.lower():
            foreign.add("%s %s" % (name, host))
    return sorted(foreign)


def outside_requests(netlog_path):
    """Outside URLs the browser asked for of its own accord (each must have died at the proxy)."""
    urls = set()
    for name, _, params in read_netlog(netlog_path):
        url = params.get("url")
        if name == "REQUEST_ALIVE" and isinstance(url, str):
            match = re.match(r"^[a-z]+://([^/?#]+)", url)
            if match and not LOOPBACK.match(match.group(1)):
                urls.add(url.split("?")[0])
    return sorted(urls)
