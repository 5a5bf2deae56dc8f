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
// `afterCanvas`, when given, is called as each canvas is finished with the range of
// nodes it drew ([first, end)), so what belongs to it can be painted over it and under
// the canvases that follow.
void drawInterface(const std::vector<UiNode>& nodes, UiPainter& painter, double realTime,
                   const InputField* editing, const PixelRect& screen,
                   const std::function<void(std::size_t, std::size_t)>& afterCanvas = {});

// Named sprites drawn as shapes; any other name draws as a plain rectangle.
bool spriteIsRound(const std::string& sprite);

// The accent colour of slider fills.
constexpr Color kSliderFill{0.49f, 0.76f, 0.26f, 1};

}  // namespace furrow::desktop
