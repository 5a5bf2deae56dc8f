#include "platform/ui/rect.h"

namespace furrow {

PixelRect UiRect::resolve(const PixelRect& parent) const {
    float left = parent.x + parent.width * anchorMin.x;
    float bottom = parent.y + parent.height * anchorMin.y;
    float right = parent.x + parent.width * anchorMax.x;
    float top = parent.y + parent.height * anchorMax.y;
    float w = right - left + size.x;
    float h = top - bottom + size.y;
    // The pivot sits at the anchors' pivot point plus the offset.
    float pivotX = left + (right - left) * pivot.x + offset.x;
    float pivotY = bottom + (top - bottom) * pivot.y + offset.y;
    return {pivotX - w * pivot.x, pivotY - h * pivot.y, w, h};
}

}  // namespace furrow
