#!/usr/bin/env bash
# Serves the browser version (build/web/site/, made by scripts/web-build.sh) on 127.0.0.1 with
# nginx, started as this user's own process in the foreground with a config written under
# build/web/nginx-PORT/: application/wasm, the precompressed .gz files, a long cache for the
# resource server's bundles (their folder is named after the content version, so they never
# change), no cache for the version files and the service worker, revalidation for the rest.
# Prints the address once nginx listens; stop it with Ctrl-C or by killing its process.
#
#   bash scripts/web-serve.sh [--port 8431] [--root build/web/site]
set -euo pipefail
cd "$(dirname "$0")/.."
port=8431
root=build/web/site
while [ $# -gt 0 ]; do
  case "$1" in
    --port) port=$2; shift 2 ;;
    --root) root=$2; shift 2 ;;
    *) echo "web-serve: unknown argument $1 (use --port N, --root DIR)" >&2; exit 2 ;;
  esac
done
[ -f "$root/index.html" ] || { echo "web-serve: $root has no site; run bash scripts/web-build.sh" >&2; exit 1; }
root=$(cd "$root" && pwd)
conf_dir="$PWD/build/web/nginx-$port"
mkdir -p "$conf_dir/temp"
cat >"$conf_dir/nginx.conf" <<EOF
daemon off;
worker_processes 1;
pid $conf_dir/nginx.pid;
error_log $conf_dir/error.log warn;
events { worker_connections 256; }
http {
    include /etc/nginx/mime.types;
    types { application/manifest+json webmanifest; application/octet-stream data ab; }
    default_type application/octet-stream;
    # One line a request: what a visit transferred can be summed from the bytes sent.
    log_format visits '\$remote_addr [\$time_local] "\$request" \$status \$bytes_sent "\$http_user_agent"';
    access_log $conf_dir/access.log visits;
    client_body_temp_path $conf_dir/temp/body;
    proxy_temp_path $conf_dir/temp/proxy;
    fastcgi_temp_path $conf_dir/temp/fastcgi;
    uwsgi_temp_path $conf_dir/temp/uwsgi;
    scgi_temp_path $conf_dir/temp/scgi;
    sendfile on;
    gzip_static on;
    server {
        listen 127.0.0.1:$port;
        root $root;
        index index.html;
        # Revalidated on every visit (an unchanged file costs a 304); the service worker keeps the offline copy.
        add_header Cache-Control "no-cache" always;
        location ~ /Version[^/]*\.txt\$ { add_header Cache-Control "no-store" always; }
        location = /sw.js { add_header Cache-Control "no-store" always; }
        location ~ ^/server/android/[^/]+/ { add_header Cache-Control "public, max-age=31536000, immutable" always; }
    }
}
EOF
nginx -t -q -c "$conf_dir/nginx.conf" -p "$conf_dir" -e "$conf_dir/error.log"
nginx -c "$conf_dir/nginx.conf" -p "$conf_dir" -e "$conf_dir/error.log" &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT INT TERM
for _ in $(seq 1 100); do
  if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then break; fi
  kill -0 "$server" 2>/dev/null || { cat "$conf_dir/error.log" >&2; exit 1; }
  sleep 0.1
done
echo "http://127.0.0.1:$port/"
wait "$server"
