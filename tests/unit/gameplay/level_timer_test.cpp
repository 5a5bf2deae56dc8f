// The level timer: its display, the time-out, the revive spinner and the revive bonus,
// and a win while the spinner runs.
#include <gtest/gtest.h>

#include "level_end_rig.h"

namespace furrow {
namespace {

class LevelTimerTest : public testing::LevelEndRig {
protected:
    void SetUp() override {
        LevelEndRig::SetUp();
        build();
    }
    // Counts down from just above the time-out to the revive offer.
    void timeOut() {
        arm(0.6f);
        for (int i = 0; i < 20 && !timer->stopTimer; ++i) engine().runFrames(1);
        ASSERT_TRUE(timer->stopTimer);
        ASSERT_TRUE(revivePanel->activeSelf());
    }
};

TEST(TimerFormat, MinutesAndRoundedSecondsInTwoDigitsRedInTheLastTenSeconds) {
    struct Case {
        float seconds;
        const char* text;
        bool red;
    };
    for (Case c : {Case{125.3f, "02:05", false}, Case{9.6f, "00:10", true}, Case{59.7f, "00:60", false},
                   Case{60.f, "01:00", false}, Case{10.f, "00:10", false}, Case{9.99f, "00:10", true},
                   Case{0.5f, "00:01", true}, Case{0.4f, "00:00", true}, Case{600.f, "10:00", false}}) {
        EXPECT_EQ(TimerScript::formatTime(c.seconds), c.text) << c.seconds;
        Color col = TimerScript::timeColor(c.seconds);
        EXPECT_EQ(col.r, 1.f) << c.seconds;
        EXPECT_EQ(col.g, c.red ? 0.f : 1.f) << c.seconds;
        EXPECT_EQ(col.b, c.red ? 0.f : 1.f) << c.seconds;
        EXPECT_EQ(col.a, 1.f) << c.seconds;
    }
}

TEST_F(LevelTimerTest, NothingCountsUntilArmed) {
    float before = timer->time;
    engine().run(2);
    EXPECT_EQ(timer->time, before);
    EXPECT_FALSE(revivePanel->activeSelf());
}

TEST_F(LevelTimerTest, TheDisplayTurnsRedOnlyOnceTheTimeDropsBelowTen) {
    arm(10.2f);
    for (int i = 0; i < 30; ++i) {
        engine().runFrames(1);
        bool red = timerText->color.g == 0;
        EXPECT_EQ(red, timer->time < 10) << "time left " << timer->time;
    }
    EXPECT_LT(timer->time, 10);
    EXPECT_EQ(timerText->text, "00:10");
}

TEST_F(LevelTimerTest, TimeOutComesAtHalfASecondLeftAndOffersTheRevive) {
    arm(0.6f);
    float last = timer->time;
    while (!timer->stopTimer) {
        ASSERT_GT(last, 0.5f);
        last = timer->time;
        engine().runFrames(1);
    }
    EXPECT_LE(timer->time, 0.5f);
    EXPECT_GT(timer->time, 0.5f - 1.f / 60 - 1e-4f);
    EXPECT_TRUE(revivePanel->activeSelf());
    EXPECT_EQ(spinner->fillAmount(), 0.f);
    EXPECT_TRUE(timerText->text == "00:00" || timerText->text == "00:01") << timerText->text;
    EXPECT_FALSE(gpm->GameOver);
}

TEST_F(LevelTimerTest, AnUnansweredOfferWithoutTheShowEventWaitsForever) {
    timeOut();
    engine().run(60);
    EXPECT_EQ(spinner->fillAmount(), 0.f);
    EXPECT_TRUE(revivePanel->activeSelf());
    EXPECT_FALSE(gpm->GameOver);
}

// 0.003 a frame passes 0.99 after 330 or 331 frames, depending on float rounding.
TEST_F(LevelTimerTest, TheSpinnerFillsInTheSameNumberOfFramesWhateverTheTimeScale) {
    int atFullSpeed = -1;
    for (float scale : {1.f, 0.01f}) {
        SCOPED_TRACE(scale);
        gpm->GameOver = false;
        failed->setActive(false);
        engine().time().setTimeScale(1);
        timeOut();
        engine().time().setTimeScale(scale);
        timer->StartReviveTimer();
        int frames = 0;
        while (!gpm->GameOver && frames < 1000) {
            engine().runFrames(1);
            ++frames;
        }
        EXPECT_GE(frames, 330);
        EXPECT_LE(frames, 331);
        if (atFullSpeed < 0) atFullSpeed = frames;
        EXPECT_EQ(frames, atFullSpeed);
        EXPECT_TRUE(timer->stopSpinner);
        EXPECT_FALSE(revivePanel->activeSelf());
        // The lost branch of the level end follows after its 0.1 s of game time.
        engine().run(0.2 / scale);
        EXPECT_TRUE(failed->activeSelf());
        EXPECT_FLOAT_EQ(engine().time().timeScale(), 0.01f);
    }
}

TEST_F(LevelTimerTest, TheSpinnerWaitsWhileTheGameIsFrozenForTheReviveVideo) {
    timeOut();
    timer->StartReviveTimer();
    engine().runFrames(100);
    float before = spinner->fillAmount();
    EXPECT_NEAR(before, 0.3f, 0.01f);
    // An advert loading or on screen freezes the game: the offer must not run out under it.
    engine().time().setTimeScale(0);
    engine().runFrames(600);
    EXPECT_FLOAT_EQ(spinner->fillAmount(), before);
    EXPECT_FALSE(gpm->GameOver);
    EXPECT_TRUE(revivePanel->activeSelf());
    // Without the video (its failure popup gives the time back) the offer runs out as before.
    engine().time().setTimeScale(1);
    engine().runFrames(240);
    EXPECT_TRUE(gpm->GameOver);
}

TEST_F(LevelTimerTest, ARevivePaysTheBonusOnTopOfTheTimeLeft) {
    timeOut();
    timer->StartReviveTimer();
    engine().runFrames(50);
    timer->time = 0.4f;
    timer->VideoRewarded();
    EXPECT_FLOAT_EQ(timer->time, 30.4f);
    EXPECT_FALSE(timer->stopTimer);
    EXPECT_TRUE(timer->stopSpinner);
    EXPECT_EQ(spinner->fillAmount(), 0.f);
    EXPECT_FALSE(revivePanel->activeSelf());
    engine().runFrames(1);
    EXPECT_NEAR(timer->time, 30.4f - 1.f / 60, 1e-4);
    EXPECT_EQ(timerText->text, "00:30");
    // The spinner does not move again until the next time-out.
    engine().run(5);
    EXPECT_EQ(spinner->fillAmount(), 0.f);
    EXPECT_FALSE(gpm->GameOver);
}

// A win reported early in the spinner's run, and one reported a few frames before it fills.
TEST_F(LevelTimerTest, AWinWhileTheSpinnerRunsEndsItAndNoLossFollows) {
    for (float fillAtWin : {0.3f, 0.985f}) {
        SCOPED_TRACE(fillAtWin);
        gpm->GameCompleted = false;
        victory->setActive(false);
        complete->setActive(false);
        timeOut();
        timer->StartReviveTimer();
        while (spinner->fillAmount() < fillAtWin) engine().runFrames(1);
        gpm->levelFail_CompleteStatusEvent(1);
        EXPECT_TRUE(timer->stopSpinner);
        EXPECT_TRUE(timer->stopTimer);
        EXPECT_FALSE(revivePanel->activeSelf());
        engine().run(10);
        EXPECT_TRUE(gpm->GameCompleted);
        EXPECT_FALSE(gpm->GameOver);
        EXPECT_FALSE(failed->activeSelf());
        EXPECT_TRUE(complete->activeSelf());
        EXPECT_FLOAT_EQ(engine().time().timeScale(), 1.f);
    }
}

TEST_F(LevelTimerTest, AWinStopsTheCountdownBeforeItCanTimeOut) {
    arm(0.55f);
    gpm->levelFail_CompleteStatusEvent(1);
    engine().run(5);
    EXPECT_FALSE(revivePanel->activeSelf());
    EXPECT_FALSE(gpm->GameOver);
    EXPECT_NEAR(timer->time, 0.55f, 1e-6);
}

}  // namespace
}  // namespace furrow
