/*
 * Checks that detail settings improve strictly from each quality level to the next, and that
 * levels beyond either end clamp to it.
 */
#include "app/desktop/render_quality.h"

#include <gtest/gtest.h>

#include "platform/host/app.h"

namespace furrow::desktop {
namespace {

TEST(RenderQuality, LevelsOutsideTheListTakeTheNearestEnd) {
    EXPECT_EQ(renderDetailFor(-5), renderDetailFor(0));
    // Level 3 must be the last one: with a fifth, 99 would clamp to 4 and this would fail.
    EXPECT_EQ(renderDetailFor(99), renderDetailFor(3));
}

TEST(RenderQuality, EveryNamedLevelSeesFurtherAndSharperThanTheOneBelow) {
    int top = static_cast<int>(App::qualityNames().size()) - 1;
    for (int level = 1; level <= top; ++level) {
        RenderDetail lower = renderDetailFor(level - 1), here = renderDetailFor(level);
        EXPECT_GT(here.shadowMapSize, lower.shadowMapSize)
            << App::qualityNames()[static_cast<std::size_t>(level)];
        EXPECT_GT(here.drawDistance, lower.drawDistance)
            << App::qualityNames()[static_cast<std::size_t>(level)];
    }
}

}  // namespace
}  // namespace furrow::desktop
