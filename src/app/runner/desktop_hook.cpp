#include "app/runner/desktop_hook.h"

namespace furrow {

// The furrow executable points this at the desktop front before it starts.
DesktopMain desktopMain = nullptr;

}  // namespace furrow
