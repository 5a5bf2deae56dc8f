#pragma once
// Breaking interface text into lines that fit a rectangle. Words wrap at spaces
// and at explicit line breaks; text that still does not fit is set smaller, down
// to half its size, and only then are words broken between letters.

#include <string>
#include <string_view>
#include <vector>

namespace furrow::desktop {

class GlyphMetrics {
public:
    virtual ~GlyphMetrics() = default;
    virtual float advance(char32_t c, float pixelSize) const = 0;
    virtual float kerning(char32_t a, char32_t b, float pixelSize) const = 0;
    virtual float lineHeight(float pixelSize) const = 0;
};

std::u32string decodeUtf8(std::string_view text);

struct TextLayout {
    float pixelSize = 0;
    float lineHeight = 0;
    std::vector<std::u32string> lines;
    std::vector<float> widths;
    float height() const { return lineHeight * static_cast<float>(lines.size()); }
};

float lineWidth(const std::u32string& line, float pixelSize, const GlyphMetrics& metrics);
TextLayout layoutText(std::string_view text, float pixelSize, float maxWidth, float maxHeight,
                      const GlyphMetrics& metrics);

}  // namespace furrow::desktop
