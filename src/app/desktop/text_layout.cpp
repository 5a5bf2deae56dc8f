/*
 * Decodes UTF-8 text and breaks it into measured lines for a rectangle. layoutText() decodes once,
 * then wraps the same characters at smaller and smaller sizes until the lines fit, allowing split
 * words only at the smallest. Widths and heights come from the GlyphMetrics passed in, so the
 * result holds for that font alone.
 */
#include "app/desktop/text_layout.h"

#include <algorithm>

namespace furrow::desktop {

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        // The leading byte tells the length; 0 marks a byte that cannot start a character. A
        // sequence cut off by the end of the string is treated the same, and only one byte is
        // skipped so decoding resumes at the next.
        int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + static_cast<std::size_t>(len) > s.size()) {
            out.push_back(U'\uFFFD');  // a stray byte shows as a replacement mark
            ++i;
            continue;
        }
        // Keeps the payload bits of the leading byte. E2 82 AC has length 3: E2 & 0F = 2, then
        // 0x82, then 0x20AC, the euro sign.
        char32_t c = len == 1 ? b : b & (0x3F >> (len - 1));
        for (int k = 1; k < len; ++k)
            c = (c << 6) | (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) & 0x3F);
        out.push_back(c);
        i += static_cast<std::size_t>(len);
    }
    return out;
}

float lineWidth(const std::u32string& line, float px, const GlyphMetrics& m) {
    float w = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        w += m.advance(line[i], px);
        if (i + 1 < line.size()) w += m.kerning(line[i], line[i + 1], px);
    }
    return w;
}

namespace {

// Lines of `text` at `px`; words wider than the width are split only when `breakWords`.
std::vector<std::u32string> wrap(const std::u32string& text, float px, float maxWidth, bool breakWords,
                                 const GlyphMetrics& m) {
    std::vector<std::u32string> lines;
    std::size_t start = 0;
    // `<=` lets empty text give one empty line, and a trailing line break a last empty one.
    while (start <= text.size()) {
        std::size_t end = text.find(U'\n', start);
        std::u32string para =
            text.substr(start, end == std::u32string::npos ? std::u32string::npos : end - start);
        std::u32string line;
        std::size_t i = 0;
        while (i <= para.size()) {
            std::size_t sp = para.find(U' ', i);
            std::u32string word = para.substr(i, sp == std::u32string::npos ? std::u32string::npos : sp - i);
            std::u32string candidate = line.empty() ? word : line + U' ' + word;
            // The first word is taken whatever its width; without that, an overlong word would
            // push an empty line before it.
            if (line.empty() || lineWidth(candidate, px, m) <= maxWidth) {
                line = candidate;
            } else {
                lines.push_back(line);
                line = word;
            }
            while (breakWords && line.size() > 1 && lineWidth(line, px, m) > maxWidth) {
                // At least one character is cut off each time, so the loop ends even when a single
                // glyph is wider than the line.
                std::size_t cut = line.size() - 1;
                while (cut > 1 && lineWidth(line.substr(0, cut), px, m) > maxWidth) --cut;
                lines.push_back(line.substr(0, cut));
                line = line.substr(cut);
            }
            if (sp == std::u32string::npos) break;
            i = sp + 1;
        }
        lines.push_back(line);
        if (end == std::u32string::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace

TextLayout layoutText(std::string_view text, float pixelSize, float maxWidth, float maxHeight,
                      const GlyphMetrics& m) {
    std::u32string chars = decodeUtf8(text);
    float smallest = pixelSize * 0.5f;
    TextLayout out;
    // From 20 px the sizes run 20, 18, 16.2 and so on to 10.6, then exactly 10. The clamp makes
    // the last step land on the minimum, which ends the loop.
    for (float px = pixelSize;; px = std::max(smallest, px * 0.9f)) {
        bool last = px <= smallest;
        out.pixelSize = px;
        out.lineHeight = m.lineHeight(px);
        out.lines = wrap(chars, px, maxWidth, last, m);
        out.widths.clear();
        // A single line passes even if it is taller than the rectangle, so only its width can make
        // it shrink.
        bool fits = out.lines.size() <= 1 || out.height() <= maxHeight;
        for (auto& l : out.lines) {
            out.widths.push_back(lineWidth(l, px, m));
            fits = fits && out.widths.back() <= maxWidth;
        }
        if (fits || last) return out;
    }
}

}  // namespace furrow::desktop
