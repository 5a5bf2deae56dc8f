#pragma once
// How each interface element looks: images (plain, named sprites, partly filled),
// texts, sliders, toggles, buttons (pressed and disabled), input fields with their
// caret, drawn in the order the layout lists them.

#include <cstddef>
#include <functional>
#include <vector>

#include "app/desktop/ui_paint.h"
#include "platform/ui/layout.h"

namespace furrow::desktop {

// `realTime` makes the editing caret blink. Images that cover their whole canvas (the
// backdrops of panels and loading screens) reach out to the edges of `screen`, under
// any notch, so nothing shows through beside the safe area.
// `afterNode`, when given, is called as each element is drawn, with its range of nodes
// ([i, i + 1)), so what belongs to it (its particles) can be painted over it and under
// every element drawn after it: the completion card covers the confetti behind it.
void drawInterface(const std::vector<UiNode>& nodes, UiPainter& painter, double realTime,
                   const InputField* editing, const PixelRect& screen,
                   const std::function<void(std::size_t, std::size_t)>& afterNode = {});

// Named sprites drawn as shapes; any other name draws as a plain rectangle.
bool spriteIsRound(const std::string& sprite);

// The accent colour of slider fills.
constexpr Color kSliderFill{0.49f, 0.76f, 0.26f, 1};

}  // namespace furrow::desktop
