#pragma once
// A country's flag drawn from plain shapes: stripes, crosses and discs laid over
// its field. The flag fills its object's rectangle; its parts are made as child
// images when it wakes, so any screen can show one by naming the country.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/scene/class_registry.h"

namespace furrow {

struct FlagPart {
    enum class Shape { Rect, Disc };
    Shape shape = Shape::Rect;
    // Fractions of the flag: left, bottom, width, height (y grows upwards).
    float x = 0, y = 0, width = 1, height = 1;
    Color color;
};

struct FlagDesign {
    std::string code;             // two letters, e.g. "FR"
    std::string name;             // as the player reads it
    std::vector<FlagPart> parts;  // painted in order, the field first
};

// Every flag the game can draw, in the order the country panel lists them.
const std::vector<FlagDesign>& flagDesigns();
// The design for a code, or nullptr.
const FlagDesign* flagDesign(const std::string& code);

class CountryFlag : public Component {
public:
    std::string country;  // a code of flagDesigns()

    void awake() override;

    static void describe(ClassBuilder<CountryFlag>& c) { c.field("country", &CountryFlag::country); }

private:
    bool built_ = false;
};

}  // namespace furrow
