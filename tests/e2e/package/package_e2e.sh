#!/usr/bin/env bash
# The Debian package of this build, made, checked and installed as a family would install it.
#   package_e2e.sh build BUILD_DIR DEB_DIR        cpack -G DEB into DEB_DIR
#   package_e2e.sh lint DEB_DIR WORK              lintian, the desktop entry and AppStream validators,
#                                                 and the file list (nothing outside /usr)
#   package_e2e.sh prefix BUILD_DIR WORK          cmake --install into WORK and a run from there
#   package_e2e.sh chroot DEB_DIR APP CACHE WORK  a clean Debian (debootstrap, cached in CACHE by
#                                                 suite), apt install of the package, two users
#                                                 playing it headless, then apt remove
# The chroot step needs root and the Debian mirror; without them it is skipped (status 77).
# KIDS_DEBIAN_SUITE (bookworm) and KIDS_DEBIAN_MIRROR (http://deb.debian.org/debian) choose the
# Debian it installs into; KIDS_KEEP_CHROOT=1 keeps the installed root in WORK for a look.
set -euo pipefail

fail() { echo "FAIL: $*" >&2; exit 1; }
skip() { echo "SKIP: $*"; exit 77; }
the_deb() {
    local debs=("$1"/kidsgame_*.deb)
    [ -f "${debs[0]}" ] || fail "no kidsgame_*.deb in $1 (the package build test makes it)"
    echo "${debs[0]}"
}

build() {
    local build_dir="$1" deb_dir="$2"
    rm -rf "$deb_dir"
    mkdir -p "$deb_dir"
    cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$deb_dir" >"$deb_dir/cpack.log" 2>&1 ||
        { cat "$deb_dir/cpack.log"; fail "cpack could not make the package"; }
    echo "made $(basename "$(the_deb "$deb_dir")")"
}

lint() {
    local deb work
    deb="$(the_deb "$1")"
    work="$2"
    rm -rf "$work"
    mkdir -p "$work"
    command -v lintian >/dev/null || fail "lintian is missing (scripts/install-deps.sh)"
    lintian --display-info --pedantic "$deb" >"$work/lintian.txt" 2>&1 || true
    cat "$work/lintian.txt"
    if grep -q '^E: ' "$work/lintian.txt"; then fail "lintian found errors"; fi

    # The paths go to a file, not through a pipe into `grep -q`: grep leaves at its first match,
    # and under pipefail the writer it left behind (SIGPIPE) would fail the check now and then.
    dpkg -c "$deb" >"$work/files.txt"
    awk '{print $6}' "$work/files.txt" >"$work/paths.txt"
    local outside
    outside="$(grep -v -E '^\./(usr/.*)?$' "$work/paths.txt" || true)"
    [ -z "$outside" ] || fail "files outside /usr: $outside"
    local expected=(
        ./usr/games/kidsgame
        ./usr/share/games/kidsgame/Resources/Settings/AssetConfigController.json
        ./usr/share/games/kidsgame/StreamingAssets/android/pathfileother.json
        ./usr/share/applications/kidsgame.desktop
        ./usr/share/metainfo/kidsgame.metainfo.xml
        ./usr/share/icons/hicolor/48x48/apps/kidsgame.png
        ./usr/share/icons/hicolor/512x512/apps/kidsgame.png
        ./usr/share/icons/hicolor/scalable/apps/kidsgame.svg
        ./usr/share/man/man6/kidsgame.6.gz
        ./usr/share/doc/kidsgame/copyright
        ./usr/share/doc/kidsgame/changelog.gz
    )
    for path in "${expected[@]}"; do
        grep -qxF "$path" "$work/paths.txt" || fail "the package lacks $path"
    done

    dpkg-deb -x "$deb" "$work/tree"
    desktop-file-validate "$work/tree/usr/share/applications/kidsgame.desktop" | tee "$work/desktop.txt"
    if grep -q 'error:' "$work/desktop.txt"; then fail "the desktop entry is not valid"; fi
    grep -qx 'Exec=/usr/games/kidsgame' "$work/tree/usr/share/applications/kidsgame.desktop" ||
        fail "the desktop entry does not start /usr/games/kidsgame"
    appstreamcli validate --no-net "$work/tree/usr/share/metainfo/kidsgame.metainfo.xml" >"$work/appstream.txt" 2>&1 || true
    cat "$work/appstream.txt"
    if grep -q '^E:' "$work/appstream.txt"; then fail "the AppStream metadata is not valid"; fi
    local icon_size
    for size in 48 64 128 256 512; do
        icon_size="$(identify -format '%wx%h' "$work/tree/usr/share/icons/hicolor/${size}x${size}/apps/kidsgame.png")"
        [ "$icon_size" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $icon_size"
    done
    zcat "$work/tree/usr/share/man/man6/kidsgame.6.gz" >"$work/kidsgame.6"
    grep -q 'data\\-dir' "$work/kidsgame.6" || fail "the manual page lacks the options"
    echo "PASS"
}

# `cmake --install` into a prefix of its own: the game there finds its data through the layout.
prefix() {
    local build_dir="$1" work="$2"
    rm -rf "$work"
    mkdir -p "$work"
    cmake --install "$build_dir" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
        { cat "$work/install.log"; fail "cmake --install failed"; }
    (cd "$work" && prefix/games/kidsgame --headless --frames 120 --data-dir "$work/data" --fresh 2>"$work/run.log") ||
        { tail -20 "$work/run.log"; fail "the installed game failed"; }
    grep -q "开始拷贝：$work/prefix/share/games/kidsgame/StreamingAssets/android/" "$work/run.log" ||
        fail "the game installed in $work/prefix copied no bundle from its data folder (run.log)"
    echo "PASS"
}

# Every mount under a folder, deepest first, so a chroot is always left with nothing mounted.
unmount_under() {
    local root
    root="$(realpath -m "$1")"
    awk -v r="$root" '$5 == r || index($5, r "/") == 1 {print $5}' /proc/self/mountinfo | sort -r |
        while read -r mounted; do umount "$mounted" 2>/dev/null || umount -l "$mounted"; done
}

remove_root() {
    [ -e "$1" ] || return 0
    unmount_under "$1"
    if awk -v r="$(realpath -m "$1")" 'index($5, r "/") == 1 {found=1} END {exit !found}' /proc/self/mountinfo; then
        fail "$1 still has something mounted; not removing it"
    fi
    rm -rf --one-file-system "$1"
}

# The suite's base system, made once by debootstrap and kept as a tarball for the next runs.
base_tarball() {
    local cache="$1" suite="$2" mirror="$3"
    local tarball="$cache/$suite-minbase.tar"
    mkdir -p "$cache"
    (
        flock 9
        if [ ! -s "$tarball" ]; then
            local fresh="$cache/$suite-minbase.new"
            remove_root "$fresh"
            echo "debootstrap $suite (minbase) from $mirror into $fresh" >&2
            trap 'remove_root "$fresh"' EXIT
            debootstrap --variant=minbase "$suite" "$fresh" "$mirror" >"$cache/$suite-debootstrap.log" 2>&1 ||
                { tail -20 "$cache/$suite-debootstrap.log" >&2; fail "debootstrap failed"; }
            unmount_under "$fresh"
            rm -f "$fresh"/var/cache/apt/archives/*.deb
            tar -C "$fresh" -cf "$tarball.part" .
            mv "$tarball.part" "$tarball"
        fi
    ) 9>"$cache/$suite.lock"
    echo "$tarball"
}

# A picture is blank when it has (almost) one colour.
not_blank() {
    local spread
    spread="$(convert "$1" -colorspace Gray -format '%[fx:standard_deviation]' info:)"
    awk -v s="$spread" 'BEGIN {exit !(s > 0.02)}' || fail "$1 is blank (grey spread $spread)"
}

# Share of pixels that differ clearly between two pictures of the same size.
differing_share() {
    local count
    [ "$(identify -format '%wx%h' "$1")" = "$(identify -format '%wx%h' "$2")" ] || fail "$1 and $2 differ in size"
    count="$(compare -metric AE -fuzz 12% "$1" "$2" null: 2>&1 || true)"
    [[ "$count" =~ ^[0-9.e+]+$ ]] || fail "could not compare $1 with $2: $count"
    awk -v c="$count" -v n="$(identify -format '%[fx:w*h]' "$1")" 'BEGIN {printf "%.4f", c / n}'
}

chroot_test() {
    local deb app cache work
    deb="$(the_deb "$1")"
    app="$2"
    cache="$3"
    work="$4"
    local suite="${KIDS_DEBIAN_SUITE:-bookworm}" mirror="${KIDS_DEBIAN_MIRROR:-http://deb.debian.org/debian}"
    [ "$(id -u)" -eq 0 ] || skip "installing into a clean Debian needs root (debootstrap, chroot, mount)"
    command -v debootstrap >/dev/null || skip "debootstrap is not installed (scripts/install-deps.sh)"
    curl -fsS --max-time 20 -o /dev/null "$mirror/dists/$suite/Release" ||
        skip "the Debian mirror $mirror cannot be reached"

    local root="$work/root"
    remove_root "$root"
    rm -rf "$work"
    mkdir -p "$work" "$root"
    # Whatever ends the run (a failure, ctest's time-out signal), nothing stays mounted; a run
    # killed outright is cleaned up by the next one, and only /proc and the package cache are
    # ever mounted, so even a leftover root is harmless to remove.
    trap 'exit 1' INT TERM
    trap 'if [ "${KIDS_KEEP_CHROOT:-}" = 1 ]; then unmount_under "'"$root"'"; else remove_root "'"$root"'"; fi' EXIT
    local tarball
    tarball="$(base_tarball "$cache" "$suite" "$mirror")"
    tar -C "$root" -xf "$tarball"
    mount -t proc proc "$root/proc" || skip "cannot mount /proc in the chroot here"
    # Downloaded packages are kept for the next run.
    mkdir -p "$cache/apt-archives-$suite/partial"
    mount --bind "$cache/apt-archives-$suite" "$root/var/cache/apt/archives"
    cp -L /etc/resolv.conf "$root/etc/resolv.conf"
    printf 'deb %s %s main\ndeb %s %s-updates main\n' "$mirror" "$suite" "$mirror" "$suite" >"$root/etc/apt/sources.list"
    in_root() { env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive chroot "$root" "$@"; }
    as_user() { local user="$1"; shift; in_root runuser -l "$user" -c "$*"; }

    cp "$deb" "$root/tmp/"
    in_root apt-get update -qq >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get update failed"; }
    in_root apt-get install -y -q --no-install-recommends "/tmp/$(basename "$deb")" >>"$work/apt.log" 2>&1 ||
        { tail -40 "$work/apt.log"; fail "apt could not install the package"; }
    local status
    status="$(in_root dpkg-query -W -f='${Status}\n' kidsgame)" || fail "kidsgame is not installed"
    grep -q 'install ok installed' <<<"$status" || fail "kidsgame is not installed"
    echo "installed $(basename "$deb") with $(grep -c '^Setting up' "$work/apt.log") packages"

    for user in alice bob; do in_root useradd --create-home --shell /bin/bash "$user"; done
    local menu_command
    menu_command="$(sed -n 's/^Exec=//p' "$root/usr/share/applications/kidsgame.desktop")"
    local version
    version="$(as_user alice "$menu_command --version")" || fail "the menu entry's command $menu_command does not run"
    grep -q '^kidsgame ' <<<"$version" || fail "the menu entry's command $menu_command does not run"
    # The first start of each user: the loading window copies the installed bundles into the
    # user's own data folder, then the consent popup waits, as in the build tree.
    local run="kidsgame --headless --frames 300 --screenshot first.png"
    as_user alice "$run 2>first.log" || { cat "$root/home/alice/first.log"; fail "kidsgame failed for alice"; }
    cp "$root/home/alice/first.png" "$root/home/alice/first.log" "$work/"
    grep -q '开始拷贝：/usr/share/games/kidsgame/StreamingAssets/android/' "$work/first.log" ||
        fail "the installed game copied no bundle from /usr/share/games/kidsgame (first.log)"
    if grep -q 'copy error' "$work/first.log"; then fail "a bundle could not be copied (first.log)"; fi
    [ -f "$root/home/alice/.local/share/kidsgame/DownLoad/android/Version.txt" ] ||
        fail "no bundles in alice's data folder"
    not_blank "$work/first.png"
    "$app" --headless --frames 300 --screenshot "$work/build_tree.png" --data-dir "$work/build_tree_data" \
        --fresh 2>"$work/build_tree.log" || fail "the build tree's game failed"
    local share
    share="$(differing_share "$work/first.png" "$work/build_tree.png")"
    awk -v s="$share" 'BEGIN {exit !(s < 0.01)}' ||
        fail "the installed game's first screen differs from the build tree's in $share of its pixels"
    echo "first screen: the build tree's picture in all but $share of its pixels"

    # alice accepts the terms; bob's game still asks, and alice's goes straight to the main screen.
    cat >"$root/home/alice/accept.txt" <<'SCRIPT'
wait-active Canvas/UIClone/UIMsgProtection 10
tap-object Canvas/UIClone/UIMsgProtection/BtnAccept
wait-active Canvas/UIClone/UIMain 5
SCRIPT
    cat >"$root/home/alice/again.txt" <<'SCRIPT'
wait-active Canvas/UIClone/UIMain 3
expect-missing Canvas/UIClone/UIMsgProtection
SCRIPT
    chmod a+r "$root/home/alice/"*.txt
    as_user alice "kidsgame --headless --input-script accept.txt 2>accept.log" ||
        { tail -20 "$root/home/alice/accept.log"; fail "alice could not accept the terms"; }
    as_user bob "$run 2>first.log" || { cat "$root/home/bob/first.log"; fail "kidsgame failed for bob"; }
    cp "$root/home/bob/first.png" "$work/bob_first.png"
    share="$(differing_share "$work/bob_first.png" "$work/build_tree.png")"
    awk -v s="$share" 'BEGIN {exit !(s < 0.01)}' ||
        fail "bob's first screen is not the consent popup of a first run (differs in $share of its pixels)"
    as_user alice "kidsgame --headless --input-script again.txt 2>again.log" ||
        { tail -20 "$root/home/alice/again.log"; fail "alice's second start did not remember her consent"; }
    grep -q -E '"IsShowPrivacy": *1' "$root/home/alice/.local/share/kidsgame/prefs.json" || fail "alice's consent is not stored"
    if grep -q -E '"IsShowPrivacy": *1' "$root/home/bob/.local/share/kidsgame/prefs.json" 2>/dev/null; then
        fail "bob's data holds alice's consent"
    fi
    [ "$(in_root stat -c %U /home/bob/.local/share/kidsgame)" = bob ] || fail "bob's data folder is not his own"
    # Playing wrote nothing into the installed files.
    in_root dpkg --verify kidsgame >"$work/verify.txt" || true
    [ ! -s "$work/verify.txt" ] || { cat "$work/verify.txt"; fail "the installed files changed while playing"; }

    in_root apt-get remove -y -q kidsgame >>"$work/apt.log" 2>&1 || fail "apt could not remove the package"
    for path in /usr/games/kidsgame /usr/share/games/kidsgame /usr/share/applications/kidsgame.desktop; do
        [ ! -e "$root$path" ] || fail "$path is left after removal"
    done
    echo "two users kept their own progress; removal left nothing behind"
    echo "PASS"
}

command="${1:-}"
shift || true
case "$command" in
    build) build "$@" ;;
    lint) lint "$@" ;;
    prefix) prefix "$@" ;;
    chroot) chroot_test "$@" ;;
    *) sed -n '2,12p' "$0"; exit 2 ;;
esac
