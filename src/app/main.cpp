/*
 * Starts the game through gameMain, first hooking in runDesktop in builds that have the desktop.
 */
#include "app/runner/desktop_hook.h"
#include "app/runner/game_main.h"

#ifdef FURROW_HAS_DESKTOP
#include "app/desktop/desktop.h"
#endif

int main(int argc, char** argv) {
#ifdef FURROW_HAS_DESKTOP
    furrow::desktopMain = &furrow::runDesktop;
#endif
    // Leaves out argv[0], the program name: three arguments in argv become a vector of two.
    return furrow::gameMain(std::vector<std::string>(argv + 1, argv + argc));
}
