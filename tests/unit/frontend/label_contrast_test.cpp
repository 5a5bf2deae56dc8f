// Every label of every screen reads against the face it is drawn on: a button, a card,
// a popup, shown or not yet shown. Small text wants a contrast ratio of 4.5, large
// text (24 units and up) 3.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "../support/temp_engine.h"
#include "app/classes/game_classes.h"
#include "platform/engine/engine.h"
#include "platform/scene/scenes.h"
#include "platform/ui/image.h"
#include "platform/ui/rect.h"
#include "platform/ui/text.h"

namespace furrow {
namespace {

float contrast(Color a, Color b) {
    auto channel = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
    auto lum = [&](Color c) {
        return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
    };
    float la = lum(a), lb = lum(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// The image drawn right behind `o`: the last earlier sibling that fills the parent (an
// element without a rectangle of its own does), else the parent's own image, else the
// same one level up. Nullptr when nothing under it has an image.
const Image* faceBehind(const Object& o) {
    for (const Object* at = &o; at->parent(); at = at->parent()) {
        const Object* parent = at->parent();
        for (std::size_t i = at->siblingIndex(); i-- > 0;) {
            const Object* sibling = parent->child(i);
            const Image* img = sibling->getComponent<Image>();
            if (img && !sibling->getComponent<UiRect>()) return img;
        }
        if (const Image* img = parent->getComponent<Image>()) return img;
    }
    return nullptr;
}

class LabelContrastTest : public testing::GameContentTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        registerGameClasses();
        startGameEngine("furrow-labels-");
    }
};

TEST_P(LabelContrastTest, EveryLabelReadsAgainstTheFaceItIsDrawnOn) {
    const SceneEntry* scene = engine_->scenes().lookup(GetParam());
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(engine_->scenes().loadNow(*scene)) << engine_->scenes().lastRefusal();
    bool sawSorry = false;  // the facade's failure popup, on every screen
    for (Text* label : engine_->findAll<Text>(true)) {
        if (label->text.empty() || label->color.a < 0.9f) continue;
        const Image* face = faceBehind(label->object());
        // A label over a see-through dimming is read against the world behind it.
        if (!face || face->color.a < 0.9f) continue;
        sawSorry = sawSorry || label->object().path() == "AdsManager/AdsCanvas/RewardFailedPopup/Card/Title";
        float least = label->fontSize >= 24 ? 3.f : 4.5f;
        EXPECT_GE(contrast(label->color, face->color), least)
            << label->object().path() << " \"" << label->text << "\" on " << face->object().path();
    }
    EXPECT_TRUE(sawSorry) << "the advert popups were not looked at";
}

INSTANTIATE_TEST_SUITE_P(EveryScene, LabelContrastTest,
                         ::testing::Values("Splash", "Profile", "MainMenu", "Selection", "TractorStore",
                                           "Gameplay"));

}  // namespace
}  // namespace furrow
