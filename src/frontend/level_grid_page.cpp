/*
 * Works out which page of a sideways grid holds a tile and scrolls there, measuring in the
 * content's own units. A tile wholly in sight, within half a unit, leaves the view unmoved.
 */
#include "frontend/level_grid_page.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/rect.h"

namespace furrow {

void turnToPageOf(ScrollView& view, const Object& tile) {
    const UiRect* viewRect = view.object().getComponent<UiRect>();
    const Object* content = view.content.get();
    const UiRect* contentRect = content ? content->getComponent<UiRect>() : nullptr;
    const UiRect* tileRect = tile.getComponent<UiRect>();
    if (!viewRect || !contentRect || !tileRect) return;
    float range = contentRect->size.x - viewRect->size.x;
    if (range <= 0 || viewRect->size.x <= 0) return;
    // Tiles stand from the content's left edge.
    float left = tileRect->offset.x, right = left + tileRect->size.x;
    float shownFrom = view.horizontalPosition() * range;
    if (left >= shownFrom - 0.5f && right <= shownFrom + viewRect->size.x + 0.5f) return;
    // At least two pages, as the last line divides by pages - 1. For content 2000 wide and a view
    // of 1000, a tile from 1200 to 1400 has its middle on page 1, giving position 1.
    int pages = std::max(2, static_cast<int>(std::lround(contentRect->size.x / viewRect->size.x)));
    float pageWidth = contentRect->size.x / static_cast<float>(pages);
    int page = std::clamp(static_cast<int>((left + right) / 2 / pageWidth), 0, pages - 1);
    view.setHorizontalPosition(static_cast<float>(page) / static_cast<float>(pages - 1));
}

}  // namespace furrow
