#!/usr/bin/env bash
# make install into a temporary DESTDIR, run the installed game headless from
# another folder to the main menu, compare its picture with the build's own
# executable, then make uninstall and check that nothing installed is left.
# Arguments: source folder, build folder.
set -euo pipefail
src=$1
build=$2
tmp=$(mktemp -d "${TMPDIR:-/tmp}/skybolt-install-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
root=$tmp/root
prefix=/opt/skybolt-test

fail() { echo "install-test: $*" >&2; exit 1; }

# The test's own list of installed files: a real install's list in the build folder stays.
installed=$tmp/installed-files.txt
make -s -C "$src" install BUILD="$(realpath "$build")" DESTDIR="$root" PREFIX="$prefix" INSTALLED="$installed" JOBS=2 > "$tmp/install.log" \
  || { cat "$tmp/install.log" >&2; fail "make install failed"; }

for f in bin/skybolt share/skybolt/MyUI/MyUI.png share/skybolt/MainBG.jpg \
         share/skybolt/sounds share/applications/skybolt.desktop \
         share/icons/hicolor/256x256/apps/skybolt.png share/icons/hicolor/scalable/apps/skybolt.svg \
         share/man/man6/skybolt.6.gz share/metainfo/org.skybolt.Skybolt.metainfo.xml share/doc/skybolt/copyright; do
  [ -e "$root$prefix/$f" ] || fail "not installed: $f"
done
if find "$root" -name '*.stamp' | grep -q .; then fail "build stamps were installed"; fi
if command -v desktop-file-validate > /dev/null; then desktop-file-validate "$root$prefix/share/applications/skybolt.desktop"; fi
if command -v groff > /dev/null; then
  warnings=$(zcat "$root$prefix/share/man/man6/skybolt.6.gz" | groff -man -Tutf8 -ww -z 2>&1)
  [ -z "$warnings" ] || fail "man page: $warnings"
fi

# The installed game from an unrelated folder, with nothing in the environment pointing at the build.
. "$(dirname "$0")/installed-game.sh"
menu_run "$tmp" "$tmp/elsewhere" "$root$prefix/bin/skybolt" --data-dir "$tmp/elsewhere/data" || fail "the installed game failed"
library=$(find "$root$prefix/lib" -name libskybolt.so)
[ -n "$library" ] || fail "not installed: libskybolt.so"
uses_library "$root$prefix/bin/skybolt" "$library" || fail "the installed game does not use the installed library"
# Without its resources the menu would be black: the same picture as the build's proves they were found.
menu_run "$tmp" "$tmp/built" "$(realpath "$build")/bin/skybolt" --data-dir "$tmp/built/data" || fail "the built game failed"
cmp -s "$tmp/elsewhere/menu.png" "$tmp/built/menu.png" || fail "the installed game's main menu differs from the build's"

make -s -C "$src" uninstall BUILD="$(realpath "$build")" INSTALLED="$installed" > /dev/null || fail "make uninstall failed"
left=$(find "$root" -type f)
[ -z "$left" ] || fail "left after uninstall: $left"
for d in share/skybolt share/doc/skybolt "${library#"$root$prefix/"}"; do
  [ ! -e "$root$prefix/${d%/libskybolt.so}" ] || fail "${d%/libskybolt.so} was not removed"
done
echo "install-test: ok"
