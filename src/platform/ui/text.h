#pragma once
// A line or block of interface text.

#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/scene/class_registry.h"

namespace furrow {

class Text : public Component {
public:
    std::string text;
    Color color{1, 1, 1, 1};
    float fontSize = 28;

    static void describe(ClassBuilder<Text>& c) {
        c.field("text", &Text::text).field("color", &Text::color).field("fontSize", &Text::fontSize);
    }
};

}  // namespace furrow
