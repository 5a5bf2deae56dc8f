#pragma once
// Whether a full-screen advert is on its way or on screen: its loading panel is up, or an
// interstitial has loaded and not yet been closed. What the game offers on its own waits
// until the player is back with the game.

namespace furrow {

bool advertOnItsWayOrUp();

}  // namespace furrow
