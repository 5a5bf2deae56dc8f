#pragma once
// The drawing primitives interface looks are made of, in screen pixels with y up.
// The GL batch implements them; tests record them.

#include <string>

#include "platform/core/math.h"
#include "platform/core/vec2.h"
#include "platform/ui/rect.h"

namespace furrow::desktop {

// What fills a shape's rectangle besides plain colour.
enum class ShapeLook {
    Plain,
    Star,      // a five-pointed star touching the rectangle's edges
    Puff,      // a soft round cloud, densest at its centre (dust, smoke)
    Vignette,  // darker towards the corners (the backdrop behind a dialog)
};

struct ShapeStyle {
    bool ellipse = false;
    float cornerRadius = 0;  // pixels, for rectangles
    float ring = 0;          // ellipse: 0 a full disc, else the hole's size as a fraction
    float radialFill = 1;    // < 1: only this share is drawn, clockwise from twelve o'clock
    ShapeLook look = ShapeLook::Plain;
    float rotation = 0;  // degrees anticlockwise about the rectangle's centre
    float depth = 0;     // -1 (near) to 1 (far) in the view, for sprites drawn into the world
};

enum class TextAlign { Centre, Left };

class UiPainter {
public:
    virtual ~UiPainter() = default;
    virtual void shape(const PixelRect& r, Color c, const ShapeStyle& style, const PixelRect& clip) = 0;
    virtual void line(Vec2 a, Vec2 b, float width, Color c, const PixelRect& clip) = 0;
    // Lays `text` out in `r` (wrapped, shrunk to fit if needed), centred vertically.
    virtual void text(const PixelRect& r, const std::string& text, Color c, float pixelSize, TextAlign align,
                      const PixelRect& clip) = 0;
    // The width of one line of text, in pixels.
    virtual float textWidth(const std::string& text, float pixelSize) = 0;
};

}  // namespace furrow::desktop
