/*
 * Keeps a table of flags composed of coloured rectangles and discs, and turns one of them into
 * child images when a CountryFlag wakes. Small builders cover the common layouts (upright bands,
 * level bands, Nordic crosses), and makeDesigns adds the odd ones by hand. Places and sizes are
 * fractions of the flag with y growing upwards, so a design has no pixel size of its own. Later
 * parts cover earlier ones, which makes the order inside a design part of the picture. The table
 * is built once and then only read, through flagDesigns or by code through flagDesign.
 */
#include "frontend/country_flag.h"

#include "platform/engine/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/rect.h"

namespace furrow {

namespace {

// Takes the colour as 0xRRGGBB and scales each byte to 0..1: 0xFF883E becomes 1, 0.533, 0.243.
// Alpha is always 1.
Color hex(unsigned rgb) {
    return {static_cast<float>((rgb >> 16) & 255) / 255.f, static_cast<float>((rgb >> 8) & 255) / 255.f,
            static_cast<float>(rgb & 255) / 255.f, 1};
}

using Shape = FlagPart::Shape;

FlagPart rect(float x, float y, float w, float h, unsigned rgb) {
    return {Shape::Rect, x, y, w, h, hex(rgb)};
}
FlagPart disc(float cx, float cy, float w, float h, unsigned rgb) {
    return {Shape::Disc, cx - w / 2, cy - h / 2, w, h, hex(rgb)};
}

// Three bands from left to right.
FlagDesign vertical(std::string code, std::string name, unsigned a, unsigned b, unsigned c) {
    const float t = 1.f / 3;
    return {std::move(code),
            std::move(name),
            {rect(0, 0, t, 1, a), rect(t, 0, t, 1, b), rect(2 * t, 0, t, 1, c)}};
}
// Bands from top to bottom, each `share` of the height.
FlagDesign horizontal(std::string code, std::string name, std::vector<std::pair<unsigned, float>> bands) {
    FlagDesign d{std::move(code), std::move(name), {}};
    // Starts at the upper edge and places each band by its bottom: Spain's shares of 0.25, 0.5 and
    // 0.25 give bands from 0.75, 0.25 and 0. The shares must add up to 1 to fill the flag exactly.
    float top = 1;
    for (auto [rgb, share] : bands) {
        d.parts.push_back(rect(0, top - share, 1, share, rgb));
        top -= share;
    }
    return d;
}
// A Nordic cross: the field, then each cross from the widest in, as the column and row it covers.
FlagDesign nordic(std::string code, std::string name, unsigned field,
                  std::vector<std::tuple<unsigned, float, float, float, float>> crosses) {
    FlagDesign d{std::move(code), std::move(name), {rect(0, 0, 1, 1, field)}};
    // Each cross adds a full-height column and a full-width row. A narrower cross has to follow
    // the wider one: Norway's blue column from 7/22 to 9/22 leaves a white edge of 1/22 on both
    // sides of it.
    for (auto [rgb, x0, x1, y0, y1] : crosses) {
        d.parts.push_back(rect(x0, 0, x1 - x0, 1, rgb));
        d.parts.push_back(rect(0, y0, 1, y1 - y0, rgb));
    }
    return d;
}

// Codes must stay unique, as the lookup stops at the first match, and the order here is the order
// callers of flagDesigns see.
std::vector<FlagDesign> makeDesigns() {
    const float third = 1.f / 3;
    std::vector<FlagDesign> all;
    all.push_back(vertical("FR", "France", 0x0055A4, 0xFFFFFF, 0xEF4135));
    all.push_back(horizontal("DE", "Germany", {{0x000000, third}, {0xDD0000, third}, {0xFFCE00, third}}));
    all.push_back(vertical("IT", "Italy", 0x009246, 0xFFFFFF, 0xCE2B37));
    all.push_back(horizontal("ES", "Spain", {{0xAA151B, 0.25f}, {0xF1BF00, 0.5f}, {0xAA151B, 0.25f}}));
    all.push_back(vertical("IE", "Ireland", 0x169B62, 0xFFFFFF, 0xFF883E));
    all.push_back(horizontal("NL", "Netherlands", {{0xAE1C28, third}, {0xFFFFFF, third}, {0x21468B, third}}));
    all.push_back(vertical("BE", "Belgium", 0x000000, 0xFDDA24, 0xEF3340));
    all.push_back(horizontal("AT", "Austria", {{0xC8102E, third}, {0xFFFFFF, third}, {0xC8102E, third}}));
    all.push_back(horizontal("PL", "Poland", {{0xFFFFFF, 0.5f}, {0xDC143C, 0.5f}}));
    all.push_back(horizontal("UA", "Ukraine", {{0x0057B7, 0.5f}, {0xFFD700, 0.5f}}));
    // Nordic crosses keep their official proportions: the upright sits towards the hoist.
    all.push_back(nordic("SE", "Sweden", 0x006AA7, {{0xFECC00, 5.f / 16, 7.f / 16, 4.f / 10, 6.f / 10}}));
    all.push_back(nordic("NO", "Norway", 0xBA0C2F,
                         {{0xFFFFFF, 6.f / 22, 10.f / 22, 6.f / 16, 10.f / 16},
                          {0x00205B, 7.f / 22, 9.f / 22, 7.f / 16, 9.f / 16}}));
    all.push_back(
        nordic("DK", "Denmark", 0xC8102E, {{0xFFFFFF, 12.f / 37, 16.f / 37, 12.f / 28, 16.f / 28}}));
    all.push_back(nordic("FI", "Finland", 0xFFFFFF, {{0x002F6C, 5.f / 18, 8.f / 18, 4.f / 11, 7.f / 11}}));
    // On a 3:2 flag a square cross is narrower across than up, in fractions.
    all.push_back({"CH",
                   "Switzerland",
                   {rect(0, 0, 1, 1, 0xDA291C), rect(0.5f - 0.2f / 3, 0.2f, 0.4f / 3, 0.6f, 0xFFFFFF),
                    rect(0.3f, 0.4f, 0.4f, 0.2f, 0xFFFFFF)}});
    all.push_back({"JP", "Japan", {rect(0, 0, 1, 1, 0xFFFFFF), disc(0.5f, 0.5f, 0.4f, 0.6f, 0xBC002D)}});
    all.push_back(
        {"BD", "Bangladesh", {rect(0, 0, 1, 1, 0x006A4E), disc(0.45f, 0.5f, 0.4f, 0.6f, 0xF42A41)}});
    {
        FlagDesign india =
            horizontal("IN", "India", {{0xFF9933, third}, {0xFFFFFF, third}, {0x138808, third}});
        // The wheel: a navy ring with its hub.
        india.parts.push_back(disc(0.5f, 0.5f, 0.25f / 1.5f, 0.25f, 0x000080));
        // Covers the middle of the navy disc, so a ring 0.025 of the flag's height thick remains.
        // Widths are divided by 1.5 to keep the wheel round on a 3:2 flag.
        india.parts.push_back(disc(0.5f, 0.5f, 0.2f / 1.5f, 0.2f, 0xFFFFFF));
        india.parts.push_back(disc(0.5f, 0.5f, 0.07f / 1.5f, 0.07f, 0x000080));
        all.push_back(std::move(india));
    }
    all.push_back(vertical("NG", "Nigeria", 0x008751, 0xFFFFFF, 0x008751));
    all.push_back(horizontal("RU", "Russia", {{0xFFFFFF, third}, {0x0039A6, third}, {0xD52B1E, third}}));
    return all;
}

}  // namespace

// The static is filled on the first call and never changed, so references and pointers into it
// stay valid until the program ends.
const std::vector<FlagDesign>& flagDesigns() {
    static const std::vector<FlagDesign> designs = makeDesigns();
    return designs;
}

// The match is exact, including upper and lower case: "FR" is found, "fr" is not.
const FlagDesign* flagDesign(const std::string& code) {
    for (const FlagDesign& d : flagDesigns())
        if (d.code == code) return &d;
    return nullptr;
}

void CountryFlag::awake() {
    if (built_) return;
    // Set before the lookup, so a second call neither adds the parts twice nor logs an unknown
    // country again. A country changed after this point is not drawn.
    built_ = true;
    const FlagDesign* design = flagDesign(country);
    if (!design) {
        log().error(describeForLog() + ": no flag for the country \"" + country + "\"");
        return;
    }
    for (std::size_t i = 0; i < design->parts.size(); ++i) {
        const FlagPart& part = design->parts[i];
        Object& o = engine().createObject("Part" + std::to_string(i), &object());
        UiRect& r = o.addComponent<UiRect>();
        // The anchors are the part's opposite corners and no size is added to them, so the part
        // stretches with the flag. Bangladesh's disc spans 0.25 to 0.65 across and 0.2 to 0.8
        // upwards.
        r.anchorMin = {part.x, part.y};
        r.anchorMax = {part.x + part.width, part.y + part.height};
        r.size = {0, 0};
        Image& img = o.addComponent<Image>();
        img.color = part.color;
        img.sprite = part.shape == FlagPart::Shape::Disc ? "disc" : "square";
        // A flag laid over a button must not take the button's presses.
        img.catchesTouches = false;
    }
}

}  // namespace furrow
