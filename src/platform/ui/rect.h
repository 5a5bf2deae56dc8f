#pragma once
// Where an interface element sits inside its parent's rectangle: anchors
// (fractions of the parent, 0..1), a pixel offset of the pivot from the anchors,
// and a pixel size added to the anchored span. With anchorMin == anchorMax the
// element has a fixed size; with (0,0)-(1,1) and size 0 it fills its parent.

#include "platform/core/component.h"
#include "platform/core/vec2.h"
#include "platform/scene/class_registry.h"

namespace furrow {

template <>
struct FieldType<Vec2> {
    static std::string name() { return "vector [x, y]"; }
    static void read(const Json& j, Vec2& v, BindContext& ctx) {
        if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number())
            v = {j[0].get<float>(), j[1].get<float>()};
        else
            ctx.error("expected [x, y], found " + jsonForMessage(j));
    }
    static Json write(const Vec2& v) { return Json::array({v.x, v.y}); }
};

struct PixelRect {
    float x = 0, y = 0, width = 0, height = 0;  // y grows upwards from the bottom edge
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    bool operator==(const PixelRect&) const = default;
};

class UiRect : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 offset;          // pixels from the anchor point to the pivot
    Vec2 size{100, 100};  // pixels beyond the anchored span
    // Covers the whole screen, safe area or not (backdrops under a notch); anchors are ignored.
    bool fillsScreen = false;

    // This rectangle inside `parent` (both in canvas pixels).
    PixelRect resolve(const PixelRect& parent) const;
    void fillParent() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        offset = {0, 0};
        size = {0, 0};
    }

    static void describe(ClassBuilder<UiRect>& c) {
        c.field("anchorMin", &UiRect::anchorMin)
            .field("anchorMax", &UiRect::anchorMax)
            .field("pivot", &UiRect::pivot)
            .field("offset", &UiRect::offset)
            .field("size", &UiRect::size)
            .field("fillsScreen", &UiRect::fillsScreen);
    }
};

}  // namespace furrow
