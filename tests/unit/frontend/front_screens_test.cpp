// The selection scene and the tractor store as the game ships them, with a stand-in
// advertising facade that pays out when the test says so.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "../ads/ads_stand_in.h"
#include "../support/case_name.h"
#include "../support/temp_engine.h"
#include "ads/ads_settings.h"
#include "app/classes/game_classes.h"
#include "frontend/level_selection.h"
#include "frontend/mode_selection_handler.h"
#include "frontend/selection_store_handler.h"
#include "frontend/setting_manager.h"
#include "gameplay/game_play_manager.h"
#include "platform/engine/engine.h"
#include "platform/host/app.h"
#include "platform/kits/tween.h"
#include "platform/scene/assets.h"
#include "platform/scene/scenes.h"
#include "platform/sdk/ads/ad_network.h"
#include "platform/store/store.h"
#include "platform/ui/button.h"
#include "platform/ui/layout.h"
#include "platform/ui/text.h"

namespace furrow {
namespace {

struct FakeFacade : testing::AdsStandIn {
    std::vector<int> interstitials2;
    std::vector<std::pair<std::string, int>> rewarded;
    // Holds the reward of the latest video alone: a second request replaces the first. It is empty
    // when nothing waits to be paid.
    std::function<void()> lastAction;
    // Swallowed without a record, so a request of this kind does not show up in interstitials2.
    void ShowInterstital_3_Ads(int) override {}
    void ShowInterstital_2_Ads(int bannerAvailable) override { interstitials2.push_back(bannerAvailable); }
    void ShowRewardedAds(std::function<void()> action, std::string rewardText, int bannerAvailable) override {
        rewarded.emplace_back(std::move(rewardText), bannerAvailable);
        lastAction = std::move(action);
    }
    // Plays the video to its end. It may be called once per request; with nothing waiting, the
    // check fails and leaves this function, while the calling test goes on.
    void payOut() {
        ASSERT_TRUE(lastAction);
        // The action is taken out and the slot cleared before the call, so a reward that asks for
        // another video can store a new action without losing it. The explicit clearing is needed
        // because a moved-from function need not be empty.
        auto action = std::move(lastAction);
        lastAction = nullptr;
        action();
    }
};

class FrontScreensTest : public testing::GameContentTest {
protected:
    void SetUp() override {
        registerGameClasses();
        startGameEngine("furrow-front-");
        // A fatal failure inside startGameEngine leaves that function only, so SetUp has to stop
        // by itself before it uses engine_.
        if (HasFatalFailure()) return;
        facade_ = &testing::installAdsStandIn<FakeFacade>(*engine_);
    }
    // Loads the scene at once and runs one frame, so that tests see it after its first update.
    // Saved values a scene should start from have to be stored before this call.
    void open(const char* scene) {
        const SceneEntry* entry = engine_->scenes().lookup(scene);
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(engine_->scenes().loadNow(*entry)) << engine_->scenes().lastRefusal();
        engine_->runFrames(1);
    }
    // For objects that must exist, as it hands out a reference. Code that allows for a missing
    // object asks engine_->find and checks the pointer.
    Object& find(const std::string& path) {
        Object* o = engine_->find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    template <class T>
    T& component(const std::string& path) {
        T* t = find(path).getComponent<T>();
        EXPECT_NE(t, nullptr) << path;
        return *t;
    }
    // Asks about the whole chain of parents, so an object whose own switch is on still counts as
    // inactive under a hidden panel.
    bool active(const std::string& path) { return find(path).activeInHierarchy(); }
    Store& store() { return engine_->store(); }
    // Opens a mode's level panel the way a player does.
    LevelSelection& openMode(int mode) {
        component<ModeSelection_Handler>("ModeSelection").SelectMode(mode);
        // The panel does not have to be up straight after the pick; it is expected once 4.8 s have
        // run. This works for an unlocked mode, as a locked one opens no level panel.
        engine_->run(4.8);
        std::string panel = "Canvas/Mode" + std::to_string(mode) + "Levels";
        EXPECT_TRUE(active(panel));
        return component<LevelSelection>(panel);
    }
    // Levels count from 1 in the scene, while the store counts the levels opened beyond the first:
    // a stored 1 means that "Level 2" is open.
    std::string level(int mode, int n) {
        return "Canvas/Mode" + std::to_string(mode) + "Levels/Grid/Content/Level " + std::to_string(n);
    }

    FakeFacade* facade_ = nullptr;
};

TEST_F(FrontScreensTest, AVideoUnlocksTheNextLevelUntilTheLastAndNoFurther) {
    open("Selection");
    LevelSelection& panel = openMode(1);
    int levels = static_cast<int>(panel.Levels.size());
    // With a single level there would be nothing to unlock and the checks below would have no
    // subject.
    ASSERT_GE(levels, 2);

    panel.WatchVideoToUnlockLevel();
    ASSERT_EQ(facade_->rewarded.size(), 1u);
    // The second value is the bannerAvailable argument passed along with the reward text.
    EXPECT_EQ(facade_->rewarded[0], (std::pair<std::string, int>{"YOU HAVE UNLOCKED A NEW LEVEL", 1}));
    // Nothing changes until the video pays out.
    EXPECT_EQ(store().getInt("TotalLevelsUnlockedMode1", 0), 0);
    facade_->payOut();
    EXPECT_EQ(store().getInt("TotalLevelsUnlockedMode1", 0), 1);
    // The panel has to refresh itself on the payout, without being opened again: the lock goes,
    // the highlight moves from level 1 to level 2 and level 3, if there is one, is marked as next.
    EXPECT_TRUE(component<Button>(level(1, 2)).interactable);
    EXPECT_FALSE(active(level(1, 2) + "/Lock"));
    EXPECT_TRUE(active(level(1, 2) + "/Highlight"));
    EXPECT_FALSE(active(level(1, 1) + "/Highlight"));
    if (levels > 2) {
        EXPECT_TRUE(active(level(1, 3) + "/NextMark"));
    }
    // Unlocking a level is not choosing it, so no selection may be saved.
    EXPECT_FALSE(store().hasKey("SelectedLevel"));

    // Up to the last level; then the offer is gone and a late payout grants nothing.
    for (int unlocked = 1; unlocked < levels - 1; ++unlocked) {
        // With five levels the stored count is 1 before this loop, which runs three times and ends
        // at 4, that is levels - 1.
        panel.WatchVideoToUnlockLevel();
        facade_->payOut();
    }
    EXPECT_EQ(store().getInt("TotalLevelsUnlockedMode1", 0), levels - 1);
    EXPECT_FALSE(active("Canvas/Mode1Levels/UnlockByVideo"));
    std::size_t asked = facade_->rewarded.size();
    // Checks the method as well as the hidden button: a direct call with all levels open must not
    // ask for a video.
    panel.WatchVideoToUnlockLevel();
    EXPECT_EQ(facade_->rewarded.size(), asked);
    EXPECT_EQ(store().getInt("TotalLevelsUnlockedMode1", 0), levels - 1);
}

TEST_F(FrontScreensTest, EachModePanelKeepsToItsOwnKey) {
    // Stored before the scene opens, so that the panel of mode 3 starts with one extra level, and
    // the payout makes it 2.
    store().setInt("TotalLevelsUnlockedMode3", 1);
    open("Selection");
    LevelSelection& three = openMode(3);
    EXPECT_EQ(three.totalLevelsUnlocked, 1);
    three.WatchVideoToUnlockLevel();
    facade_->payOut();
    EXPECT_EQ(store().getInt("TotalLevelsUnlockedMode3", 0), 2);
    // Asks whether the key exists at all, so even a 0 written under another mode's key would be
    // caught.
    EXPECT_FALSE(store().hasKey("TotalLevelsUnlockedMode1"));
    EXPECT_FALSE(store().hasKey("TotalLevelsUnlockedMode2"));
}

TEST_F(FrontScreensTest, PickingAnOpenModeAsksForAnInterstitialAndALockedOneDoesNot) {
    open("Selection");
    auto& modes = component<ModeSelection_Handler>("ModeSelection");
    // A new profile has mode 4 locked, so this pick has to leave the list empty. The single entry
    // below then belongs to mode 2.
    modes.SelectMode(4);
    EXPECT_TRUE(facade_->interstitials2.empty());
    modes.SelectMode(2);
    EXPECT_EQ(facade_->interstitials2, std::vector<int>{1});
}

// Mode 4 is locked on a new profile; its watch-video button offers a rewarded video and
// only the payout opens the mode, the one on show when the video was asked for.
TEST_F(FrontScreensTest, TheWatchVideoButtonUnlocksTheLockedModeWhenItsVideoPaysOut) {
    open("Selection");
    auto& modes = component<ModeSelection_Handler>("ModeSelection");
    const std::string lock = "Canvas/ModeSelectionPanel/Cards/Mode4Button/Lock";
    modes.SelectMode(4);
    ASSERT_TRUE(active("Canvas/ModeSelectionPanel/UnlockModeByVideo"));
    EXPECT_TRUE(active(lock));
    // The value 1 stands for unlocked; a missing key or another value both count as locked.
    EXPECT_NE(store().getInt("UnlockedModeType_4", 0), 1);

    modes.WatchVideoToUnlockMode();
    ASSERT_EQ(facade_->rewarded.size(), 1u);
    EXPECT_EQ(facade_->rewarded[0], (std::pair<std::string, int>{"YOU HAVE UNLOCKED A NEW MODE", 1}));
    // Not watched to its end: still locked.
    EXPECT_NE(store().getInt("UnlockedModeType_4", 0), 1);
    EXPECT_TRUE(active(lock));

    // The player moves on to mode 3 before the reward arrives. A reward that looked at the mode on
    // show by then would open the wrong one and leave mode 4 locked.
    modes.SelectMode(3);
    facade_->payOut();
    EXPECT_EQ(store().getInt("UnlockedModeType_4", 0), 1);
    EXPECT_FALSE(active(lock));

    // Now open, mode 4 is picked like the others; its button offers no video any more.
    modes.SelectMode(4);
    EXPECT_TRUE(active("Canvas/ModeSelectionPanel/SelectModeHint"));
    EXPECT_FALSE(active("Canvas/ModeSelectionPanel/UnlockModeByVideo"));
    // One request comes from the pick of mode 3 and one from the second pick of mode 4. The first
    // pick of mode 4, while it was locked, added none.
    EXPECT_EQ(facade_->interstitials2, (std::vector<int>{1, 1}));
    // Mode 4 is open now, so the call has to be ignored and the count of videos stays at 1.
    modes.WatchVideoToUnlockMode();
    EXPECT_EQ(facade_->rewarded.size(), 1u);
}

TEST_F(FrontScreensTest, FreeCoinsArePaidOnlyWhenTheVideoPaysOut) {
    // A balance other than zero shows that the reward is added and not simply written: 40 + 200 =
    // 240.
    store().setInt("TotalCoinsEarned", 40);
    open("Selection");
    auto& modes = component<ModeSelection_Handler>("ModeSelection");
    modes.HandleFreeCoinsPanel(true);
    EXPECT_TRUE(active("Canvas/FreeCoinsPanel"));
    modes.ShowCoinsRewardVideo();
    ASSERT_EQ(facade_->rewarded.size(), 1u);
    EXPECT_EQ(facade_->rewarded[0], (std::pair<std::string, int>{"You Got 200 Coins", 1}));
    EXPECT_EQ(store().getInt("TotalCoinsEarned", 0), 40);
    facade_->payOut();
    EXPECT_EQ(store().getInt("TotalCoinsEarned", 0), 240);
    // The coin bar has to follow the store without the scene being loaded again.
    EXPECT_EQ(component<Text>("Canvas/CoinBar/CoinsText").text, "240");
    EXPECT_FALSE(active("Canvas/FreeCoinsPanel"));
}

TEST_F(FrontScreensTest, TheNextTractorVideoStepsOnAndIsWithheldAtTheLastTractor) {
    open("TractorStore");
    auto& shop = component<SelectionStoreHandler>("Store");
    int last = static_cast<int>(shop.AllTractors.size()) - 1;
    ASSERT_GE(last, 2);
    // False steps backwards and wraps round at the first tractor. With four tractors the two calls
    // go from 0 to 3 and then to 2, the one before the last.
    shop.leftRightState(false);
    shop.leftRightState(false);
    ASSERT_EQ(shop.currentSelected, last - 1);

    shop.WatchVideoToUnlockNextPlayer();
    ASSERT_EQ(facade_->rewarded.size(), 1u);
    // This offer passes 0 for the banner, where the level, mode and coin videos pass 1.
    EXPECT_EQ(facade_->rewarded[0],
              (std::pair<std::string, int>{"You have successfully unlocked a new Tractor", 0}));
    facade_->payOut();
    EXPECT_EQ(store().getInt("UnlockedPlayer" + std::to_string(last), 0), 1);
    // The payout both unlocks the next tractor and steps on to it, so the side panel now offers to
    // select it.
    EXPECT_EQ(shop.currentSelected, last);
    EXPECT_TRUE(active("Canvas/StorePanel/Side/SelectButton"));

    // On the last tractor there is no offer to press, and asking anyway shows no video.
    EXPECT_FALSE(active("Canvas/StorePanel/Side/UnlockNextByVideo"));
    // Called directly, past the hidden button, to show that the method itself declines on the last
    // tractor.
    shop.WatchVideoToUnlockNextPlayer();
    EXPECT_EQ(facade_->rewarded.size(), 1u);

    // A video started on the tractor before the last that pays out after stepping on to
    // the last grants no key past the end and leaves the store where it is.
    shop.leftRightState(false);
    shop.WatchVideoToUnlockNextPlayer();
    shop.leftRightState(true);
    // The request was made on last - 1, but the last tractor is on show when the reward arrives.
    // With four tractors, a reward worked out as "the one on show plus one" would write
    // UnlockedPlayer4, a key for no tractor.
    facade_->payOut();
    EXPECT_FALSE(store().hasKey("UnlockedPlayer" + std::to_string(last + 1)));
    EXPECT_EQ(shop.currentSelected, last);
}

// One saved state and the index the store has to open on. The text in what also becomes the name
// of the test.
struct StoreOpening {
    const char* what;
    std::optional<int> selected;  // "currentSelectedPlayer", when saved
    std::vector<int> owned;       // "UnlockedPlayer" keys set to 1
    int opensOn;
};

class StoreOpensOn : public FrontScreensTest, public ::testing::WithParamInterface<StoreOpening> {};

TEST_P(StoreOpensOn, TheTractorLastSelectedWhileItIsOwned) {
    const StoreOpening& c = GetParam();
    // Ten keys are set to 0, so a case owns just what it lists. The starter's key is 0 too, and
    // still the store has to offer it for selection in the cases that open on index 0.
    for (int i = 0; i < 10; ++i) store().setInt("UnlockedPlayer" + std::to_string(i), 0);
    for (int i : c.owned) store().setInt("UnlockedPlayer" + std::to_string(i), 1);
    // A case without a selection leaves the key absent. The last check reads it with -99, a value
    // no case saves, so an absent key is told apart from a saved 0 or -1.
    if (c.selected) store().setInt("currentSelectedPlayer", *c.selected);
    open("TractorStore");
    auto& shop = component<SelectionStoreHandler>("Store");
    EXPECT_EQ(shop.currentSelected, c.opensOn);
    // Guards the index used on the next line.
    ASSERT_LT(static_cast<std::size_t>(c.opensOn), shop.AllTractors.size());
    EXPECT_TRUE(shop.AllTractors[static_cast<std::size_t>(c.opensOn)]->model->activeInHierarchy());
    EXPECT_TRUE(active("Canvas/StorePanel/Side/SelectButton"));
    EXPECT_FALSE(active("Canvas/StorePanel/Side/BuyButton"));
    // Opening the store writes no selection of its own.
    EXPECT_EQ(store().getInt("currentSelectedPlayer", -99), c.selected.value_or(-99));
}

// A saved index is honoured while that tractor is owned. An unowned one, one past the end and a
// negative one fall back to the starter: 2 with just tractor 1 owned opens on 0, and so does -1.
const StoreOpening kStoreOpenings[] = {
    {"nothing saved", std::nullopt, {}, 0},
    {"a bought tractor selected", 1, {1}, 1},
    {"the last tractor selected", 3, {1, 2, 3}, 3},
    {"the starter selected after another", 0, {2}, 0},
    {"a selected tractor no longer owned", 2, {1}, 0},
    {"an index past the end", 9, {1, 2, 3}, 0},
    {"a negative index", -1, {1}, 0},
};
// The case texts contain spaces, which gtest does not accept in test names, so caseName turns them
// into valid ones.
INSTANTIATE_TEST_SUITE_P(FrontScreens, StoreOpensOn, ::testing::ValuesIn(kStoreOpenings),
                         [](const auto& test) { return testing::caseName(test.param.what); });

TEST_F(FrontScreensTest, TheTwoTractorVideoOffersSayWhichTractorEachUnlocks) {
    open("TractorStore");
    // One step on from the starter stands a tractor that is not owned and is not the last, which
    // is what puts both offers on show together.
    component<SelectionStoreHandler>("Store").leftRightState(true);
    ASSERT_TRUE(active("Canvas/StorePanel/Side/UnlockByVideo"));
    ASSERT_TRUE(active("Canvas/StorePanel/Side/UnlockNextByVideo"));
    const std::string thisOne = component<Text>("Canvas/StorePanel/Side/UnlockByVideo/Label").text;
    const std::string nextOne = component<Text>("Canvas/StorePanel/Side/UnlockNextByVideo/Label").text;
    // Each label must name its own tractor and leave out the word of the other, so a shared text
    // for both buttons would fail.
    EXPECT_NE(thisOne.find("THIS TRACTOR"), std::string::npos) << thisOne;
    EXPECT_EQ(thisOne.find("NEXT"), std::string::npos) << thisOne;
    EXPECT_NE(nextOne.find("NEXT TRACTOR"), std::string::npos) << nextOne;
    EXPECT_EQ(nextOne.find("THIS"), std::string::npos) << nextOne;
}

TEST_F(FrontScreensTest, TheStoreTitleLiesClearOfTheSidePanel) {
    open("TractorStore");
    // Covers 16:9, 20:9 in two sizes and 4:3, as the space between title and panel changes with
    // the shape of the screen.
    const std::pair<int, int> screens[] = {{1280, 720}, {1600, 720}, {2400, 1080}, {1024, 768}};
    for (auto [w, h] : screens) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        // Screen and safe area have to be set before the layout is computed; here the safe area is
        // the full screen.
        engine_->app().setScreen(w, h);
        engine_->app().setSafeArea({0, 0, static_cast<float>(w), static_cast<float>(h)});
        const UiNode *title = nullptr, *side = nullptr;
        std::vector<UiNode> nodes = layoutInterface(*engine_);
        // The two pointers lead into nodes, so they are good only as long as this pass's vector
        // lives.
        for (const UiNode& n : nodes) {
            if (n.object == engine_->find("Canvas/StorePanel/Title")) title = &n;
            if (n.object == engine_->find("Canvas/StorePanel/Side")) side = &n;
        }
        ASSERT_TRUE(title && side);
        EXPECT_LE(title->rect.x + title->rect.width, side->rect.x)
            << "the title runs under the details panel";
        EXPECT_GE(title->rect.x, 0);
    }
}

TEST_F(FrontScreensTest, TheCurrentTractorVideoUnlocksTheTractorOnShow) {
    open("TractorStore");
    auto& shop = component<SelectionStoreHandler>("Store");
    // Moves from the owned starter to tractor 1, which a new profile has to buy.
    shop.leftRightState(true);
    EXPECT_TRUE(active("Canvas/StorePanel/Side/BuyButton"));
    shop.WatchVideoToUnlockCurrentPlayer();
    // Asking for the video is not enough; the key stays at 0 until the payout.
    EXPECT_EQ(store().getInt("UnlockedPlayer1", 0), 0);
    facade_->payOut();
    EXPECT_EQ(store().getInt("UnlockedPlayer1", 0), 1);
    // The panel swaps its buttons and drops the lock at once, with the same tractor still on show.
    EXPECT_TRUE(active("Canvas/StorePanel/Side/SelectButton"));
    EXPECT_FALSE(active("Canvas/StorePanel/Side/BuyButton"));
    EXPECT_FALSE(active("Canvas/StorePanel/LockMark"));
}

TEST_F(FrontScreensTest, TheTractorOnShowTurnsAndTheOneLeftIsPutBack) {
    open("TractorStore");
    auto& shop = component<SelectionStoreHandler>("Store");
    // Finds the tween with id "1" that turns the model of tractor i, or null when there is none.
    // Several tweens may carry the same id, so the model decides.
    auto turning = [&](int i) {
        std::vector<Tween*> t = Tweens::withId(*engine_, "1");
        Object* model = shop.AllTractors[static_cast<std::size_t>(i)]->model.get();
        for (Tween* tw : t)
            if (&tw->object() == model) return tw;
        // The cast gives both returns of the lambda the same type; a bare nullptr would not
        // compile beside the Tween pointer.
        return static_cast<Tween*>(nullptr);
    };
    Tween* first = turning(0);
    ASSERT_NE(first, nullptr);
    engine_->run(1);
    EXPECT_TRUE(first->isPlaying());
    // The rotation is copied, so the value after the next second can be compared with it. The turn
    // is about the upright axis, hence y.
    Quat turned = first->object().localRotation();
    engine_->run(1);
    EXPECT_NE(first->object().localRotation().y, turned.y);

    shop.leftRightState(true);
    // The pointer to the first tween is used again after the step, so the tween has to be stopped
    // and rewound to its starting value, not destroyed.
    EXPECT_FALSE(first->isPlaying());
    EXPECT_EQ(first->currentValue().y, first->from.y);
    Tween* second = turning(1);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->isPlaying());
    EXPECT_TRUE(second->object().activeInHierarchy());
    EXPECT_FALSE(first->object().activeInHierarchy());
}

TEST_F(FrontScreensTest, SelectingATractorAsksForAnInterstitialWithBanner6) {
    open("TractorStore");
    component<SelectionStoreHandler>("Store").selectedPlayer();
    // The 6 is the banner argument of this request; picking a mode passes 1.
    EXPECT_EQ(facade_->interstitials2, std::vector<int>{6});
    // The default of -1 tells a saved index 0 from a key that was not written.
    EXPECT_EQ(store().getInt("currentSelectedPlayer", -1), 0);
}

TEST_F(FrontScreensTest, TheSavedQualityIsTakenAtStartWhenThereIsOne) {
    // No quality has been saved yet, so applying it must leave the level as it was.
    int untouched = engine_->app().qualityLevel();
    applySavedQuality(*engine_);
    EXPECT_EQ(engine_->app().qualityLevel(), untouched);
    struct Case {
        int stored, level;
    };
    // Saved values are held within 0 to 3: 9 is taken as 3 and -2 as 0.
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{3, 3}, Case{9, 3}, Case{-2, 0}}) {
        store().setInt("Graphic_Quality", c.stored);
        applySavedQuality(*engine_);
        EXPECT_EQ(engine_->app().qualityLevel(), c.level) << c.stored;
    }
}

// A finger (or the mouse) on the middle of each control of the road reaches that
// control, on a 1280x720 window and on a notched 2400x1080 phone: no mark, frame or
// panel over it takes the touch.
TEST_F(FrontScreensTest, EveryControlOfTheRoadTakesATouchOnItsMiddle) {
    struct Screen {
        const char* name;
        int width, height;
        // Width in pixels of the strip at the left edge that the safe area leaves out.
        float notch;
    } screens[] = {{"1280x720", 1280, 720, 0}, {"2400x1080 notched", 2400, 1080, 132}};
    // Lays the current scene out once per screen and touches the middle of every path given. The
    // objects must be visible at that moment, so it is called again after each change of view. A
    // fatal check in here ends this call, not the whole test.
    auto reach = [&](const std::vector<std::string>& paths) {
        for (const Screen& s : screens) {
            SCOPED_TRACE(s.name);
            engine_->app().setScreen(s.width, s.height);
            engine_->app().setSafeArea(
                {s.notch, 0, static_cast<float>(s.width) - s.notch, static_cast<float>(s.height)});
            std::vector<UiNode> nodes = layoutInterface(*engine_);
            for (const std::string& path : paths) {
                Object* o = engine_->find(path);
                ASSERT_NE(o, nullptr) << path;
                const UiNode* node = nullptr;
                for (const UiNode& n : nodes)
                    if (n.object == o) node = &n;
                ASSERT_NE(node, nullptr) << path << " is not laid out";
                // Half a pixel of rounding is allowed: with a notch of 132 the control may start
                // at 131.5.
                EXPECT_GE(node->rect.x, s.notch - 0.5f) << path << " sits under the notch";
                Vec2 middle{node->rect.x + node->rect.width / 2, node->rect.y + node->rect.height / 2};
                UiHit hit = hitTest(nodes, middle);
                // The hit test answers with the control that would get the touch, so anything
                // lying over the button that takes touches itself makes the two differ.
                EXPECT_EQ(hit.control, controlOf(*o)) << path;
            }
        }
    };
    // Opens the second level of mode 2 before the scene loads, so that both level buttons below
    // can take a touch.
    store().setInt("TotalLevelsUnlockedMode2", 1);
    open("Selection");
    std::vector<std::string> modes;
    // The locked mode 4 is included, because picking it is how a player gets to its video offer.
    for (int n = 1; n <= 4; ++n)
        modes.push_back("Canvas/ModeSelectionPanel/Cards/Mode" + std::to_string(n) + "Button");
    modes.push_back("Canvas/ModeSelectionPanel/BackButton");
    modes.push_back("Canvas/CoinBar/FreeCoinsButton");
    reach(modes);
    openMode(2);
    reach({level(2, 1), level(2, 2), "Canvas/Mode2Levels/BackButton", "Canvas/Mode2Levels/UnlockByVideo"});

    open("TractorStore");
    auto& shop = component<SelectionStoreHandler>("Store");
    // The starter is owned, so the side panel shows the select button here. The buy and unlock
    // buttons appear after the step to tractor 1 and are tested in a call of their own.
    reach({"Canvas/StorePanel/LeftArrow", "Canvas/StorePanel/RightArrow", "Canvas/StorePanel/BackButton",
           "Canvas/StorePanel/Side/SelectButton", "Canvas/StorePanel/Side/UnlockNextByVideo"});
    shop.leftRightState(true);
    reach({"Canvas/StorePanel/Side/BuyButton", "Canvas/StorePanel/Side/UnlockByVideo"});
}

// "NOT ENOUGH COINS" takes no touch meant for the arrows beside it; turning to another
// tractor takes the notice away, and it does not come back when its 3 s are up.
TEST_F(FrontScreensTest, TheStoreArrowsTakeATouchWhileNotEnoughCoinsShows) {
    // With no coins, buying tractor 1 has to fail and raise the notice.
    store().setInt("TotalCoinsEarned", 0);
    open("TractorStore");
    auto& shop = component<SelectionStoreHandler>("Store");
    shop.leftRightState(true);
    ASSERT_TRUE(active("Canvas/StorePanel/Side/BuyButton"));
    shop.buyProduct();
    ASSERT_TRUE(active("Canvas/NotEnoughCoins"));
    // Laid out while the notice is up, so the hit test takes it into account.
    std::vector<UiNode> nodes = layoutInterface(*engine_);
    for (const char* path : {"Canvas/StorePanel/LeftArrow", "Canvas/StorePanel/RightArrow"}) {
        SCOPED_TRACE(path);
        Object& arrow = find(path);
        const UiNode* node = nullptr;
        for (const UiNode& n : nodes)
            if (n.object == &arrow) node = &n;
        ASSERT_NE(node, nullptr);
        UiHit hit =
            hitTest(nodes, {node->rect.x + node->rect.width / 2, node->rect.y + node->rect.height / 2});
        EXPECT_EQ(hit.control, controlOf(arrow));
    }
    int before = shop.currentSelected;
    shop.leftRightState(true);
    EXPECT_NE(shop.currentSelected, before);
    EXPECT_FALSE(active("Canvas/NotEnoughCoins"));
    // Runs past the notice's 3 s, so a timer left over from it would have fired by now.
    engine_->run(3.5);
    EXPECT_FALSE(active("Canvas/NotEnoughCoins"));
}

// The banners that may show on a screen leave its titles, buttons and objective clear, on
// a 1280x720 window and on a notched 2400x1080 phone: the simple banners (top and bottom)
// from the main menu on, and around the pause and level-end panels the medium rectangle too.
TEST_F(FrontScreensTest, NoTitleButtonOrObjectiveLiesUnderABannerThatMayShowThere) {
    struct Screen {
        const char* name;
        int width, height;
        float notch;
    } screens[] = {{"1280x720", 1280, 720, 0}, {"2400x1080 notched", 2400, 1080, 132}};
    // Positions come from the settings asset the game loads, so moving a banner there is tested
    // here without a change to this code.
    const AdsSettings* settings = engine_->assets().load<AdsSettings>("AdsSettings");
    ASSERT_NE(settings, nullptr);
    // An unknown name is reported and then replaced by Top, so the test goes on and does not read
    // an empty optional.
    auto position = [](const std::string& name) {
        std::optional<AdPosition> p = adPositionNamed(name);
        EXPECT_TRUE(p.has_value()) << name;
        return p.value_or(AdPosition::Top);
    };
    AdNetwork& network = adNetwork(*engine_);
    // These banners are made for their size and rectangle. The owning pointers have to outlive the
    // two lists below, which hold plain pointers to them.
    auto simple1 = network.createBanner("layout", AdSize::Banner(), position(settings->bannerAdPosition_1));
    auto simple2 = network.createBanner("layout", AdSize::Banner(), position(settings->bannerAdPosition_2));
    auto rectangle =
        network.createBanner("layout", AdSize::MediumRectangle(), position(settings->rectBannerAdPosition));
    const std::vector<BannerView*> simple{simple1.get(), simple2.get()};
    const std::vector<BannerView*> withRectangle{simple1.get(), simple2.get(), rectangle.get()};
    // Picks what must stay clear: anything that answers as a control, and the texts and cards
    // listed by name. Backgrounds and full-screen panels are left out, since they may well reach
    // under a banner.
    auto checked = [](const Object& o) {
        static const std::set<std::string> names{"Title",   "Card",      "InstructionText",
                                                 "ObjText", "TimerText", "Message"};
        return controlOf(o) != nullptr || names.count(o.name()) > 0;
    };
    // Two rectangles overlap when they do so on both axes by more than half a pixel, so touching
    // edges pass. If a ends at x 100, a banner starting at 99.6 is clear of it and one at 99.4 is
    // not.
    auto overlaps = [](const PixelRect& a, const AdRect& b) {
        return a.x < b.x + b.width - 0.5f && b.x < a.x + a.width - 0.5f && a.y < b.y + b.height - 0.5f &&
               b.y < a.y + a.height - 0.5f;
    };
    // Every checked element under each of `roots` on this screen, against every banner given.
    // The save-problem notice may come up over any screen, so it is checked on each.
    auto clear = [&](const std::string& screen, std::vector<std::string> roots,
                     const std::vector<BannerView*>& banners) {
        SCOPED_TRACE(screen);
        Object* notice = engine_->find("SaveWarning/Panel");
        ASSERT_NE(notice, nullptr);
        // The notice is switched on for the layout and off again at the end, so it does not stay
        // up over the next screen.
        notice->setActive(true);
        // The list was passed by value, so adding the notice does not change the caller's.
        roots.push_back("SaveWarning/Panel");
        for (const Screen& s : screens) {
            SCOPED_TRACE(s.name);
            engine_->app().setScreen(s.width, s.height);
            engine_->app().setSafeArea(
                {s.notch, 0, static_cast<float>(s.width) - s.notch, static_cast<float>(s.height)});
            std::vector<UiNode> nodes = layoutInterface(*engine_);
            const UiNode* noticeNode = nullptr;
            for (const UiNode& n : nodes)
                if (n.object == notice) noticeNode = &n;
            ASSERT_NE(noticeNode, nullptr) << "the save-problem notice is not laid out";
            // overlaps takes one rectangle of each type, so the notice's is copied into the
            // banner's type.
            const AdRect noticeArea{noticeNode->rect.x, noticeNode->rect.y, noticeNode->rect.width,
                                    noticeNode->rect.height};
            int seen = 0;
            for (const std::string& root : roots) {
                Object* top = engine_->find(root);
                ASSERT_NE(top, nullptr) << root;
                for (const UiNode& n : nodes) {
                    // Takes the root itself and everything below it, then keeps the elements that
                    // matter.
                    if ((n.object != top && !n.object->isChildOf(top)) || !checked(*n.object)) continue;
                    // An empty rectangle shows nothing and cannot be covered.
                    if (n.rect.width <= 0 || n.rect.height <= 0) continue;
                    ++seen;
                    for (BannerView* b : banners)
                        EXPECT_FALSE(overlaps(n.rect, b->rect()))
                            << n.object->path() << " lies under the " << b->size().width << "x"
                            << b->size().height << " banner";
                    // Nor does the notice run over a button of the screen (BACK, the coin bar's +).
                    if (controlOf(*n.object) && n.object != notice && !n.object->isChildOf(notice)) {
                        // This check is limited to controls; a title under the notice is let
                        // through.
                        EXPECT_FALSE(overlaps(n.rect, noticeArea))
                            << n.object->path() << " lies under the save-problem notice";
                    }
                }
            }
            // Without this count, a root that is hidden would pass with nothing compared.
            EXPECT_GT(seen, 0) << "nothing of the screen was laid out";
        }
        notice->setActive(false);
    };

    open("MainMenu");
    clear("main menu", {"Canvas"}, simple);
    store().setInt("TotalLevelsUnlockedMode2", 1);
    open("Selection");
    clear("mode selection", {"Canvas/ModeSelectionPanel", "Canvas/CoinBar"}, simple);
    // Stops at mode 3, because mode 4 is locked on this profile and would open no level panel.
    for (int mode = 1; mode <= 3; ++mode) {
        openMode(mode);
        clear("levels of mode " + std::to_string(mode), {"Canvas/Mode" + std::to_string(mode) + "Levels"},
              simple);
        // Puts the view back by hand, level panel off and mode cards on, so the next openMode
        // starts from the cards.
        find("Canvas/Mode" + std::to_string(mode) + "Levels").setActive(false);
        find("Canvas/ModeSelectionPanel").setActive(true);
    }
    open("TractorStore");
    clear("tractor store", {"Canvas/StorePanel"}, simple);

    // The choice of mode and level is stored before the scene opens, as no selection screen makes
    // it here.
    store().setInt("CurrentMode", 1);
    store().setInt("SelectedLevel", 0);
    open("Gameplay");
    engine_->run(4);
    GamePlayManager* gm = GamePlayManager::Ins();
    ASSERT_NE(gm, nullptr);
    // The driving controls have to be on show, or they would be missing from the layout compared
    // below.
    gm->ShowControls();
    // In play the notice leaves the clock and the buttons beside it to be read and pressed.
    find("Canvas/TimeBar").setActive(true);
    // The notice is switched on by hand, as this part does not go through clear: it compares the
    // notice with the clock and controls, not with banners.
    find("SaveWarning/Panel").setActive(true);
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        engine_->app().setScreen(s.width, s.height);
        engine_->app().setSafeArea(
            {s.notch, 0, static_cast<float>(s.width) - s.notch, static_cast<float>(s.height)});
        std::vector<UiNode> nodes = layoutInterface(*engine_);
        const UiNode* notice = nullptr;
        for (const UiNode& n : nodes)
            if (n.object == engine_->find("SaveWarning/Panel")) notice = &n;
        ASSERT_NE(notice, nullptr);
        const AdRect area{notice->rect.x, notice->rect.y, notice->rect.width, notice->rect.height};
        int seen = 0;
        for (const UiNode& n : nodes) {
            // Counts a descendant of the controls panel only if it takes touches itself; the clock
            // is let in separately by the next line.
            bool control = n.object->isChildOf(engine_->find("Canvas/Controls")) && controlOf(*n.object);
            if (!control && n.object != engine_->find("Canvas/TimeBar")) continue;
            ++seen;
            EXPECT_FALSE(overlaps(n.rect, area)) << n.object->path() << " lies under the save-problem notice";
        }
        // The clock alone accounts for one, so more than one means that at least one driving
        // control was compared too.
        EXPECT_GT(seen, 1);
    }
    find("SaveWarning/Panel").setActive(false);
    gm->pauseGameDialoug();
    // From here on the medium rectangle counts as well, as it may show around the pause and
    // level-end panels.
    clear("pause panel", {"Canvas/PausePanel", "Canvas/TopBar", "Canvas/TimeBar", "Canvas/CoinsTopBar"},
          withRectangle);
    // Nor is "PAUSED" written over the clock of a timed level.
    find("Canvas/TimeBar").setActive(true);
    for (const Screen& s : screens) {
        SCOPED_TRACE(s.name);
        engine_->app().setScreen(s.width, s.height);
        engine_->app().setSafeArea(
            {s.notch, 0, static_cast<float>(s.width) - s.notch, static_cast<float>(s.height)});
        std::vector<UiNode> nodes = layoutInterface(*engine_);
        const UiNode *paused = nullptr, *clock = nullptr;
        for (const UiNode& n : nodes) {
            if (n.object == engine_->find("Canvas/PausePanel/Title")) paused = &n;
            if (n.object == engine_->find("Canvas/TimeBar")) clock = &n;
        }
        ASSERT_NE(paused, nullptr);
        ASSERT_NE(clock, nullptr);
        EXPECT_FALSE(overlaps(paused->rect,
                              AdRect{clock->rect.x, clock->rect.y, clock->rect.width, clock->rect.height}));
    }
    gm->resumeGameplay();
    gm->levelFail_CompleteStatusEvent(1);
    // The completion panel does not come up at once. The loop stops when it does and gives up
    // after 600 frames, and the check below then reports it.
    for (int i = 0; i < 60 * 10 && !gm->completeScreen->activeInHierarchy(); ++i) engine_->runFrames(1);
    ASSERT_TRUE(gm->completeScreen->activeInHierarchy());
    clear("completion panel", {"Canvas/LevelCompletePanel", "Canvas/TopBar"}, withRectangle);
    // The rate-us card comes over the completion dialog, with the same banners around it.
    find("Canvas/RateUsPanel").setActive(true);
    clear("rate-us card", {"Canvas/RateUsPanel"}, withRectangle);
    find("Canvas/RateUsPanel").setActive(false);
    // The failure panel is put up directly instead of failing a level, which is enough for a test
    // of its layout; the completion panel goes first so that the two do not overlap.
    gm->completeScreen->setActive(false);
    gm->failedScreen->setActive(true);
    clear("failure panel", {"Canvas/LevelFailedPanel", "Canvas/TopBar"}, withRectangle);
}

}  // namespace
}  // namespace furrow
