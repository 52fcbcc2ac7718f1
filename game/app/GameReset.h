#pragma once
// Back to a process that has launched nothing: the application and its
// entry-point state, the surface mapping, the host bridge, the fixed clock
// and frame time, the global game state, the automation switches, and every
// engine singleton (engine::resetEngine). Fresh automated runs and every game
// test fixture start here.

namespace skybolt {

void resetGame();

}  // namespace skybolt
