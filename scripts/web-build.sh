#!/usr/bin/env bash
# Builds the browser version into build/web/site/: the content with the desktop build (default
# preset), the libraries from Debian's sources (scripts/web-deps.sh, cached), the game with the
# `web` preset (emscripten), then the site around it: the page, the preloaded files (built-in
# resources with the font cut down to the game's own texts, and the packaged bundles), the web
# manifest with icons drawn from the game's art, the service worker for offline play, the
# resource server folder, and a .gz beside every file worth compressing.
# KIDS_JOBS sets the parallel jobs (default: all cores); KIDS_WEB_DEPS names a library prefix built
# before (scripts/web-deps.sh) instead of asking that script for it.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${KIDS_JOBS:-$(nproc)}"
export NODE_PATH=/usr/share/nodejs NODE_OPTIONS=--no-experimental-fetch

bash scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default -j "$jobs" --target content kidsgame_demo_resources
host=build/default

prefix=${KIDS_WEB_DEPS:-$(KIDS_JOBS="$jobs" bash scripts/web-deps.sh | tail -1)}
cmake --preset web -DKIDS_WEB_DEPS="$prefix" >/dev/null
cmake --build --preset web -j "$jobs" --target kidsgame

site=build/web/site
stage=build/web/stage
rm -rf "$site" "$stage"
mkdir -p "$site/icons" "$stage/app"

# The preloaded files: what the desktop game finds beside its executable.
cp -r "$host/app/Resources" "$host/app/StreamingAssets" "$stage/app/"
font=$(find "$stage/app/Resources/Fonts" -name '*.tt[cf]' | head -1)
if [ -n "$font" ]; then
  # Every character of the game's texts (tables, templates, settings, the program's own texts).
  chars="$stage/chars.txt"
  python3 - "$chars" content game app engine <<'PY'
import pathlib, sys
out, *roots = sys.argv[1:]
seen = set(chr(c) for c in range(0x20, 0x7f))
for root in roots:
    for path in pathlib.Path(root).rglob('*'):
        if path.suffix in {'.xml', '.json', '.cpp', '.h', '.txt', '.md'} and path.is_file():
            seen.update(path.read_text(encoding='utf-8', errors='ignore'))
pathlib.Path(out).write_text(''.join(sorted(c for c in seen if c.isprintable())), encoding='utf-8')
PY
  # The face is written under the file name the game opens; FreeType reads either form.
  pyftsubset "$font" --font-number=0 --text-file="$chars" --output-file="$stage/font.ttf" \
    --layout-features='*' --no-hinting 2>/dev/null
  mv "$stage/font.ttf" "$font"
fi
python3 /usr/share/emscripten/tools/file_packager.py "$site/kidsgame.data" --preload "$stage/app@/app" \
  --js-output="$site/kidsgame.data.js" --no-heap-copy >/dev/null
cp build/web/app/kidsgame.js build/web/app/kidsgame.wasm "$site/"

# The resource server folder, served from the same origin (the game's --server takes its address).
cp -r "$host/server" "$site/server"

# Icons from the game's own art; the picture that asks to turn the tablet from the emoji art.
for size in 192 512; do
  convert "$host/gen/art_builtin/AppIcon.png" -resize "${size}x${size}" "$site/icons/icon-$size.png"
done
rsvg-convert -w 256 -h 256 "$host/gen/npm/node_modules/fluentui-emoji/icons/flat/mobile-phone.svg" \
  -o "$site/icons/turn.png"

root_version=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["RootVersion"])' \
  content/settings/AssetConfigController.json)
name="快乐学习园"
theme="#ff9800"
background="#ffd54f"
sed -e "s|@NAME@|$name|g" -e "s|@THEME_COLOR@|$theme|g" -e "s|@BACKGROUND@|$background|g" \
  app/web/index.html >"$site/index.html"
sed -e "s|@NAME@|$name|g" -e "s|@THEME_COLOR@|$theme|g" -e "s|@BACKGROUND@|$background|g" \
  app/web/manifest.webmanifest >"$site/manifest.webmanifest"

# The offline copy is named after the root version and the files it keeps, so that any change
# replaces it whole. The resource server's files and the version files are never kept.
kept=(index.html manifest.webmanifest kidsgame.js kidsgame.wasm kidsgame.data.js kidsgame.data
  icons/icon-192.png icons/icon-512.png icons/turn.png)
files_hash=$(cd "$site" && cat "${kept[@]}" | sha256sum | cut -c1-12)
list=$(printf '"./%s",' "${kept[@]}")
sed -e "s|@VERSION@|$root_version-$files_hash|" -e "s|@FILES@|\"./\",${list%,}|" app/web/sw.js >"$site/sw.js"

# Precompressed copies for nginx's gzip_static (and any host that serves .gz by itself).
find "$site" -type f \( -name '*.js' -o -name '*.wasm' -o -name '*.data' -o -name '*.html' \
  -o -name '*.webmanifest' -o -name '*.json' \) -print0 |
  xargs -0 -P "$jobs" -n 8 gzip -9 -k -f
rm -rf "$stage"
echo "web-build: the site is in $site (root version $root_version)"
