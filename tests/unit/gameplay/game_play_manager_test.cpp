// The gameplay controller where the scene or the process lacks what it expects.
#include "gameplay/game_play_manager.h"

#include "game_fixture.h"
#include "platform/ui/slider.h"

namespace furrow {
namespace {

class GamePlayManagerTest : public testing::GameFixture {};

TEST_F(GamePlayManagerTest, VolumeSlidersWithoutASoundManagerAreLoggedNotFatal) {
    Object& ui = engine().createObject("SoundSlider");
    Slider& slider = ui.addComponent<Slider>();
    GamePlayManager& gpm = engine().createObject("GameManager").addComponent<GamePlayManager>();
    gpm.soundSlider = &slider;
    BoundCall call;
    // Binds the handler by its registered name, so the slider reaches it through the same kind of
    // call list that a scene's bindings fill.
    call.target = &gpm;
    call.method = gpm.componentClass()->method("HandleSound");
    ASSERT_NE(call.method, nullptr);
    slider.onValueChanged.calls.push_back(call);
    // Changing the value fires onValueChanged, which runs HandleSound. The handler must stop
    // before it saves a volume, hence the missing key.
    slider.setValue(0.5f);
    EXPECT_TRUE(engine().log().contains("HandleSound: the sound manager is missing"));
    EXPECT_FALSE(store().hasKey("SFXVol"));
}

TEST_F(GamePlayManagerTest, CoinsWithoutAWalletStopTheStepWithALogLine) {
    Object& ui = engine().createObject("Coins");
    Text& coins = ui.addComponent<Text>();
    // A marker no balance would produce, so finding it afterwards proves that the step threw
    // before writing the label.
    coins.text = "-";
    GamePlayManager& gpm = engine().createObject("GameManager").addComponent<GamePlayManager>();
    gpm.gameOverAllCoins = &coins;
    EXPECT_THROW(gpm.updateCoins(), MissingReference);
    EXPECT_EQ(coins.text, "-");
}

}  // namespace
}  // namespace furrow
