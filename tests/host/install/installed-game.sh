# Sourced by the install tests: running an installed game, and which library it loads.
# menu_run FROM OUT EXECUTABLE [ARGS...]: runs EXECUTABLE from the folder FROM with
# nothing in the environment pointing at the build, leaves OUT/menu.png and
# OUT/dump.json, and fails unless the main menu showed.
menu_run() {
  local from=$1 out=$2 exe=$3
  shift 3
  mkdir -p "$out"
  printf 'wait 9\ndump %s/dump.json\nscreenshot %s/menu.png\n' "$out" "$out" > "$out/menu.script"
  (cd "$from" && env -u SKYBOLT_RESOURCES -u SKYBOLT_DATA_DIR SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
     "$exe" --headless --seed 7 --script "$out/menu.script" "$@") \
    || { echo "menu_run: $exe failed" >&2; return 1; }
  grep -q '"scene": *"CMainUIScene"' "$out/dump.json" \
    || { echo "menu_run: $exe did not reach the main menu" >&2; return 1; }
}

# uses_library EXECUTABLE LIBRARY: whether the executable loads exactly that libskybolt.so.
uses_library() {
  local used
  used=$(ldd "$1" | sed -n 's/^[[:space:]]*libskybolt\.so => \(.*\) (0x[0-9a-f]*)$/\1/p')
  [ -n "$used" ] && [ "$(realpath "$used")" = "$(realpath "$2")" ]
}
