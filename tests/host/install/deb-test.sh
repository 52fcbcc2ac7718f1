#!/usr/bin/env bash
# Builds the Debian package from the build folder into a temporary folder and
# checks it: its fields and version, that it holds exactly what `make install`
# installs (the executable in /usr/games, where Debian keeps games) and nothing
# that names the build folder, that lintian finds no error and the menu entry and
# the metainfo validate; then unpacks it into a temporary root and runs the game
# there headless to the main menu from another folder, its picture the build's.
# Arguments: source folder, build folder.
set -euo pipefail
src=$1
build=$(realpath "$2")
tmp=$(mktemp -d "${TMPDIR:-/tmp}/skybolt-deb-XXXXXX")
trap 'rm -rf "$tmp"' EXIT

fail() { echo "deb-test: $*" >&2; exit 1; }
for tool in cpack dpkg-deb dpkg-shlibdeps lintian desktop-file-validate appstreamcli; do
  command -v "$tool" > /dev/null || fail "$tool is missing (scripts/install-deps test)"
done

cpack --config "$build/CPackConfig.cmake" -B "$tmp/pkg" > "$tmp/cpack.log" 2>&1 \
  || { cat "$tmp/cpack.log" >&2; fail "cpack failed"; }
version=$(dpkg-deb -f "$tmp"/pkg/skybolt_*.deb Version)
deb=$tmp/pkg/skybolt_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$tmp/pkg")"
[ "$("$build/bin/skybolt" --version)" = "skybolt $version" ] || fail "skybolt --version is not the package's $version"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section is not games"
[ "$(dpkg-deb -f "$deb" Priority)" = optional ] || fail "priority is not optional"
# Computed from the binaries: the libraries the game links.
for lib in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libpugixml1v5 libstdc++6; do
  dpkg-deb -f "$deb" Depends | grep -q "\b$lib\b" || fail "Depends lacks $lib"
done

DESTDIR="$tmp/installed" cmake --install "$build" --prefix /usr > /dev/null
(cd "$tmp/installed" && find . ! -type d | sed 's|^\./usr/bin/|./usr/games/|' | sort) > "$tmp/want"
dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sort > "$tmp/got"
diff "$tmp/want" "$tmp/got" > "$tmp/diff" || fail "package and make install differ (< install only, > package only):
$(cat "$tmp/diff")"

root=$tmp/root
dpkg-deb -x "$deb" "$root"
leaks=$(grep -rlF "$build" "$root" || true)
[ -z "$leaks" ] || fail "files naming the build folder: $leaks"

desktop-file-validate "$root/usr/share/applications/skybolt.desktop" || fail "the menu entry does not validate"
appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml > "$tmp/appstream.log" 2>&1 \
  || { cat "$tmp/appstream.log" >&2; fail "the metainfo does not validate"; }
lintian --fail-on error "$deb" > "$tmp/lintian.log" 2>&1 || { cat "$tmp/lintian.log" >&2; fail "lintian found errors"; }

. "$(dirname "$0")/installed-game.sh"
menu_run "$tmp" "$tmp/unpacked" "$root/usr/games/skybolt" --data-dir "$tmp/unpacked/data" \
  || fail "the packaged game failed"
uses_library "$root/usr/games/skybolt" "$(find "$root/usr/lib" -name libskybolt.so)" || fail "the packaged game does not use the packaged library"
menu_run "$tmp" "$tmp/built" "$build/bin/skybolt" --data-dir "$tmp/built/data" || fail "the built game failed"
cmp -s "$tmp/unpacked/menu.png" "$tmp/built/menu.png" || fail "the packaged game's main menu differs from the build's"
echo "deb-test: ok"
