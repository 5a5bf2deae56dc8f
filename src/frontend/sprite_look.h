#pragma once
// A picture that a screen puts on an image: its sprite name and its colour. The
// profile's highlighted choices and the menu's sound button swap between two.

#include <string>

#include "platform/core/math.h"
#include "platform/scene/fields.h"
#include "platform/ui/image.h"

namespace furrow {

struct SpriteLook {
    std::string sprite;
    Color color{1, 1, 1, 1};

    void putOn(Image* image) const {
        if (!image) return;
        image->sprite = sprite;
        image->color = color;
    }

    static void describe(StructFields<SpriteLook>& f) {
        f.field("sprite", &SpriteLook::sprite).field("color", &SpriteLook::color);
    }
};

}  // namespace furrow
