// Draws furrow's app icon: a red tractor in side view on a ploughed field whose furrows
// run off to the horizon, under a warm evening sky with a low sun. The web app's install
// icons (see page/manifest.webmanifest) are rendered by this program, so they can be
// redrawn at any size instead of being kept as hand-made bitmaps.
//
//   make_icon SIZE OUT.png [--maskable]
//
// Without --maskable the picture fills a rounded square with transparent corners. With
// it the picture is full-bleed and zoomed out until the tractor and sun sit inside the
// central 80% circle, the part of a maskable icon that every launcher's mask leaves.

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

struct Vec2 {
    float x, y;
};

struct Rgb {
    float r, g, b;
};

Rgb hex(std::uint32_t c) {
    return {((c >> 16) & 0xff) / 255.0f, ((c >> 8) & 0xff) / 255.0f, (c & 0xff) / 255.0f};
}

Rgb mix(Rgb a, Rgb b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb scale(Rgb c, float k) {
    return {c.r * k, c.g * k, c.b * k};
}

// Samples are averaged in linear light so anti-aliased edges do not come out darker
// than either of the colours they separate.
float to_linear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
float to_srgb(float c) {
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f;
}

// Signed distances, negative inside. The picture lives in the unit square, y down.
float circle(Vec2 p, Vec2 c, float r) {
    return std::hypot(p.x - c.x, p.y - c.y) - r;
}

float round_box(Vec2 p, Vec2 lo, Vec2 hi, float r) {
    float qx = std::fabs(p.x - (lo.x + hi.x) / 2) - (hi.x - lo.x) / 2 + r;
    float qy = std::fabs(p.y - (lo.y + hi.y) / 2) - (hi.y - lo.y) / 2 + r;
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

bool ellipse(Vec2 p, Vec2 c, float rx, float ry) {
    float dx = (p.x - c.x) / rx, dy = (p.y - c.y) / ry;
    return dx * dx + dy * dy < 1;
}

constexpr float kHorizon = 0.50f;
const Vec2 kSun{0.80f, 0.42f};
constexpr float kSunRadius = 0.11f;

// Fraction of [u - w/2, u + w/2] that falls on the first half of a unit-period stripe
// pattern, so furrows crowding towards the horizon fade to their average colour instead
// of shimmering.
float stripe(float u, float w) {
    auto integral = [](float x) { return std::floor(x) * 0.5f + std::min(x - std::floor(x), 0.5f); };
    w = std::max(w, 1e-4f);
    return (integral(u + w / 2) - integral(u - w / 2)) / w;
}

Rgb sky(Vec2 p) {
    float t = std::clamp(p.y / kHorizon, 0.0f, 1.0f);
    Rgb c = mix(hex(0xE9735A), hex(0xFFD68A), t * t);
    float glow = std::max(0.0f, 1 - std::hypot(p.x - kSun.x, p.y - kSun.y) / 0.45f);
    c = mix(c, hex(0xFFE9A8), glow * glow * 0.6f);
    if (circle(p, kSun, kSunRadius) < 0) c = hex(0xFFF6CF);
    // A low hill on the far side so the horizon is not a ruler-straight line.
    if (circle(p, {0.12f, kHorizon + 0.40f}, 0.45f) < 0) c = mix(hex(0x8FA552), hex(0xFFD68A), 0.25f);
    return c;
}

// Rows of young green crop and bare brown soil fanning out from one vanishing point.
// The rows are equal slices of angle rather than equal widths of ground: true
// perspective would pack dozens of rows into the field's left and right edges.
Rgb field(Vec2 p, float sample_size) {
    float depth = p.y - kHorizon;
    constexpr float kRowAngle = 3.14159265f / 18;
    float u = std::atan2(p.x - 0.5f, depth) / kRowAngle;
    float green = stripe(u + 0.25f, sample_size / std::hypot(p.x - 0.5f, depth) / kRowAngle);
    Rgb c = mix(hex(0x8B5A33), hex(0x6F9A3A), green);
    // Nearer ground is richer; the distance fades into the sky's horizon colour.
    c = scale(c, 1.0f - 0.25f * std::clamp(depth / 0.5f, 0.0f, 1.0f));
    return mix(c, hex(0xE6C583), std::exp(-depth * 28.0f) * 0.8f);
}

// Draws the tractor over `c` if p is on it. It faces right, its wheels on the ground
// at y = 0.83, and it stays inside a circle of radius 0.42 about the centre.
void tractor(Vec2 p, Rgb& c) {
    const Rgb red = hex(0xD8352A), dark_red = hex(0xA3241C);
    const Rgb tyre = hex(0x2B2624), tread = hex(0x1A1716);
    const Rgb rim = hex(0xF6C445), steel = hex(0x3C3A38), glass = hex(0xBFE6F3);
    const Vec2 rear{0.355f, 0.675f}, front{0.715f, 0.755f};
    constexpr float kRear = 0.155f, kFront = 0.075f;

    if (ellipse(p, {0.52f, 0.835f}, 0.36f, 0.03f)) c = scale(c, 0.7f);  // shadow

    // Exhaust pipe behind the hood, a bit of it showing above.
    if (round_box(p, {0.645f, 0.40f}, {0.675f, 0.56f}, 0.012f) < 0) c = steel;
    if (round_box(p, {0.635f, 0.385f}, {0.685f, 0.415f}, 0.01f) < 0) c = steel;

    // Cabin: roof, then the red frame around a window.
    if (round_box(p, {0.22f, 0.30f}, {0.52f, 0.59f}, 0.03f) < 0) c = red;
    if (round_box(p, {0.20f, 0.28f}, {0.54f, 0.33f}, 0.02f) < 0) c = dark_red;
    if (round_box(p, {0.265f, 0.36f}, {0.475f, 0.51f}, 0.02f) < 0) {
        // A diagonal glint keeps the window reading as glass at large sizes.
        float d = p.x - 0.265f + (p.y - 0.36f) * 0.8f;
        c = (d > 0.09f && d < 0.13f) ? hex(0xE4F5FA) : glass;
    }

    // Hood with a dark grille and a headlight at the front.
    if (round_box(p, {0.42f, 0.53f}, {0.82f, 0.70f}, 0.035f) < 0) c = red;
    if (round_box(p, {0.42f, 0.53f}, {0.82f, 0.56f}, 0.015f) < 0) c = dark_red;
    if (round_box(p, {0.79f, 0.58f}, {0.82f, 0.68f}, 0.01f) < 0) c = steel;
    if (circle(p, {0.775f, 0.595f}, 0.018f) < 0) c = hex(0xFFF1A6);

    // Chassis joining the axles, under the hood.
    if (round_box(p, {0.36f, 0.68f}, {0.72f, 0.74f}, 0.02f) < 0) c = steel;

    // Rear wheel under a mudguard, then the small front wheel.
    float rd = circle(p, rear, kRear + 0.035f);
    if (rd < 0 && rd > -0.035f && p.y < rear.y - 0.01f) c = dark_red;
    auto wheel = [&](Vec2 at, float r) {
        float d = circle(p, at, r);
        if (d >= 0) return;
        c = tyre;
        // Chunky tread blocks round the tyre, only as many as stay legible.
        float a = std::atan2(p.y - at.y, p.x - at.x);
        float lugs = std::cos(a * (r > 0.1f ? 14 : 8));
        if (d > -r * 0.12f && lugs < -0.2f) c = tread;
        if (circle(p, at, r * 0.52f) < 0) c = rim;
        if (circle(p, at, r * 0.18f) < 0) c = scale(rim, 0.7f);
    };
    wheel(rear, kRear);
    wheel(front, kFront);
}

struct Image {
    int size;
    bool maskable;
    std::vector<std::uint8_t> rgba;
};

void render(Image& img) {
    const int n = img.size;
    // Small icons get more samples: their few pixels carry every edge of the tractor.
    const int ss = n <= 128 ? 8 : 4;
    // Fitting the tractor's 0.42 circle inside the 0.40 safe zone, with a little to spare.
    const float zoom = img.maskable ? 0.38f / 0.42f : 1.0f;
    const float sample_size = 1.0f / (n * ss * zoom);
    img.rgba.assign(static_cast<std::size_t>(n) * n * 4, 0);

    for (int py = 0; py < n; ++py) {
        for (int px = 0; px < n; ++px) {
            float r = 0, g = 0, b = 0;
            int covered = 0;
            for (int sy = 0; sy < ss; ++sy) {
                for (int sx = 0; sx < ss; ++sx) {
                    Vec2 q{(px + (sx + 0.5f) / ss) / n, (py + (sy + 0.5f) / ss) / n};
                    if (!img.maskable && round_box(q, {0, 0}, {1, 1}, 0.2f) >= 0) continue;
                    Vec2 p{0.5f + (q.x - 0.5f) / zoom, 0.5f + (q.y - 0.5f) / zoom};
                    Rgb c = p.y < kHorizon ? sky(p) : field(p, sample_size);
                    tractor(p, c);
                    r += to_linear(c.r), g += to_linear(c.g), b += to_linear(c.b);
                    ++covered;
                }
            }
            std::uint8_t* out = &img.rgba[(static_cast<std::size_t>(py) * n + px) * 4];
            if (covered == 0) continue;
            auto byte = [](float v) {
                return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
            };
            out[0] = byte(to_srgb(r / covered));
            out[1] = byte(to_srgb(g / covered));
            out[2] = byte(to_srgb(b / covered));
            out[3] = byte(static_cast<float>(covered) / (ss * ss));
        }
    }
}

int usage(const char* why) {
    std::fprintf(stderr, "make_icon: %s; usage: make_icon SIZE OUT.png [--maskable]\n", why);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) return usage("wrong number of arguments");
    bool maskable = false;
    if (argc == 4) {
        if (std::strcmp(argv[3], "--maskable") != 0) return usage("unknown option");
        maskable = true;
    }
    int size = 0;
    const char* end = argv[1] + std::strlen(argv[1]);
    auto [rest, err] = std::from_chars(argv[1], end, size);
    if (err != std::errc{} || rest != end || size < 16 || size > 2048)
        return usage("SIZE must be a whole number from 16 to 2048");

    Image img{size, maskable, {}};
    render(img);
    if (!stbi_write_png(argv[2], size, size, 4, img.rgba.data(), size * 4)) {
        std::fprintf(stderr, "make_icon: could not write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
