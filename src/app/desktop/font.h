#pragma once
// Interface text from a TrueType font: glyphs are drawn at the exact pixel size
// asked for, on first use, into one shared alpha atlas.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <unordered_map>
#include <vector>

#include "app/desktop/text_layout.h"

namespace furrow::desktop {

struct Glyph {
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // in the atlas, 0..1
    float left = 0, top = 0;               // pixels from the pen on the baseline (y up)
    float width = 0, height = 0;           // pixels
    bool visible = false;
};

class Font : public GlyphMetrics {
public:
    static constexpr int kAtlasSize = 1024;

    Font();
    ~Font() override;
    bool load(const std::filesystem::path& file);

    float advance(char32_t c, float pixelSize) const override;
    float kerning(char32_t a, char32_t b, float pixelSize) const override;
    float lineHeight(float pixelSize) const override;
    float ascent(float pixelSize) const;
    float descent(float pixelSize) const;  // below the baseline, positive

    // The glyph at a whole pixel size, drawn into the atlas if new.
    const Glyph& glyph(char32_t c, int pixelSize);

    const std::vector<std::uint8_t>& atlas() const { return atlas_; }
    // True when the atlas changed since the last call.
    bool takeDirty();
    // Starts the atlas afresh when it filled up during the last frame.
    void beginFrame();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::vector<std::uint8_t> atlas_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    int penX_ = 1, penY_ = 1, rowHeight_ = 0;
    bool dirty_ = true, full_ = false;
};

}  // namespace furrow::desktop
