#pragma once
// The GL side of interface drawing: every shape and glyph of a frame goes into
// one vertex list and is drawn in a single call, in the order it was painted.

#include <GLES3/gl3.h>

#include <string>
#include <vector>

#include "app/desktop/font.h"
#include "app/desktop/frame_stats.h"
#include "app/desktop/gl_program.h"
#include "app/desktop/ui_paint.h"

namespace furrow::desktop {

class UiBatch : public UiPainter {
public:
    explicit UiBatch(Font& font) : font_(font) {}
    ~UiBatch() override;
    UiBatch(const UiBatch&) = delete;
    UiBatch& operator=(const UiBatch&) = delete;

    bool init(std::string& error);
    void begin(int screenWidth, int screenHeight);
    // Draws what was painted since begin() or the last flush over the bound framebuffer;
    // with `depthTest`, each shape at its style's depth against the depth already there.
    void flush(bool depthTest = false);
    // Since begin().
    const DrawCounts& counts() const { return counts_; }

    void shape(const PixelRect& r, Color c, const ShapeStyle& style, const PixelRect& clip) override;
    void line(Vec2 a, Vec2 b, float width, Color c, const PixelRect& clip) override;
    void text(const PixelRect& r, const std::string& text, Color c, float pixelSize, TextAlign align,
              const PixelRect& clip) override;
    float textWidth(const std::string& text, float pixelSize) override;

private:
    struct Vertex {
        float x, y, lx, ly, hw, hh, u, v;
        float r, g, b, a;
        float cx0, cy0, cx1, cy1;
        float kind, radius, ring, radial;
        float depth;
    };
    // A corner at (x, y) in colour `c`, clipped to `clip`; the other attributes neutral.
    static Vertex vertex(float x, float y, Color c, const PixelRect& clip);
    void quad(const Vertex corners[4]);
    void glyphs(float x, float baseline, const std::u32string& line, int px, Color c, const PixelRect& clip);

    Font& font_;
    GlProgram program_;
    GLuint vao_ = 0, vbo_ = 0, atlas_ = 0;
    std::vector<Vertex> vertices_;
    int width_ = 1, height_ = 1;
    DrawCounts counts_;
};

}  // namespace furrow::desktop
