#pragma once
// The game's sounds, synthesised at start-up so that no recordings ship with it:
// menu and gameplay music, three gameplay songs, clicks, typing, coins, the
// level-end jingles and the revive countdown.

namespace furrow {

// Adds every game sound to AudioLibrary::global(). Safe to call again.
void makeGameSounds();

}  // namespace furrow
