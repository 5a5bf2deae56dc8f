#pragma once
// A level grid wider than its view reads in pages: this turns the view to the page
// that holds a given tile, so a newly unlocked level is in sight.

#include "platform/core/object.h"
#include "platform/ui/scroll_view.h"

namespace furrow {

// Leaves the view alone when the tile is already in sight or the grid has one page.
void turnToPageOf(ScrollView& view, const Object& tile);

}  // namespace furrow
