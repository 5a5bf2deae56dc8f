#include "app/desktop/render_quality.h"

#include <algorithm>
#include <array>

namespace furrow::desktop {

RenderDetail renderDetailFor(int qualityLevel) {
    // Low, Medium, High, Ultra. High is the look the game was tuned at.
    static constexpr std::array<RenderDetail, 4> kLevels{{{256, 150}, {512, 250}, {1024, 400}, {2048, 600}}};
    int i = std::clamp(qualityLevel, 0, static_cast<int>(kLevels.size()) - 1);
    return kLevels[static_cast<std::size_t>(i)];
}

}  // namespace furrow::desktop
