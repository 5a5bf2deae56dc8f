/*
 * Reads a TrueType font with stb_truetype, answers text measurements from it and packs glyph
 * bitmaps row by row into one square alpha atlas. load() must succeed before text is measured or
 * drawn, since those methods read the font tables it sets up. Advances and kerns are cached in
 * font units and scaled per call, while glyphs are cached per code point and pixel size. A glyph
 * that finds no room sets full_, and the next beginFrame() empties atlas and glyph cache together.
 */
#include "app/desktop/font.h"

#include <stb/stb_truetype.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <unordered_map>

namespace furrow::desktop {

struct Font::Impl {
    // info points into these bytes instead of copying them, so they must stay in place while it is
    // used.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, gap = 0;
    // The font's own look-ups walk its tables every time; text is laid out every frame, so
    // what they gave is kept (in font units, before scaling).
    std::unordered_map<char32_t, int> advances;
    std::unordered_map<std::uint64_t, int> kerns;
    float scaleFor(float px) const { return stbtt_ScaleForMappingEmToPixels(&info, px); }
};

Font::Font()
    : impl_(std::make_unique<Impl>()), atlas_(static_cast<std::size_t>(kAtlasSize * kAtlasSize), 0) {}
Font::~Font() = default;

bool Font::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    impl_->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (impl_->data.empty() || !stbtt_InitFont(&impl_->info, impl_->data.data(), 0)) return false;
    stbtt_GetFontVMetrics(&impl_->info, &impl_->ascent, &impl_->descent, &impl_->gap);
    return true;
}

float Font::advance(char32_t c, float px) const {
    auto [it, added] = impl_->advances.try_emplace(c, 0);
    if (added) {
        int lsb = 0;
        stbtt_GetCodepointHMetrics(&impl_->info, static_cast<int>(c), &it->second, &lsb);
    }
    return static_cast<float>(it->second) * impl_->scaleFor(px);
}

// The pair is ordered: 'A' (65) then 'V' (86) gives key 65 * 2097152 + 86 = 136314966, and the
// reverse pair has its own entry.
float Font::kerning(char32_t a, char32_t b, float px) const {
    // Code points need 21 bits each.
    std::uint64_t key = (static_cast<std::uint64_t>(a) << 21) | (static_cast<std::uint64_t>(b) & 0x1fffffu);
    auto [it, added] = impl_->kerns.try_emplace(key, 0);
    if (added)
        it->second = stbtt_GetCodepointKernAdvance(&impl_->info, static_cast<int>(a), static_cast<int>(b));
    return static_cast<float>(it->second) * impl_->scaleFor(px);
}

float Font::lineHeight(float px) const {
    return static_cast<float>(impl_->ascent - impl_->descent + impl_->gap) * impl_->scaleFor(px);
}

float Font::ascent(float px) const {
    return static_cast<float>(impl_->ascent) * impl_->scaleFor(px);
}
float Font::descent(float px) const {
    return static_cast<float>(-impl_->descent) * impl_->scaleFor(px);
}

const Glyph& Font::glyph(char32_t c, int px) {
    std::uint64_t key = (static_cast<std::uint64_t>(c) << 16) | static_cast<std::uint64_t>(px & 0xFFFF);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    // Stored before drawing, so a space or a glyph without room stays cached as invisible.
    Glyph& g = glyphs_[key];
    float scale = impl_->scaleFor(static_cast<float>(px));
    int x0, y0, x1, y1;
    stbtt_GetCodepointBitmapBox(&impl_->info, static_cast<int>(c), scale, scale, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    if (w <= 0 || h <= 0) return g;  // a space
    // With penX_ at 1000, a glyph 30 wide gives 1031, past 1024, so it starts a new row below this
    // row's tallest glyph.
    if (penX_ + w + 1 >= kAtlasSize) {
        penX_ = 1;
        penY_ += rowHeight_ + 1;
        rowHeight_ = 0;
    }
    if (penY_ + h + 1 >= kAtlasSize) {
        full_ = true;  // drawn blank this frame; the atlas restarts next frame
        return g;
    }
    unsigned char* dst = atlas_.data() + penY_ * kAtlasSize + penX_;
    stbtt_MakeCodepointBitmap(&impl_->info, dst, w, h, kAtlasSize, scale, scale, static_cast<int>(c));
    float inv = 1.f / kAtlasSize;
    // stb's y grows downwards, so y0 = -12 becomes a top of 12 above the baseline.
    g = {static_cast<float>(penX_) * inv,
         static_cast<float>(penY_) * inv,
         static_cast<float>(penX_ + w) * inv,
         static_cast<float>(penY_ + h) * inv,
         static_cast<float>(x0),
         static_cast<float>(-y0),
         static_cast<float>(w),
         static_cast<float>(h),
         true};
    penX_ += w + 1;
    rowHeight_ = std::max(rowHeight_, h);
    dirty_ = true;
    return g;
}

bool Font::takeDirty() {
    bool d = dirty_;
    dirty_ = false;
    return d;
}

// When the atlas was full, clearing glyphs_ invalidates the references glyph() returned, so none
// may be kept across this call.
void Font::beginFrame() {
    if (!full_) return;
    full_ = false;
    glyphs_.clear();
    std::fill(atlas_.begin(), atlas_.end(), 0);
    penX_ = penY_ = 1;
    rowHeight_ = 0;
    dirty_ = true;
}

}  // namespace furrow::desktop
