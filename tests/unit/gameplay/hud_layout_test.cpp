// The gameplay scene's coin bar, laid out on the screens the game meets: with the
// pause panel open its coin and count sit inside the gold frame and are drawn over
// it and over the dimming, inside the safe area.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "../support/temp_engine.h"
#include "app/classes/game_classes.h"
#include "gameplay/game_play_manager.h"
#include "platform/engine/engine.h"
#include "platform/scene/scenes.h"
#include "platform/ui/image.h"
#include "platform/ui/layout.h"
#include "platform/ui/text.h"

namespace furrow {
namespace {

// Edges are inclusive with 0.01 pixel of slack on each side, so a rect flush with the frame still
// counts as inside after float rounding.
bool inside(const PixelRect& inner, const PixelRect& outer) {
    return inner.x >= outer.x - 0.01f && inner.y >= outer.y - 0.01f &&
           inner.x + inner.width <= outer.x + outer.width + 0.01f &&
           inner.y + inner.height <= outer.y + outer.height + 0.01f;
}

// The contrast ratio of two colours, from 1 (the same) to 21 (black on white).
float contrast(Color a, Color b) {
    // Turns a stored sRGB channel (0 to 1) into linear light, with the straight segment near black
    // and the power curve above it; 0.5 becomes about 0.21.
    auto channel = [](float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); };
    auto lum = [&](Color c) {
        // The weights add up to 1, so white has luminance 1 and black 0. Alpha plays no part, so
        // the result means something only for opaque colours.
        return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
    };
    float la = lum(a), lb = lum(b);
    // Taking the larger over the smaller makes the argument order irrelevant, and the 0.05 keeps
    // black from dividing by zero: white on black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

// The comparisons are strict, so rects that only share an edge do not overlap: one ending at x =
// 100 and one starting there are apart.
bool overlaps(const PixelRect& a, const PixelRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class HudLayoutTest : public testing::GameContentTest {
protected:
    void SetUp() override {
        registerGameClasses();
        startGameEngine("furrow-hud-");
        const SceneEntry* gameplay = engine_->scenes().lookup("Gameplay");
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can rely on a
        // loaded scene and a live controller.
        ASSERT_NE(gameplay, nullptr);
        ASSERT_TRUE(engine_->scenes().loadNow(*gameplay)) << engine_->scenes().lastRefusal();
        engine_->run(4);  // past the loading screen
        ASSERT_NE(GamePlayManager::Ins(), nullptr);
        GamePlayManager::Ins()->pauseGameDialoug();
    }
    // An index into the layout's list doubles as draw order here: a node with a higher index is
    // drawn over one with a lower. Returns -1 when the object has no node.
    static int find(const std::vector<UiNode>& nodes, const std::string& path, Engine& engine) {
        Object* o = engine.find(path);
        for (std::size_t i = 0; i < nodes.size(); ++i)
            if (nodes[i].object == o) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(HudLayoutTest, ThePausedCoinBarShowsItsCoinAndCountOnEveryScreen) {
    struct Screen {
        const char* name;
        int width, height;
        float notch;  // pixels kept by the camera on the left
    } screens[] = {{"1280x720", 1280, 720, 0},
                   {"1920x1080", 1920, 1080, 0},
                   {"2400x1080 notched", 2400, 1080, 132},
                   {"1024x768", 1024, 768, 0}};
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        App& app = engine_->app();
        app.setScreen(s.width, s.height);
        // The notch shifts the left edge and narrows the width by the same amount, so the right
        // edge stays put: 2400 wide with 132 kept gives x = 132 and width 2268.
        app.setSafeArea({s.notch, 0, static_cast<float>(s.width) - s.notch, static_cast<float>(s.height)});
        PixelRect safe{s.notch, 0, static_cast<float>(s.width) - s.notch, static_cast<float>(s.height)};
        std::vector<UiNode> nodes = layoutInterface(*engine_);
        int frame = find(nodes, "Canvas/CoinsTopBar", *engine_);
        int pause = find(nodes, "Canvas/PausePanel", *engine_);
        ASSERT_GE(frame, 0);
        ASSERT_GE(pause, 0);
        // The bar is wherever the count the game updates lives.
        ASSERT_NE(GamePlayManager::Ins()->gameOverAllCoins.get(), nullptr);
        Object* count = &GamePlayManager::Ins()->gameOverAllCoins->object();
        Object* bar = count->parent();
        ASSERT_NE(bar, nullptr);
        Object* icon = nullptr;
        for (std::size_t i = 0; i < bar->childCount(); ++i)
            if (bar->child(i)->name() == "CoinIcon") icon = bar->child(i);
        ASSERT_NE(icon, nullptr);
        for (Object* shown : {icon, count}) {
            SCOPED_TRACE(shown->name());
            int n = -1;
            for (std::size_t i = 0; i < nodes.size(); ++i)
                if (nodes[i].object == shown) n = static_cast<int>(i);
            ASSERT_GE(n, 0) << "not laid out";
            const PixelRect& r = nodes[static_cast<std::size_t>(n)].rect;
            // An empty rect could pass the containment checks, so its size is checked on its own.
            EXPECT_GT(r.width, 0);
            EXPECT_GT(r.height, 0);
            EXPECT_GT(n, frame) << "drawn under the gold frame";
            EXPECT_GT(n, pause) << "drawn under the pause panel's dimming";
            EXPECT_TRUE(inside(r, nodes[static_cast<std::size_t>(frame)].rect)) << "outside the gold frame";
            EXPECT_TRUE(inside(r, safe)) << "outside the safe area";
            EXPECT_TRUE(inside(r, nodes[static_cast<std::size_t>(n)].clip)) << "clipped away";
            // Nothing drawn later paints over it, apart from what lies inside the bar itself.
            for (std::size_t later = static_cast<std::size_t>(n) + 1; later < nodes.size(); ++later) {
                const UiNode& o = nodes[later];
                bool inBar = false;
                // Climbs the parent indices until a negative one marks the top, so a node at
                // whatever depth under the bar is recognised.
                for (int p = o.parent; p >= 0; p = nodes[static_cast<std::size_t>(p)].parent) {
                    if (nodes[static_cast<std::size_t>(p)].object == bar) inBar = true;
                }
                const Image* img = o.object->getComponent<Image>();
                // Only an image that really paints can cover the coin or count; hidden, disabled
                // and fully transparent ones may overlap.
                if (!inBar && img && img->activeAndEnabled() && img->color.a > 0) {
                    EXPECT_FALSE(overlaps(o.rect, r)) << o.object->name() << " covers it";
                }
            }
        }
    }
}

TEST_F(HudLayoutTest, EveryLabelOnADrivingControlReadsAgainstItsButton) {
    // A label is a child drawn over an opaque button; large text wants a ratio of 3 at least.
    const std::string sets[] = {"Canvas/TractorControls/", "Canvas/ForkLifterControls/",
                                "Canvas/VehicleButtons/", "Canvas/Controls/"};
    bool sawHorn = false;
    for (Text* label : engine_->findAll<Text>(true)) {
        std::string path = label->object().path();
        if (std::none_of(std::begin(sets), std::end(sets),
                         [&](const std::string& s) { return path.rfind(s, 0) == 0; }))
            continue;
        Object* button = label->object().parent();
        Image* face = button ? button->getComponent<Image>() : nullptr;
        // Below 0.9 alpha the scene shows through the button and the ratio against its own colour
        // would say little; an empty label has nothing to read.
        if (!face || face->color.a < 0.9f || label->text.empty()) continue;
        sawHorn = sawHorn || path == "Canvas/TractorControls/Horn/Label";
        EXPECT_GE(contrast(label->color, face->color), 3.f) << path << " \"" << label->text << "\"";
    }
    // Guards against an empty pass: if the paths changed, the loop would skip its labels and no
    // contrast would be checked.
    EXPECT_TRUE(sawHorn) << "the driving controls were not looked at";
}

}  // namespace
}  // namespace furrow
