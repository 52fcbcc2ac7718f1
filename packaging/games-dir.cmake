# Run by CPack on the staged tree before it is packed: Debian keeps the
# executables of games in /usr/games (the run path and the resources are found
# relative to the executable, so both still resolve from there).
set(staged "${CPACK_TEMPORARY_INSTALL_DIRECTORY}${CPACK_PACKAGING_INSTALL_PREFIX}")
if(NOT IS_DIRECTORY "${staged}/bin")
  message(FATAL_ERROR "games-dir: no ${staged}/bin to move")
endif()
file(RENAME "${staged}/bin" "${staged}/games")
