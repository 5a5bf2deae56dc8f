// The loading bay, the market spot and the seed shop on the virtual clock: when the
// goods go on, when the parking zones arm again, and what the shop's counter takes.
#include <gtest/gtest.h>

#include "level_rig.h"
#include "platform/physics/colliders.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "world/load_goods_trigger.h"
#include "world/loading_spinner.h"
#include "world/market_trigger.h"
#include "world/seed_shop_panel.h"
#include "world/shop_trigger.h"

namespace furrow {
namespace {

// The farmer starts in his tractor at the origin and each test adds the zone it needs. Most tests
// call onTriggerEnter by hand, so the entry falls at a known moment, and then move the clock with
// runTo. Only the two-collider test lets the physics report the entry.
class GoodsMarketShopTest : public testing::LevelRig {
protected:
    void SetUp() override {
        LevelRig::SetUp();
        setUpLevel();
    }
    // A fresh world on the current engine, the farmer driving his tractor.
    void setUpLevel() {
        // The purchase test calls this once per case within a single fixture, so the lists and the
        // elapsed time must start empty here or entries of the previous world would be carried
        // into the next.
        rig.clear();
        tasks.clear();
        arrows.clear();
        dests.clear();
        elapsed = 0;
        // Slot 4 is the one the goods test reads back in trollyItemLoaded and cartItemLoaded, so
        // the numbers must change together.
        buildLevel([](LevelMeta& l) { l.itemToLoad = 4; });
        drive();
        tractor = current().object;
        tractor->setTag("Tractor");
        tractor->setPosition({0, 0, 0});
    }

    LoadGoodsTrigger& goodsZone(Vec3 at) {
        // The zone is made inactive and switched on only after its volume and references are set,
        // so it never runs half wired.
        Object& o = make("GoodsZone", nullptr, false);
        o.setPosition(at);
        o.addComponent<BoxTrigger>().size = {4, 3, 4};
        LoadGoodsTrigger& z = o.addComponent<LoadGoodsTrigger>();
        // The canvas starts hidden and the goods start visible, the reverse of what each must
        // become during a load, so both changes can be seen.
        waitCanvas = &make("LoadingWait", nullptr, false);
        goods = &make("Goods");
        z.loadingWaitCanvas = waitCanvas;
        z.itemToLoad = goods;
        o.setActive(true);
        return z;
    }

    // Serves any zone type with the two trigger objects, here the market and the shop. Particles
    // and indicator are children of the zone, yet armedLook reads their own active flags.
    template <class Zone>
    Zone& parkingZone(Vec3 at, float yawDeg) {
        Object& o = make("ParkingZone", nullptr, false);
        o.setPose(at, Quat::euler(0, yawDeg, 0));
        o.addComponent<BoxTrigger>().size = {4, 3, 4};
        Zone& z = o.addComponent<Zone>();
        z.triggerParticals = &make("Particles", &o);
        z.triggerIndicator = &make("Indicator", &o);
        o.setActive(true);
        return z;
    }

    // Runs to `t` seconds after the zone was entered.
    void runTo(double t) {
        // The target is absolute and only the difference is run: runTo(4.95) followed by
        // runTo(5.95) runs one second. Times must therefore rise, and a test that enters a zone a
        // second time sets elapsed back to 0 first. Frames run directly with runFrames are not
        // counted.
        engine().run(t - elapsed);
        elapsed = t;
    }

    // True needs all three to be on, so a false result proves only that one of them is off. Tests
    // that care which one check it separately.
    bool armedLook(const RearmingTrigger& z) {
        return z.armed() && z.triggerParticals->activeSelf() && z.triggerIndicator->activeSelf();
    }

    // Plain pointers into the current world. Building a new level replaces the tractor, while the
    // canvas and the goods stay null until goodsZone is called.
    Object* tractor = nullptr;
    Object* waitCanvas = nullptr;
    Object* goods = nullptr;
    double elapsed = 0;
};

TEST_F(GoodsMarketShopTest, TheGoodsZoneAdvancesAt6sAndTheScreenIsClearAt7s) {
    LoadGoodsTrigger& zone = goodsZone({30, 0, 0});
    engine().runFrames(1);
    zone.onTriggerEnter(*tractor);
    EXPECT_TRUE(waitCanvas->activeSelf());
    EXPECT_EQ(current().body->drag, 5.f);  // braked, not parked
    EXPECT_FALSE(current().body->isKinematic);
    // The checks sit 0.05 s, three frames at 60 a second, before and after each expected change.
    // That pins the moment without depending on the exact frame.
    runTo(4.95);
    EXPECT_EQ(darkness(), 0.f);
    runTo(5.95);
    EXPECT_GT(darkness(), 0.9f);
    EXPECT_EQ(level->checkPointnum, 0);
    // The goods are still there when the screen is almost black, so the player does not see them
    // vanish at the advance.
    EXPECT_TRUE(goods->activeSelf());
    runTo(6.05);
    expectCheckpoint(1);
    EXPECT_FALSE(waitCanvas->activeSelf());
    EXPECT_FALSE(goods->activeSelf());
    EXPECT_EQ(current().body->drag, 0.01f);
    EXPECT_EQ(bar->text, level->dialogues[1]);
    EXPECT_TRUE(current().tools->trollyItemLoaded[4]->activeSelf());
    EXPECT_TRUE(current().tools->cartItemLoaded[4]->activeSelf());
    EXPECT_FALSE(current().loadZone->activeSelf());
    EXPECT_GT(darkness(), 0.f);
    runTo(7.05);
    EXPECT_EQ(darkness(), 0.f);
    // The zone stays live: it is the level's checkpoints that put it away.
    EXPECT_TRUE(zone.object().activeSelf());
    EXPECT_TRUE(zone.object().getComponent<BoxTrigger>()->enabled());
}

TEST_F(GoodsMarketShopTest, TwoCollidersOfOneTractorEnteringTheGoodsZoneInOneStepLoadItOnce) {
    // The body carries two tagged colliders; both start to overlap in the same step.
    tractor->addComponent<BoxCollider>().size = {1.6f, 1, 3.2f};
    tractor->addComponent<BoxCollider>().center = {0, 1.5f, 0};
    LoadGoodsTrigger& zone = goodsZone({30, 0, 0});
    engine().runFrames(3);
    EXPECT_FALSE(zone.loading());
    // This time no handler is called: the move makes the colliders overlap the volume, and the
    // frames give the physics time to report it.
    tractor->setPosition({30, 0, 0});
    engine().runFrames(3);
    EXPECT_TRUE(zone.loading());
    runTo(3);
    // Nudged out and back in while it waits: still the same load.
    tractor->setPosition({50, 0, 0});
    engine().runFrames(3);
    tractor->setPosition({30, 0, 0});
    engine().runFrames(3);
    // Had the re-entry just after 3 s begun a second load, it would advance a little after 9 s.
    // Running to 12 leaves room for that, and the checkpoint would then be 2 instead of 1.
    runTo(12);
    expectCheckpoint(1);
    EXPECT_FALSE(zone.loading());
    EXPECT_EQ(darkness(), 0.f);
}

TEST_F(GoodsMarketShopTest, AGoodsZoneSwitchedOffMidLoadLoadsAfreshOnTheNextEntry) {
    LoadGoodsTrigger& zone = goodsZone({30, 0, 0});
    engine().runFrames(1);
    zone.onTriggerEnter(*tractor);
    runTo(2);
    zone.object().setActive(false);
    // 8 s is well past the 6 s at which the load would have advanced, so a checkpoint still at 0
    // shows that switching the zone off ended the wait.
    runTo(8);
    EXPECT_EQ(level->checkPointnum, 0);
    zone.object().setActive(true);
    // The second load is timed from its own entry. Without the reset, runTo(6.05) would be asked
    // to go back from 8 s.
    elapsed = 0;
    zone.onTriggerEnter(*tractor);
    EXPECT_TRUE(zone.loading());
    runTo(6.05);
    expectCheckpoint(1);
}

TEST_F(GoodsMarketShopTest, TheMarketReArmsOnlyTenUnitsAwayAndThenSnapsTheTractorAgain) {
    MarketTrigger& zone = parkingZone<MarketTrigger>({20, 0, 5}, 90);
    engine().runFrames(1);
    tractor->setPosition({21, 0, 6});
    current().body->setVelocity({0, 0, 4});
    zone.onTriggerEnter(*tractor);
    // The distance must be exactly zero straight after the call, with no frame run in between: the
    // tractor is placed on the spot, not steered towards it.
    EXPECT_EQ(distance(tractor->position(), Vec3{20, 0, 5}), 0.f);
    EXPECT_EQ(current().body->velocity().z, 0.f);
    EXPECT_FALSE(armedLook(zone));
    EXPECT_FALSE(zone.triggerIndicator->activeSelf());
    EXPECT_TRUE(zone.updateTriggerState);
    // A second collider's report in the same step finds the volume off and moves nothing.
    tractor->setPosition({22, 0, 5});
    zone.onTriggerEnter(*tractor);
    // A second snap would have put x back to 20.
    EXPECT_EQ(tractor->position().x, 22.f);

    struct Step {
        float x;
        bool armed;
    };
    // The tractor shares the zone's z of 5, so the distance is simply x minus 20. At 29.9 it is
    // 9.9 and the zone stays off, at 25 it is 5, and at 30 it is exactly 10, which already arms
    // it.
    for (Step s : {Step{29.9f, false}, Step{25, false}, Step{30, true}}) {
        SCOPED_TRACE(s.x);
        tractor->setPosition({s.x, 0, 5});
        engine().runFrames(2);
        EXPECT_EQ(armedLook(zone), s.armed);
        // The flag is the opposite of armed here: it is set while the zone waits for the tractor
        // to get far enough away.
        EXPECT_EQ(zone.updateTriggerState, !s.armed);
    }
    // Back in: parked on the spot again.
    tractor->setPosition({19, 0, 4});
    zone.onTriggerEnter(*tractor);
    EXPECT_EQ(distance(tractor->position(), Vec3{20, 0, 5}), 0.f);
    EXPECT_FALSE(zone.armed());
}

TEST_F(GoodsMarketShopTest, TheMarketIgnoresEverythingButTheTractor) {
    MarketTrigger& zone = parkingZone<MarketTrigger>({20, 0, 5}, 0);
    engine().runFrames(1);
    // Each body stands one unit off the spot, where a snap would move x from 19 to 20. The zone
    // must also still be armed afterwards, so an ignored body does not use it up.
    for (const char* tag : {"BackCol", "Farmer", "Enemy"}) {
        Object& body = tagged(tag);
        body.setPosition({19, 0, 4});
        zone.onTriggerEnter(body);
        EXPECT_EQ(body.position().x, 19.f) << tag;
    }
    EXPECT_TRUE(armedLook(zone));
}

TEST_F(GoodsMarketShopTest, OutsideTheOpenModeTheShopOpensOnceAndStaysClosedAfterwards) {
    ShopTrigger& zone = parkingZone<ShopTrigger>({20, 0, 5}, 0);
    engine().runFrames(1);
    tractor->setPosition({21, 0, 5});
    zone.onTriggerEnter(*tractor);
    EXPECT_EQ(tractor->position().x, 21.f);  // not moved: the shop stops it
    EXPECT_FALSE(armedLook(zone));
    // With this flag off the zone is not waiting for distance, which is why driving 40 units away
    // below does not arm it again.
    EXPECT_FALSE(zone.updateTriggerState);
    runTo(1.05);
    EXPECT_TRUE(shop->activeSelf());
    shop->setActive(false);
    tractor->setPosition({60, 0, 5});
    runTo(3);
    EXPECT_FALSE(zone.armed());
    tractor->setPosition({21, 0, 5});
    // The handler is called although the zone is off. The two seconds that follow are longer than
    // the one the first opening took, so a second opening would show.
    zone.onTriggerEnter(*tractor);
    runTo(5);
    EXPECT_FALSE(shop->activeSelf());
}

TEST_F(GoodsMarketShopTest, InTheOpenModeTheShopParksTheTractorAndReArmsAway) {
    gc().Mode = ModeType::Mode_4;
    ShopTrigger& zone = parkingZone<ShopTrigger>({20, 0, 5}, 90);
    engine().runFrames(1);
    tractor->setPosition({21, 0, 6});
    zone.onTriggerEnter(*tractor);
    EXPECT_EQ(distance(tractor->position(), Vec3{20, 0, 5}), 0.f);
    EXPECT_TRUE(zone.updateTriggerState);
    EXPECT_FALSE(armedLook(zone));
    // Twice the delay after which the shop opens in the other modes, so a late opening would be
    // caught too.
    runTo(2);
    EXPECT_FALSE(shop->activeSelf());
    // This time the distance is measured along z: 14.9 is 9.9 from the zone and keeps it off,
    // while 15 is exactly 10 and arms it.
    tractor->setPosition({20, 0, 14.9f});
    engine().runFrames(2);
    EXPECT_FALSE(zone.armed());
    tractor->setPosition({20, 0, 15});
    engine().runFrames(2);
    EXPECT_TRUE(armedLook(zone));
    EXPECT_FALSE(zone.updateTriggerState);
}

TEST_F(GoodsMarketShopTest, TheLoadingSpinnerGoesRoundInRealTimeAlsoWhenTheGameIsSlowed) {
    Object& o = make("Spinner", nullptr, false);
    LoadingSpinner& spinner = o.addComponent<LoadingSpinner>();
    Image& ring = make("Ring", &o).addComponent<Image>();
    // A part-filled ring makes the reset on activation visible.
    ring.setFillAmount(0.7f);
    spinner.ring = &ring;
    spinner.secondsPerTurn = 2;
    o.setActive(true);
    EXPECT_EQ(ring.fillAmount(), 0.f);  // each wait starts from an empty ring
    engine().time().setTimeScale(0.01f);
    // At this time scale 60 frames are one real second but only 0.01 s of game time. With 2 s per
    // turn, real time gives 0.5, where game time would give 0.005. After 126 frames, 2.1 s have
    // passed, which is 1.05 turns and leaves 0.05.
    engine().runFrames(60);  // one second of frames
    EXPECT_NEAR(ring.fillAmount(), 0.5f, 0.02f);
    engine().runFrames(66);  // past a full turn: round again
    EXPECT_NEAR(ring.fillAmount(), 0.05f, 0.02f);
}

// Puts a working counter into the level's shop and reaches it through the door zone, so that
// opening, buying and closing run as one chain.
class SeedShopCounterTest : public GoodsMarketShopTest {
protected:
    void SetUp() override {
        GoodsMarketShopTest::SetUp();
        setUpCounter();
    }
    void setUpCounter() {
        // Replaces the 4 set by setUpLevel, so a purchase must show slot 3 of the trolley load.
        level->itemToLoad = 3;
        counter = &shop->addComponent<SeedShopPanel>();
        counter->seedPrices = {150, 200, 250};
        // Prices, bags and price texts are matched by index, so the three lists need the same
        // length and order.
        for (int i = 0; i < 3; ++i) {
            Object& bag = make("Bag " + std::to_string(i), shop);
            counter->seedBags.push_back(&bag.addComponent<Image>());
            counter->seedPriceTexts.push_back(&make("Price", &bag).addComponent<Text>());
        }
        counter->coinsText = &make("Coins", shop).addComponent<Text>();
        counter->buyButton = &make("Buy", shop).addComponent<Button>();
        Object& notEnough = make("NotEnoughCoinsPanel", nullptr, false);
        gpm->notEnoughCoinsPanel = &notEnough;
        door = &parkingZone<ShopTrigger>({20, 0, 5}, 0);
        tractorControls->setActive(true);
        engine().runFrames(1);
    }
    // The balance is stored before the door is entered, so the counter opens on it. Call it with
    // elapsed at 0. A failed ASSERT here leaves only this helper, and the calling test goes on.
    void openShop(int coins) {
        store().setInt("TotalCoinsEarned", coins);
        tractor->setPosition({21, 0, 5});
        door->onTriggerEnter(*tractor);
        runTo(1.05);
        ASSERT_TRUE(shop->activeSelf());
    }
    // The default of -1 tells a missing entry from a balance spent down to 0.
    int coins() { return store().getInt("TotalCoinsEarned", -1); }

    SeedShopPanel* counter = nullptr;
    ShopTrigger* door = nullptr;
};

TEST_F(SeedShopCounterTest, TheCounterShowsThePricesAndTheBalanceAndLightsTheChosenBag) {
    openShop(420);
    EXPECT_EQ(counter->seedPriceTexts[0]->text, "150");
    EXPECT_EQ(counter->seedPriceTexts[2]->text, "250");
    EXPECT_EQ(counter->coinsText->text, "420");
    counter->SelectSeed(1);
    EXPECT_EQ(counter->seedBags[1]->color, counter->chosenBagColor);
    EXPECT_EQ(counter->seedBags[0]->color, counter->bagColor);
    EXPECT_EQ(counter->seedBags[2]->color, counter->bagColor);
}

struct PurchaseCase {
    int coins;
    int bag;
    bool bought;
    int coinsAfter;
};

TEST_F(SeedShopCounterTest, BuyingPaysTheChosenBagOrShowsTheNoticeWhenCoinsAreShort) {
    // Bag 1 costs 200, so 1000 coins leave 800. Bag 2 costs 250: exactly 250 coins are enough and
    // leave 0, while 249 fall one short and stay untouched.
    for (PurchaseCase c : {PurchaseCase{1000, 1, true, 800}, PurchaseCase{250, 2, true, 0},
                           PurchaseCase{249, 2, false, 249}, PurchaseCase{0, 0, false, 0}}) {
        SCOPED_TRACE(std::to_string(c.coins) + " coins, bag " + std::to_string(c.bag));
        // Each case needs a new world, as a purchase advances the level and closes the shop. The
        // counter comes last because it hangs on the shop that setUpLevel builds.
        makeEngine();
        setUpLevel();
        setUpCounter();
        openShop(c.coins);
        counter->SelectSeed(c.bag);
        counter->BuySelectedSeed();
        EXPECT_EQ(coins(), c.coinsAfter);
        EXPECT_EQ(gpm->notEnoughCoinsPanel->activeSelf(), !c.bought);
        // 1.05 s is when the shop was opened and the button pressed. The notice must last 3.4 s
        // from there and be gone by 3.6 s.
        runTo(1.05 + 3.4);
        EXPECT_EQ(gpm->notEnoughCoinsPanel->activeSelf(), !c.bought);
        runTo(1.05 + 3.6);
        EXPECT_FALSE(gpm->notEnoughCoinsPanel->activeSelf());
        runTo(1.05 + 5.1);
        EXPECT_EQ(level->checkPointnum, c.bought ? 1 : 0);
        // A refused purchase leaves the shop open, so the player can choose another bag.
        EXPECT_EQ(shop->activeSelf(), !c.bought);
        EXPECT_EQ(current().tools->trollyItemLoaded[3]->activeSelf(), c.bought);
    }
}

TEST_F(SeedShopCounterTest, ASecondPressOfBuyWhileTheSeedGoesOnNeitherPaysNorAdvancesAgain) {
    openShop(1000);
    // No bag was selected, so the first one, at 150, is bought. One payment leaves 850, and a
    // second would leave 700. The presses come at once and again half a second later, while the
    // purchase is still running.
    counter->BuySelectedSeed();
    counter->BuySelectedSeed();
    runTo(1.05 + 0.5);
    counter->BuySelectedSeed();
    runTo(1.05 + 12);
    EXPECT_EQ(coins(), 850);
    expectCheckpoint(1);
}

TEST_F(SeedShopCounterTest, ClosingWithoutBuyingGivesTheTractorBackAndTheDoorOpensAgainAway) {
    openShop(1000);
    counter->CloseShop();
    EXPECT_FALSE(shop->activeSelf());
    EXPECT_TRUE(tractorControls->activeSelf());
    EXPECT_EQ(current().body->drag, 0.01f);
    EXPECT_EQ(coins(), 1000);
    engine().runFrames(2);
    // Closing the shop does not arm the door while the tractor still stands one unit from it.
    // Otherwise the shop could open again at once.
    EXPECT_FALSE(door->armed());
    tractor->setPosition({40, 0, 5});
    engine().runFrames(2);
    EXPECT_TRUE(armedLook(*door));
    tractor->setPosition({21, 0, 5});
    elapsed = 0;
    door->onTriggerEnter(*tractor);
    runTo(1.05);
    EXPECT_TRUE(shop->activeSelf());
    counter->BuySelectedSeed();
    // 5.15 s after the purchase, just beyond the time the purchase test allows for the advance.
    runTo(6.2);
    EXPECT_EQ(coins(), 850);
    expectCheckpoint(1);
}

}  // namespace
}  // namespace furrow
