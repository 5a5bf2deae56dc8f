/*
 * Turns painted shapes, lines and text into textured, clipped triangles and sends them to OpenGL
 * ES. Each quad carries everything its pixels need (kind, half size, clip, colour, depth), so one
 * shader draws them all without a state change between them, and later quads cover earlier ones.
 * Text is laid out first, then placed glyph by glyph from an atlas that the font fills on the CPU
 * and flush() copies to the texture. The order is init() once, then begin(), painting and flush()
 * for each frame; several flushes may share one begin().
 */
#include "app/desktop/ui_batch.h"

#include <algorithm>
#include <cmath>

#include "app/desktop/gl_timing.h"

namespace furrow::desktop {

namespace {

// Positions arrive in pixels with y pointing up from the bottom edge and are mapped to -1..1: on a
// screen 800 wide, x = 600 becomes 0.5. Depth is passed on as it is, so a style's depth has to be
// in normalized device coordinates already.
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec2 aHalf;
layout(location = 3) in vec2 aUv;
layout(location = 4) in vec4 aColor;
layout(location = 5) in vec4 aClip;
layout(location = 6) in vec4 aParams;
layout(location = 7) in float aDepth;
uniform vec2 uScreen;
out vec2 vPos;
out vec2 vLocal;
out vec2 vHalf;
out vec2 vUv;
out vec4 vColor;
out vec4 vClip;
out vec4 vParams;
flat out vec2 vEdge;
void main() {
    // Where a radial fill ends, as a direction clockwise from twelve o'clock: worked out
    // once a corner, so pixels only compare sides.
    float turn = aParams.w * 6.2831853;
    vEdge = vec2(sin(turn), cos(turn));
    vPos = aPos;
    vLocal = aLocal;
    vHalf = aHalf;
    vUv = aUv;
    vColor = aColor;
    vClip = aClip;
    vParams = aParams;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, aDepth, 1.0);
}
)";

// Kinds: 0 a (rounded) rectangle, 1 a glyph from the atlas, 2 an ellipse or ring,
// 3 a five-pointed star, 4 a soft puff, 5 a vignetted backdrop.
const char* kFragment = R"(#version 300 es
precision highp float;
in vec2 vPos;
in vec2 vLocal;
in vec2 vHalf;
in vec2 vUv;
in vec4 vColor;
in vec4 vClip;
in vec4 vParams;
flat in vec2 vEdge;
uniform sampler2D uAtlas;
out vec4 outColor;
void main() {
    if (vPos.x < vClip.x || vPos.y < vClip.y || vPos.x > vClip.z || vPos.y > vClip.w) discard;
    float kind = vParams.x;
    float a = 1.0;
    if (kind > 0.5 && kind < 1.5) {
        a = texture(uAtlas, vUv).r;
    } else if (kind > 4.5) {
        // Lighter in the middle, where the dialog sits, and deeper towards the corners.
        float r = length(vLocal / max(vHalf, vec2(0.5)));
        a = mix(0.7, 1.3, smoothstep(0.2, 1.4, r));
    } else if (kind > 3.5) {
        float r = length(vLocal / max(vHalf, vec2(0.5)));
        a = clamp(1.0 - r, 0.0, 1.0);
        a = a * a * (3.0 - 2.0 * a);
    } else if (kind > 2.5) {
        // Folded into the half of one point, one tip straight up: the outline there is the
        // straight edge from the tip to the notch, and `edge` is its distance along this
        // pixel's direction.
        vec2 q = vLocal / max(vHalf, vec2(0.5));
        float r = length(q);
        float sector = 6.2831853 / 5.0;
        float ang = abs(mod(atan(q.x, q.y) + sector * 0.5, sector) - sector * 0.5);
        vec2 d = 0.42 * vec2(sin(sector * 0.5), cos(sector * 0.5)) - vec2(0.0, 1.0);
        float edge = -d.x / (sin(ang) * d.y - cos(ang) * d.x);
        float px = max(fwidth(r), 1e-4);
        a = clamp((edge - r) / px + 0.5, 0.0, 1.0);
    } else if (kind > 1.5) {
        vec2 q = vLocal / max(vHalf, vec2(0.5));
        float r = length(q);
        float px = max(fwidth(r), 1e-4);
        a = clamp((1.0 - r) / px + 0.5, 0.0, 1.0);
        if (vParams.z > 0.0) a *= clamp((r - vParams.z) / px + 0.5, 0.0, 1.0);
    } else {
        float radius = min(vParams.y, min(vHalf.x, vHalf.y));
        vec2 d = abs(vLocal) - vHalf + vec2(radius);
        float dist = length(max(d, 0.0)) + min(max(d.x, d.y), 0.0) - radius;
        a = clamp(0.5 - dist, 0.0, 1.0);
    }
    if (vParams.w < 1.0) {
        // Filled clockwise from twelve o'clock to the edge: the right half and whatever lies
        // before the edge, both for a fill up to half the turn, either past it.
        bool right = vLocal.x >= 0.0;
        bool before = vEdge.x * vLocal.y - vEdge.y * vLocal.x >= 0.0;
        bool filled = vParams.w <= 0.5 ? right && before : right || before;
        if (!filled || vParams.w <= 0.0) a = 0.0;
    }
    if (a <= 0.0) discard;
    outColor = vec4(vColor.rgb, vColor.a * a);
}
)";

}  // namespace

// The GL context must still be current here. If init() never ran the names are 0, which GL
// ignores.
UiBatch::~UiBatch() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteTextures(1, &atlas_);
}

bool UiBatch::init(std::string& error) {
    if (!program_.build(kVertex, kFragment, error)) return false;
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    auto stride = static_cast<GLsizei>(sizeof(Vertex));
    // Floats per attribute, in the order of both the shader's locations and Vertex's fields: 21
    // floats, 84 bytes a vertex. A field added or moved in Vertex has to be changed here and in
    // the shader too, or every later attribute reads the wrong data.
    const int sizes[8] = {2, 2, 2, 2, 4, 4, 4, 1};
    std::size_t offset = 0;
    for (GLuint i = 0; i < 8; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, sizes[i], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset));
        offset += static_cast<std::size_t>(sizes[i]) * sizeof(float);
    }
    glBindVertexArray(0);
    glGenTextures(1, &atlas_);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    // The atlas is one byte a pixel with tightly packed rows; GL's default of 4 would expect
    // padding for widths that are not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::kAtlasSize, Font::kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE,
                 font_.atlas().data());
    // Glyph quads sit on whole pixels at the size of their bitmap, so each pixel takes exactly one
    // texel and no blending with neighbours is wanted.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The upload above already holds whatever the font has drawn so far; clearing the mark saves
    // the first flush() from sending it again.
    font_.takeDirty();
    return true;
}

void UiBatch::begin(int w, int h) {
    // At least 1, because the vertex shader divides by the screen size.
    width_ = std::max(1, w);
    height_ = std::max(1, h);
    vertices_.clear();
    counts_ = {};
    font_.beginFrame();
}

// Splits the corners into triangles 0-1-2 and 0-2-3, so they have to go round the outline in
// order; a crossed order would leave a bow tie. Either direction works, since flush() turns
// culling off.
void UiBatch::quad(const Vertex c[4]) {
    vertices_.insert(vertices_.end(), {c[0], c[1], c[2], c[0], c[2], c[3]});
}

UiBatch::Vertex UiBatch::vertex(float x, float y, Color c, const PixelRect& clip) {
    Vertex v{};
    v.x = x;
    v.y = y;
    v.r = c.r;
    v.g = c.g;
    v.b = c.b;
    v.a = c.a;
    v.cx0 = clip.x;
    v.cy0 = clip.y;
    v.cx1 = clip.x + clip.width;
    v.cy1 = clip.y + clip.height;
    // A full turn, so no radial cut. Left at the zero of `v{}`, the shader would discard every
    // pixel of the quad.
    v.radial = 1;
    return v;
}

void UiBatch::shape(const PixelRect& r, Color c, const ShapeStyle& s, const PixelRect& clip) {
    if (r.width <= 0 || r.height <= 0) return;
    // One pixel of margin so the smoothed edge is not cut off.
    float m = 1;
    float hw = r.width * 0.5f, hh = r.height * 0.5f;
    float cx = r.x + hw, cy = r.y + hh;
    // Degrees to radians. With y pointing up, a positive rotation turns the shape anticlockwise.
    float turn = s.rotation * 0.01745329f;
    float cs = std::cos(turn), sn = std::sin(turn);
    Vertex v[4];
    const float sx[4] = {-1, 1, 1, -1}, sy[4] = {-1, -1, 1, 1};
    for (int i = 0; i < 4; ++i) {
        float lx = sx[i] * (hw + m), ly = sy[i] * (hh + m);
        // Turned on screen; the shape's own coordinates stay upright.
        v[i] = vertex(cx + lx * cs - ly * sn, cy + lx * sn + ly * cs, c, clip);
        v[i].lx = lx;
        v[i].ly = ly;
        // The true half size, without the margin, since the shader measures the edge from it. A
        // rect 100 wide has hw = 50 while its local coordinates run from -51 to 51.
        v[i].hw = hw;
        v[i].hh = hh;
        // Only the plain look heeds `ellipse`; the others bring their own outline. The numbers
        // must match the kinds tested in the fragment shader.
        switch (s.look) {
            case ShapeLook::Star:
                v[i].kind = 3;
                break;
            case ShapeLook::Puff:
                v[i].kind = 4;
                break;
            case ShapeLook::Vignette:
                v[i].kind = 5;
                break;
            case ShapeLook::Plain:
                v[i].kind = s.ellipse ? 2.f : 0.f;
                break;
        }
        v[i].radius = s.cornerRadius;
        v[i].ring = s.ring;
        v[i].radial = s.radialFill;
        v[i].depth = s.depth;
    }
    quad(v);
}

void UiBatch::line(Vec2 a, Vec2 b, float width, Color c, const PixelRect& clip) {
    float dx = b.x - a.x, dy = b.y - a.y;
    float len = std::sqrt(dx * dx + dy * dy);
    if (len < 1e-4f) return;
    // Half the width, at right angles to the line. From (0, 0) to (10, 0) with width 4 this is (0,
    // 2), so the band covers y from -2 to 2. Shorter lines than the limit above have no usable
    // direction and would divide by almost zero.
    float nx = -dy / len * width * 0.5f, ny = dx / len * width * 0.5f;
    Vec2 p[4] = {{a.x + nx, a.y + ny}, {a.x - nx, a.y - ny}, {b.x - nx, b.y - ny}, {b.x + nx, b.y + ny}};
    Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        v[i] = vertex(p[i].x, p[i].y, c, clip);
        v[i].hw = v[i].hh = 1e6f;  // a plain band: no edge falls inside it
    }
    quad(v);
}

void UiBatch::glyphs(float x, float baseline, const std::u32string& line, int px, Color c,
                     const PixelRect& clip) {
    // Only the start is rounded here. The pen then adds up fractional advances and each glyph is
    // rounded on its own, so rounding errors do not pile up along the line.
    float pen = std::round(x);
    baseline = std::round(baseline);
    for (std::size_t i = 0; i < line.size(); ++i) {
        const Glyph& g = font_.glyph(line[i], px);
        if (g.visible) {
            float x0 = std::round(pen + g.left), y1 = baseline + g.top;
            float x1 = x0 + g.width, y0 = y1 - g.height;
            const float xs[4] = {x0, x1, x1, x0}, ys[4] = {y0, y0, y1, y1};
            // The texture's v runs opposite to the screen's y: the two bottom corners take v1 and
            // the top ones v0.
            const float us[4] = {g.u0, g.u1, g.u1, g.u0}, vs[4] = {g.v1, g.v1, g.v0, g.v0};
            Vertex v[4];
            for (int k = 0; k < 4; ++k) {
                v[k] = vertex(xs[k], ys[k], c, clip);
                v[k].u = us[k];
                v[k].v = vs[k];
                v[k].kind = 1;  // sampled from the glyph atlas
            }
            quad(v);
        }
        // Glyphs with nothing to show, such as spaces, still move the pen.
        pen += font_.advance(line[i], static_cast<float>(px));
        if (i + 1 < line.size()) pen += font_.kerning(line[i], line[i + 1], static_cast<float>(px));
    }
}

void UiBatch::text(const PixelRect& r, const std::string& s, Color c, float pixelSize, TextAlign align,
                   const PixelRect& clip) {
    if (pixelSize < 1 || s.empty()) return;
    TextLayout t = layoutText(s, pixelSize, std::max(1.f, r.width), r.height, font_);
    // The layout may have chosen a smaller size than asked for. Glyphs are fetched at whole pixel
    // sizes, so the ascent and descent are taken at that rounded size as well.
    int px = std::max(1, static_cast<int>(std::lround(t.pixelSize)));
    float asc = font_.ascent(static_cast<float>(px)), desc = font_.descent(static_cast<float>(px));
    // The block of lines sits centred; each baseline leaves the ascent above it.
    float blockTop = r.y + r.height * 0.5f + t.height() * 0.5f;
    float glyphBand = asc + desc;
    float lead = (t.lineHeight - glyphBand) * 0.5f;
    // Light text gets a soft shadow so it reads over the bright world.
    bool shadow = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b > 0.55f;
    // The shadow's offset grows with the text: 1 pixel below size 27, 2 from 27 to 44, then 3.
    float off = std::max(1.f, std::round(static_cast<float>(px) / 18.f));
    for (std::size_t i = 0; i < t.lines.size(); ++i) {
        float baseline = blockTop - lead - asc - t.lineHeight * static_cast<float>(i);
        float x = align == TextAlign::Centre ? r.x + (r.width - t.widths[i]) * 0.5f : r.x;
        // Painted before its own line so the letters cover it; the shadow falls to the lower
        // right, as y points up.
        if (shadow) glyphs(x + off, baseline - off, t.lines[i], px, {0, 0, 0, c.a * 0.45f}, clip);
        glyphs(x, baseline, t.lines[i], px, c, clip);
    }
}

// Measures the text as one unwrapped line, at a size rounded like the one text() draws with. It
// does not know about any shrinking that text() would do to make it fit.
float UiBatch::textWidth(const std::string& s, float pixelSize) {
    return lineWidth(decodeUtf8(s), std::round(pixelSize), font_);
}

void UiBatch::flush(bool depthTest) {
    // Glyphs added while painting exist only in the CPU copy until now, so they must reach the
    // texture before the draw samples it. The whole atlas is sent however little of it changed.
    if (font_.takeDirty()) {
        glBindTexture(GL_TEXTURE_2D, atlas_);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        timedGl([&] {
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, Font::kAtlasSize, Font::kAtlasSize, GL_RED,
                            GL_UNSIGNED_BYTE, font_.atlas().data());
        });
        counts_.bytes += static_cast<std::size_t>(Font::kAtlasSize) * Font::kAtlasSize;
    }
    if (vertices_.empty()) return;
    glViewport(0, 0, width_, height_);
    glDisable(GL_SCISSOR_TEST);
    if (depthTest) {
        // Hidden behind what the world drew; see-through sprites leave the depth as it was.
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that an opaque target stays opaque: a source alpha of 0.5 over
    // 1 gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    program_.use();
    glUniform2f(program_.uniform("uScreen"), static_cast<float>(width_), static_cast<float>(height_));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas_);
    glUniform1i(program_.uniform("uAtlas"), 0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    timedGl([&] {
        // Replaces the buffer's storage on each flush, so the driver need not wait for an earlier
        // draw still reading the old one.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                     vertices_.data(), GL_STREAM_DRAW);
    });
    timedGl([&] { glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size())); });
    glBindVertexArray(0);
    if (depthTest) {
        // Depth writes must be back on for later passes; a masked depth buffer also ignores
        // glClear.
        glDepthMask(GL_TRUE);
        glDisable(GL_DEPTH_TEST);
    }
    counts_.drawCalls += 1;
    counts_.vertices += vertices_.size();
    counts_.bytes += vertices_.size() * sizeof(Vertex);
    // Empties the list so the next flush() draws only what is painted after this one. The counts
    // keep adding up until begin().
    vertices_.clear();
}

}  // namespace furrow::desktop
