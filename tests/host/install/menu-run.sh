# Sourced by the install tests: runs an installed game headless to the main menu.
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
