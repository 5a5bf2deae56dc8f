// The loading screen's percentage text.
#include "frontend/load_scene.h"

#include <gtest/gtest.h>

namespace furrow {
namespace {

// Checks that progress is turned into a percentage with trailing zeros dropped: 0.5 / 0.9 gives
// 55.55556, seven digits, while 0.25 gives a plain 25.
TEST(LoadSceneTest, PercentagesPrintWithUpToSevenSignificantDigits) {
    struct Case {
        float progress;
        const char* text;
    };
    for (Case c : {Case{0.f, "0 %"}, Case{1.f, "100 %"}, Case{0.5f / 0.9f, "55.55556 %"}, Case{0.25f, "25 %"},
                   Case{0.9f / 0.9f, "100 %"}})
        EXPECT_EQ(loadingPercentText(c.progress), c.text) << c.progress;
}

}  // namespace
}  // namespace furrow
