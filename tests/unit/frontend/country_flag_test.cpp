// Flags drawn from stripes, crosses and discs: each lies on its field and reads as its country.
#include "frontend/country_flag.h"

#include <gtest/gtest.h>

#include <set>

#include "../gameplay/game_fixture.h"
#include "platform/ui/image.h"
#include "platform/ui/rect.h"

namespace furrow {
namespace {

// Tests the flag designs first as plain data and then as the interface objects built from them. A
// design is a list of rectangles and discs in fractions of the field, with y growing upwards, and
// colourAt plays the painter by letting later parts cover earlier ones. The data tests sweep all
// designs for holes and stray parts, then probe single points against known colours. The component
// tests wake an object that carries a CountryFlag and compare its children with the parts of the
// design.
Color rgb(unsigned v) {
    return {static_cast<float>((v >> 16) & 255) / 255.f, static_cast<float>((v >> 8) & 255) / 255.f,
            static_cast<float>(v & 255) / 255.f, 1};
}

// One step of an 8-bit channel is 1/255, about 0.0039, so the tolerance of 0.001 forgives rounding
// but tells neighbouring colours apart. Alpha is not compared.
bool same(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f;
}

// The colour a flag shows at a point: the last part painted there.
Color colourAt(const FlagDesign& d, float x, float y) {
    // Alpha 0 means that no part has covered the point; the hole check relies on it.
    Color c{0, 0, 0, 0};
    for (const FlagPart& p : d.parts) {
        bool inside = false;
        if (p.shape == FlagPart::Shape::Rect) {
            // Edges count as inside, so two stripes that share an edge leave no gap there; the
            // later one gives the colour.
            inside = x >= p.x && x <= p.x + p.width && y >= p.y && y <= p.y + p.height;
        } else {
            // Distances are scaled by half the width and half the height, which turns an ellipse
            // into a unit circle. A disc with x 0.4 and width 0.2 has its centre at 0.5, so a
            // point at x 0.55 gives dx 0.5 and one at 0.6 gives 1, right on the rim.
            float dx = (x - (p.x + p.width / 2)) / (p.width / 2),
                  dy = (y - (p.y + p.height / 2)) / (p.height / 2);
            inside = dx * dx + dy * dy <= 1;
        }
        if (inside) c = p.color;
    }
    return c;
}

TEST(FlagDesignTest, EveryFlagCoversItsWholeFieldWithPartsInsideIt) {
    std::set<std::string> codes;
    ASSERT_GE(flagDesigns().size(), 12u);
    for (const FlagDesign& d : flagDesigns()) {
        // insert reports false in second when the code is already in the set, which catches two
        // designs under one code.
        EXPECT_TRUE(codes.insert(d.code).second) << "twice: " << d.code;
        EXPECT_FALSE(d.name.empty()) << d.code;
        for (const FlagPart& p : d.parts) {
            // The small margin here and below absorbs float rounding, for example in stripes a
            // third of the field high.
            EXPECT_GE(p.x, -1e-5f) << d.code;
            EXPECT_GE(p.y, -1e-5f) << d.code;
            EXPECT_LE(p.x + p.width, 1 + 1e-5f) << d.code;
            EXPECT_LE(p.y + p.height, 1 + 1e-5f) << d.code;
            EXPECT_GT(p.width, 0) << d.code;
            EXPECT_GT(p.height, 0) << d.code;
        }
        // No hole: every point of a fine grid is painted.
        for (int i = 0; i <= 20; ++i)
            for (int j = 0; j <= 20; ++j)
                EXPECT_GT(colourAt(d, static_cast<float>(i) / 20.f, static_cast<float>(j) / 20.f).a, 0)
                    << d.code << " at " << i << "," << j;
    }
}

TEST(FlagDesignTest, FlagsShowTheirCountrysColoursWhereTheyBelong) {
    // A point in fractions of the field and the 0xRRGGBB colour expected there.
    struct Probe {
        const char* code;
        float x, y;
        unsigned colour;
    };
    const unsigned white = 0xFFFFFF;
    // Points are picked on both sides of a border where the position matters. Norway is white at x
    // 0.29 and blue at 0.36, so the blue upright must lie on a wider white one; Germany is black
    // at y 0.9 and gold at 0.1, which also pins down which way y runs.
    for (Probe p :
         {Probe{"FR", 0.1f, 0.5f, 0x0055A4}, Probe{"FR", 0.5f, 0.5f, white},
          Probe{"FR", 0.9f, 0.5f, 0xEF4135}, Probe{"DE", 0.5f, 0.9f, 0x000000},
          Probe{"DE", 0.5f, 0.5f, 0xDD0000}, Probe{"DE", 0.5f, 0.1f, 0xFFCE00},
          Probe{"PL", 0.5f, 0.8f, white}, Probe{"PL", 0.5f, 0.2f, 0xDC143C},
          Probe{"UA", 0.5f, 0.8f, 0x0057B7}, Probe{"UA", 0.5f, 0.2f, 0xFFD700},
          Probe{"ES", 0.5f, 0.5f, 0xF1BF00}, Probe{"ES", 0.5f, 0.95f, 0xAA151B},
          Probe{"JP", 0.5f, 0.5f, 0xBC002D}, Probe{"JP", 0.1f, 0.5f, white}, Probe{"JP", 0.5f, 0.9f, white},
          // Bangladesh's disc sits towards the hoist.
          Probe{"BD", 0.3f, 0.5f, 0xF42A41}, Probe{"BD", 0.68f, 0.5f, 0x006A4E},
          // Nordic crosses: the upright is nearer the hoist than the fly.
          Probe{"SE", 0.37f, 0.1f, 0xFECC00}, Probe{"SE", 0.5f, 0.1f, 0x006AA7},
          Probe{"SE", 0.8f, 0.5f, 0xFECC00}, Probe{"NO", 0.36f, 0.1f, 0x00205B},
          Probe{"NO", 0.29f, 0.1f, white}, Probe{"NO", 0.8f, 0.8f, 0xBA0C2F}, Probe{"DK", 0.38f, 0.9f, white},
          Probe{"DK", 0.7f, 0.2f, 0xC8102E}, Probe{"FI", 0.36f, 0.9f, 0x002F6C},
          Probe{"FI", 0.7f, 0.9f, white},
          // The Swiss cross stands in the middle and does not reach the edges.
          Probe{"CH", 0.5f, 0.5f, white}, Probe{"CH", 0.5f, 0.9f, 0xDA291C},
          Probe{"CH", 0.9f, 0.5f, 0xDA291C}, Probe{"IN", 0.5f, 0.9f, 0xFF9933},
          Probe{"IN", 0.5f, 0.5f, 0x000080}, Probe{"IN", 0.2f, 0.5f, white},
          Probe{"IN", 0.5f, 0.1f, 0x138808}}) {
        const FlagDesign* d = flagDesign(p.code);
        ASSERT_NE(d, nullptr) << p.code;
        EXPECT_TRUE(same(colourAt(*d, p.x, p.y), rgb(p.colour))) << p.code << " at " << p.x << "," << p.y;
    }
    EXPECT_EQ(flagDesign("XX"), nullptr);
}

class CountryFlagTest : public testing::GameFixture {};

TEST_F(CountryFlagTest, AFlagIsMadeOfChildImagesAnchoredToItsParts) {
    Object& o = engine().createObject("Flag");
    // The object is asleep while the component is added, so the country is set before waking
    // builds the parts.
    o.setActive(false);
    o.addComponent<CountryFlag>().country = "CH";
    o.setActive(true);
    const FlagDesign& d = *flagDesign("CH");
    // A fatal check, because the loop below uses the part's index to fetch the child.
    ASSERT_EQ(o.childCount(), d.parts.size());
    for (std::size_t i = 0; i < d.parts.size(); ++i) {
        Object& part = *o.child(i);
        UiRect* r = part.getComponent<UiRect>();
        Image* img = part.getComponent<Image>();
        ASSERT_TRUE(r && img);
        // The part's fractions serve directly as anchors, so the flag scales with its parent.
        // Child i has to match part i, since the design relies on later parts covering earlier
        // ones.
        EXPECT_FLOAT_EQ(r->anchorMin.x, d.parts[i].x);
        EXPECT_FLOAT_EQ(r->anchorMax.y, d.parts[i].y + d.parts[i].height);
        EXPECT_TRUE(same(img->color, d.parts[i].color));
        EXPECT_EQ(img->sprite, "square");
    }
    // Waking again (shown, hidden, shown) does not paint the flag twice.
    o.setActive(false);
    o.setActive(true);
    EXPECT_EQ(o.childCount(), d.parts.size());
}

TEST_F(CountryFlagTest, AnUnknownCountryDrawsNothingAndSaysSo) {
    Object& o = engine().createObject("Flag");
    o.setActive(false);
    // The component looks flags up by code, so a country's name in full would fail in the same
    // way. The log message has to quote the text it was given.
    o.addComponent<CountryFlag>().country = "Atlantis";
    o.setActive(true);
    EXPECT_EQ(o.childCount(), 0u);
    EXPECT_TRUE(engine().log().contains("no flag for the country \"Atlantis\""));
}

}  // namespace
}  // namespace furrow
