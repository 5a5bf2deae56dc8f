#include "app/desktop/host.h"

namespace furrow::host {

// A desktop window: links go to the system's opener program (the App default) and
// focus events arrive through SDL, so there is nothing more to connect.
void attach(Engine&, PageEvents) {}

// The window's safe area is all of it, unless --notch simulates a phone's.
void screenChanged(App&, int, int) {}

int runLoop(std::function<bool()> frame, std::function<void()> pace, std::function<int()> done) {
    while (frame()) pace();
    return done();
}

}  // namespace furrow::host
