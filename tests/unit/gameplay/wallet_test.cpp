// The coin wallet: the balance under "TotalCoinsEarned", rewards and prices.
#include "game_core/store_script_handler.h"

#include "game_fixture.h"

namespace furrow {
namespace {

class WalletTest : public testing::GameFixture {
protected:
    // The tables are filled before the component is attached, so anything it does on attaching
    // already sees them. The returned reference points at a component owned by its object, so it
    // stays usable only while that object lives.
    StoreScriptHandler& makeWallet(std::vector<int> rewards = {100, 150, 200},
                                   std::vector<int> prices = {0, 500, 900}) {
        Object& o = engine().createObject("Wallet");
        auto c = ClassRegistry::global().create("StoreScriptHandler");
        // The typed pointer is taken while c still holds the component; attach() takes it over by
        // move, after which c can no longer be asked for it.
        auto* w = static_cast<StoreScriptHandler*>(c.get());
        w->rewardPerLevels = std::move(rewards);
        w->costOfProduct = std::move(prices);
        o.attach(std::move(c));
        return *w;
    }
    // Counts only lines at error level, so a test can tell a lookup reported once from one
    // reported twice, which contains() cannot show.
    std::size_t errorLines(const std::string& fragment) {
        std::size_t n = 0;
        for (const LogLine& line : engine().log().lines())
            if (line.level == LogLevel::Error && line.text.find(fragment) != std::string::npos) ++n;
        return n;
    }
};

TEST_F(WalletTest, AFreshInstallHasNoCoinsAndTheStartingGrantHappensOnce) {
    StoreScriptHandler& w = makeWallet();
    EXPECT_FALSE(store().hasKey("TotalCoinsEarned"));
    EXPECT_EQ(w.getTotalEarnedCoins(), 0);
    w.firstTimeComing(500);
    EXPECT_EQ(w.getTotalEarnedCoins(), 500);
    EXPECT_EQ(store().getInt("FirstTimeComing_1"), 1);
    // 120 differs from both grants: a second grant would show up as 9000 or 9120.
    w.setTotalEarnedCoins(120);
    w.firstTimeComing(9000);
    EXPECT_EQ(w.getTotalEarnedCoins(), 120);
}

TEST_F(WalletTest, BuyingAsksWhetherTheBalanceCoversThePriceAndTakesNothing) {
    StoreScriptHandler& w = makeWallet();
    struct Case {
        int balance, tractor;
        bool affordable;
    };
    // The tractor number indexes the prices {0, 500, 900}. The comparison includes equality: 500
    // buys tractor 1 and 499 does not. A price of zero gets no special treatment, so a balance of
    // -5 cannot take even the free tractor.
    for (Case c : {Case{500, 1, true}, Case{499, 1, false}, Case{900, 2, true}, Case{0, 0, true},
                   Case{-5, 0, false}}) {
        // Written straight to the store, past the wallet, so its totalEarnedCoins is stale until
        // buyCurrentProduct() reads the balance again.
        store().setInt("TotalCoinsEarned", c.balance);
        EXPECT_EQ(w.buyCurrentProduct(c.tractor), c.affordable) << c.balance << " for tractor " << c.tractor;
        EXPECT_EQ(store().getInt("TotalCoinsEarned"), c.balance);
        EXPECT_EQ(w.totalEarnedCoins, c.balance);  // refreshed from the store
    }
}

TEST_F(WalletTest, ARewardedVideoAddsCoinsButTheCacheWaitsForTheNextRead) {
    StoreScriptHandler& w = makeWallet();
    w.setTotalEarnedCoins(300);
    // The untouched rewardPerVideo adds 200 to the stored 300. The field still says 300 until
    // getTotalEarnedCoins() reloads it.
    w.AddRewardedCoins();
    EXPECT_EQ(w.totalEarnedCoins, 300);
    EXPECT_EQ(store().getInt("TotalCoinsEarned"), 500);
    EXPECT_EQ(w.getTotalEarnedCoins(), 500);
    EXPECT_EQ(w.totalEarnedCoins, 500);
}

TEST_F(WalletTest, CoinAdditionsStopAtThe32BitMaximumInsteadOfOverflowing) {
    StoreScriptHandler& w = makeWallet();
    struct Case {
        int balance, added, expected;
    };
    // The cases close in on the limit: 2147483447 + 200 lands exactly on 2147483647, one coin less
    // gives 2147483646 with no clamping, and 2147483600 + 200 would pass the limit by 153.
    for (Case c : {Case{2147483647, 200, 2147483647}, Case{2147483600, 200, 2147483647},
                   Case{2147483447, 200, 2147483647}, Case{2147483446, 200, 2147483646}, Case{0, 200, 200}}) {
        w.rewardPerVideo = c.added;
        store().setInt("TotalCoinsEarned", c.balance);
        w.AddRewardedCoins();
        EXPECT_EQ(store().getInt("TotalCoinsEarned"), c.expected) << "video on " << c.balance;
        // The balance is put back so that addCoins() starts from the same number as the video did,
        // not from its result.
        store().setInt("TotalCoinsEarned", c.balance);
        EXPECT_EQ(w.addCoins(c.added), c.expected) << "grant on " << c.balance;
        EXPECT_EQ(store().getInt("TotalCoinsEarned"), c.expected);
    }
    // The sum is clamped at the lower end too. The minimum is spelled as a subtraction because
    // 2147483648 does not fit an int literal.
    EXPECT_EQ(StoreScriptHandler::saturatingAdd(-2147483647 - 1, -5), -2147483647 - 1);
}

TEST_F(WalletTest, ALaterWalletRemovesItselfAndTheFirstKeepsItsTables) {
    StoreScriptHandler& first = makeWallet({10, 20}, {0, 1});
    StoreScriptHandler& second = makeWallet({99}, {99});
    // The Ref can still be asked after the object is gone; the plain reference second must not be
    // used once the frame below has run.
    Ref<Object> secondObject(&second.object());
    EXPECT_EQ(StoreScriptHandler::storeScript(), &first);
    engine().runFrames(1);
    EXPECT_FALSE(secondObject.alive());
    EXPECT_EQ(StoreScriptHandler::storeScript(), &first);
    EXPECT_EQ(first.getRewardOfLevel(1), 20);
    // The first wallet lives on through scene changes.
    EXPECT_TRUE(first.object().survivesSceneLoad());
    // Objects that survive a scene load are spared here, so first is still a valid reference on
    // the next line.
    engine().destroySceneObjects();
    EXPECT_EQ(StoreScriptHandler::storeScript(), &first);
}

TEST_F(WalletTest, ALookupOutsideTheTablesIsLoggedAndStopsTheCallingStep) {
    StoreScriptHandler& w = makeWallet({100, 150}, {0, 500});
    w.setTotalEarnedCoins(50);
    // Two entries make 0 and 1 the valid indices, so 2 is the first one past the end.
    // buyCurrentProduct() fails in the same way through its price.
    EXPECT_THROW(w.getRewardOfLevel(2), TableLookupError);
    EXPECT_THROW(w.returnCostOfProduct(-1), TableLookupError);
    EXPECT_THROW(w.buyCurrentProduct(7), TableLookupError);
    // Inside a hook the engine stops the step and logs the lookup once.
    engine().guarded(w, "update", [&] { w.getRewardOfLevel(2); });
    engine().guarded(w, "update", [&] { w.buyCurrentProduct(7); });
    EXPECT_TRUE(engine().log().contains("no level reward for index 2 (the table has 2 entries)"));
    EXPECT_TRUE(engine().log().contains("no tractor price for index 7"));
    // The same lookups already threw in the direct calls above. A count of one therefore shows
    // that throwing logs no error by itself; the line comes from guarded().
    EXPECT_EQ(errorLines("no level reward for index 2"), 1u);
    EXPECT_EQ(errorLines("no tractor price for index 7"), 1u);

    // Inside a timed sequence the rest of the step does not run: nothing is granted.
    struct Granter : Component {
        StoreScriptHandler* wallet = nullptr;
        bool reachedEnd = false;
        Task grant() {
            // Waiting a frame makes the lookup fail while the engine resumes the sequence, not
            // inside the startSequence() call below.
            co_await NextFrame{};
            // The lookup throws while the argument is still being worked out, so
            // setTotalEarnedCoins() is never entered and the balance stays at 50.
            wallet->setTotalEarnedCoins(wallet->getRewardOfLevel(5) + wallet->getTotalEarnedCoins());
            reachedEnd = true;
        }
    };
    Granter& g = engine().createObject("Granter").addComponent<Granter>();
    g.wallet = &w;
    g.startSequence(g.grant());
    engine().runFrames(2);
    EXPECT_FALSE(g.reachedEnd);
    EXPECT_EQ(store().getInt("TotalCoinsEarned"), 50);
    EXPECT_TRUE(engine().log().contains("no level reward for index 5"));
    EXPECT_EQ(errorLines("no level reward for index 5"), 1u);
}

}  // namespace
}  // namespace furrow
