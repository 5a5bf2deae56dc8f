// Interface text: wrapping, shrinking to fit and reading UTF-8.
#include <gtest/gtest.h>

#include "app/desktop/text_layout.h"

namespace furrow::desktop {
namespace {

// Every character half the pixel size wide; lines 1.2 times it tall.
class EvenMetrics : public GlyphMetrics {
public:
    float advance(char32_t, float px) const override { return px * 0.5f; }
    float kerning(char32_t, char32_t, float) const override { return 0; }
    float lineHeight(float px) const override { return px * 1.2f; }
};

TEST(TextLayoutTest, TextThatFitsStaysOnOneLineAtItsSize) {
    EvenMetrics m;
    TextLayout t = layoutText("RESUME", 20, 200, 40, m);
    EXPECT_FLOAT_EQ(t.pixelSize, 20);
    ASSERT_EQ(t.lines.size(), 1u);
    EXPECT_FLOAT_EQ(t.widths[0], 60);
}

TEST(TextLayoutTest, WideTextWrapsAtSpacesAndAtLineBreaks) {
    EvenMetrics m;
    // 10 px a character: 12 characters to a 120 px line.
    TextLayout t = layoutText("Take the Tractor\nTowards the Tools", 20, 120, 200, m);
    EXPECT_FLOAT_EQ(t.pixelSize, 20);
    std::vector<std::u32string> want{U"Take the", U"Tractor", U"Towards the", U"Tools"};
    EXPECT_EQ(t.lines, want);
    for (float w : t.widths) EXPECT_LE(w, 120);
}

TEST(TextLayoutTest, TextTooBigShrinksButNotBelowHalfThenBreaksWords) {
    EvenMetrics m;
    TextLayout t = layoutText("one two three four", 20, 100, 30, m);  // two lines of 24 px won't fit in 30
    EXPECT_LT(t.pixelSize, 20);
    EXPECT_GE(t.pixelSize, 10);
    EXPECT_LE(t.height(), 30.f + 1e-3f);

    TextLayout word = layoutText("LOADING....100%", 20, 40, 100, m);  // 15 characters in 40 px
    EXPECT_FLOAT_EQ(word.pixelSize, 10);
    EXPECT_GT(word.lines.size(), 1u);
    for (float w : word.widths) EXPECT_LE(w, 40);
}

TEST(TextLayoutTest, Utf8DecodesAndStrayBytesShowAsReplacements) {
    EXPECT_EQ(decodeUtf8("a\xC3\xA9\xE2\x9C\x93"), U"a\u00e9\u2713");
    EXPECT_EQ(decodeUtf8("x\xFFy"), U"x\uFFFDy");
    EXPECT_EQ(decodeUtf8("\xE2\x9C"), U"\uFFFD\uFFFD");  // cut short
}

}  // namespace
}  // namespace furrow::desktop
