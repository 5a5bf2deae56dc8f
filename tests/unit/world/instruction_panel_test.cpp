// The crop-mode instruction panel: typing on real time, closing mid-typing, the
// level timer armed only by the first close, and the gameplay music left alone.
#include "world/instruction_manager_crop_mode.h"

#include <string>

#include "game_core/sound_manager.h"
#include "level_rig.h"
#include "platform/audio/audio.h"

namespace furrow {
namespace {

// The sample function returns 0 for every moment, so the clip is silent and the tests tell clips
// apart by name alone.
ClipRef tone(const std::string& name, double length) {
    return std::make_shared<AudioClip>(name, length, [](double) { return 0.f; });
}

// Adds a sound set-up and a stopwatch for the typing to the level rig. Only the music test calls
// makeSounds; the others run without these sources.
class InstructionPanelTest : public testing::LevelRig {
protected:
    // The root is created inactive and switched on last, so the sound manager wakes with its
    // tracks and sources already in place.
    SoundManager& makeSounds() {
        Object& root = make("SoundManager", nullptr, false);
        auto source = [&](const char* n) {
            return Ref<AudioSource>(&make(n, &root).addComponent<AudioSource>());
        };
        SoundManager& sm = root.addComponent<SoundManager>();
        sm.gamePlayTracks = {tone("song A", 30), tone("song B", 40)};
        sm.buttonClick = tone("click", 0.05);
        sm.musicSource = source("Music");
        sm.gamePlaySongsSource = source("Songs");
        sm.sfxSource = source("Effects");
        sm.coinParticlsSoundSource = source("Coins");
        sm.typingSfxSource = source("Typing");
        sm.typingSfxSource->clip = tone("typing", 1.5);
        sm.levelFail_CompleteSource = source("LevelEnd");
        root.setActive(true);
        return sm;
    }
    // Real seconds until the panel has typed `text` in full.
    double typingTime(const std::string& text) {
        panel->CloseInstructionPanel();  // stops the level's first dialogue
        // Real time is read before the message starts, so the opening frame counts too. The loop
        // below gives up after 10 real seconds, so a typing that never ends fails the text check
        // instead of hanging the test.
        double start = engine().time().realTime();
        panel->ManualPrintMessage(text);
        TaskHandle h = panel->activeTypingSequence;
        while (panel->sequenceRunning(h) && engine().time().realTime() - start < 10) engine().runFrames(1);
        EXPECT_EQ(typed->text, text);
        return engine().time().realTime() - start;
    }
};

TEST_F(InstructionPanelTest, FiftyCharactersTakeOneSecondOfRealTimeAlsoWhenTheGameRunsSlow) {
    buildLevel();
    const std::string fifty(50, 'x');
    // At scale 0.01 one real second is only 0.01 s of game time. Typing paced by game time would
    // need about 100 real seconds for the fifty letters and run into the limit in typingTime.
    for (float scale : {1.f, 0.01f}) {
        SCOPED_TRACE(scale);
        engine().time().setTimeScale(scale);
        double took = typingTime(fifty);
        // 50 letters 0.02 s apart, then the closing frame.
        EXPECT_NEAR(took, 1.0, 2.5 / 60);
        // The top bar holds the whole text as well, and the end of the typing does not close the
        // panel; that takes a call to CloseInstructionPanel.
        EXPECT_EQ(bar->text, fifty);
        EXPECT_TRUE(panelObject->activeSelf());
    }
}

TEST_F(InstructionPanelTest, AnEmptyDialogueOpensThePanelWithEmptyTextsAndEndsAfterOneFrame) {
    buildLevel();
    panel->CloseInstructionPanel();
    // Leftover text in both fields makes the empty results below meaningful: they can only come
    // from the new message clearing them.
    bar->text = "old";
    typed->text = "old";
    panel->ManualPrintMessage("");
    TaskHandle h = panel->activeTypingSequence;
    EXPECT_TRUE(panelObject->activeSelf());
    EXPECT_EQ(bar->text, "");
    EXPECT_EQ(typed->text, "");
    // Even with nothing to type the sequence is still running right after the call, and it takes
    // one frame to finish.
    EXPECT_TRUE(panel->sequenceRunning(h));
    engine().runFrames(1);
    EXPECT_FALSE(panel->sequenceRunning(h));
}

TEST_F(InstructionPanelTest, ClosingMidTypingStopsTheTypingAndKeepsWhatWasTyped) {
    buildLevel();
    const std::string text = "Drive the tractor to the field by the barn.";
    panel->CloseInstructionPanel();
    panel->ManualPrintMessage(text);
    // At 0.02 s a letter, 0.2 s types about ten of the 43 letters. The bounds below are loose so
    // that a frame more or less does not matter.
    engine().run(0.2);
    panel->CloseInstructionPanel();
    std::string kept = typed->text;
    EXPECT_GT(kept.size(), 3u);
    EXPECT_LT(kept.size(), text.size());
    // Searching backwards from position 0 can only match at the very start, so a result of 0 means
    // the kept text is a prefix of the message.
    EXPECT_EQ(text.rfind(kept, 0), 0u);
    EXPECT_FALSE(panel->sequenceRunning(panel->activeTypingSequence));
    EXPECT_FALSE(panelObject->activeSelf());
    // The 33 or so letters left would need about 0.7 s, so a typing that was still alive would
    // have changed the text by the end of this second.
    engine().run(1);
    EXPECT_EQ(typed->text, kept);
}

TEST_F(InstructionPanelTest, OnlyAClosingAtTheFirstCheckpointArmsTheLevelTimer) {
    buildLevel([](LevelMeta& l) {
        l.isTimeOn = true;
        l.timeAlotedPerLevel = 90;
    });
    ASSERT_TRUE(timer->stopTimer);
    // The slow scale is set by hand so that the return to 1 below is visibly the work of the
    // closing.
    engine().time().setTimeScale(0.01f);
    panel->CloseInstructionPanel();
    EXPECT_EQ(engine().time().timeScale(), 1.f);
    EXPECT_FALSE(timer->stopTimer);
    EXPECT_EQ(timer->time, 90.f);
    EXPECT_TRUE(pauseButton->activeSelf());

    // Letting the countdown run takes the time away from 90, so a second arming would show up as a
    // jump back to the full allowance.
    engine().run(5);
    level->UpdateLevelCheckpoint();
    panel->ShowInstructionText(1, 1);
    float left = timer->time;
    // The timer is stopped by hand before the second closing. Had that closing armed it again,
    // stopTimer would be false and the time would differ from the value just read.
    timer->stopTimer = true;
    panel->CloseInstructionPanel();
    EXPECT_TRUE(timer->stopTimer);
    EXPECT_EQ(timer->time, left);
}

TEST_F(InstructionPanelTest, ADialogueShownTwiceSaysWhatIsLeftEachTime) {
    // After riding and after hitching both show dialogue 1; the texts in turn tell them apart.
    buildLevel([](LevelMeta& l) {
        l.dialoguesInTurn = {"Walk to the tractor and ride.", "Hitch the plough in the blue circle.",
                             "Plough on: drive to the field."};
    });
    ASSERT_TRUE(panelObject->activeSelf());
    struct Step {
        int dialogue;
        const char* shown;
    };
    EXPECT_EQ(bar->text, "Walk to the tractor and ride.");
    // The opening dialogue has used the first text in turn, so two requests for dialogue 1 take
    // the second and third. The list is then used up and the number counts again, from 0: 3 gives
    // the last of the rig's four dialogues, 1 gives its second.
    for (Step s : {Step{1, "Hitch the plough in the blue circle."}, Step{1, "Plough on: drive to the field."},
                   Step{3, "Take the crop home."}, Step{1, "Drive to the tools."}}) {
        panel->ShowInstructionText(s.dialogue, s.dialogue);
        EXPECT_EQ(bar->text, s.shown) << "dialogue " << s.dialogue;
    }
}

TEST_F(InstructionPanelTest, TheTopBarShowsTheShortFormOfALongTextAndThePanelTypesItWhole) {
    const std::string longHitch =
        "Hitch the plough at the tool yard's blue circle, then drive it all the way to "
        "the green circle in the ploughed field.";
    // The two lists are matched by position. An empty short form and a missing one both fall back
    // to the full text on the bar, which the first and third texts check.
    buildLevel([&](LevelMeta& l) {
        l.dialoguesInTurn = {"Walk to the tractor and ride.", longHitch, "Plough on: drive to the field."};
        // No short form for the first, one for the second; the third has no entry at all.
        l.topBarInTurn = {"", "Hitch the plough, then to the field."};
    });
    struct Step {
        int dialogue;
        std::string panel, bar;
    } steps[] = {
        {1, longHitch, "Hitch the plough, then to the field."},
        {1, "Plough on: drive to the field.", "Plough on: drive to the field."},
        // Past the texts in turn the numbered dialogue shows on both, whatever short forms there are.
        {3, "Take the crop home.", "Take the crop home."},
    };
    // Waits for the current typing to end, with the same 10 second limit as typingTime. The long
    // text has 117 letters and needs about 2.3 s, so it fits well inside.
    auto typeOut = [&] {
        TaskHandle h = panel->activeTypingSequence;
        double start = engine().time().realTime();
        while (panel->sequenceRunning(h) && engine().time().realTime() - start < 10) engine().runFrames(1);
    };
    EXPECT_EQ(bar->text, "Walk to the tractor and ride.");
    typeOut();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.panel);
        panel->ShowInstructionText(s.dialogue, s.dialogue);
        // The bar is compared before and after the typing: it gets its text at once, and the
        // letters appearing in the panel do not alter it.
        EXPECT_EQ(bar->text, s.bar);
        typeOut();
        EXPECT_EQ(typed->text, s.panel);
        EXPECT_EQ(bar->text, s.bar);
    }
}

TEST_F(InstructionPanelTest, ClosingThePanelStartsTheMusicOnlyWhenItIsSilent) {
    // The sound manager is set up ahead of the level, so it is there when the first dialogue opens
    // and closes.
    SoundManager& sm = makeSounds();
    buildLevel();
    EXPECT_FALSE(sm.gamePlaySongsSource->isPlaying());
    panel->CloseInstructionPanel();
    ASSERT_TRUE(sm.gamePlaySongsSource->isPlaying());
    EXPECT_EQ(sm.gamePlaySongsSource->clip->name(), "song A");

    // Moving on to the second track makes a restart recognisable: starting again from the first
    // would bring back song A and track index 0, while song B has index 1.
    sm.playNextGamePlaySongTrack();
    ASSERT_EQ(sm.gamePlaySongsSource->clip->name(), "song B");
    engine().run(1);
    panel->ShowInstructionText(1, 1);
    panel->CloseInstructionPanel();
    EXPECT_TRUE(sm.gamePlaySongsSource->isPlaying());
    EXPECT_EQ(sm.gamePlaySongsSource->clip->name(), "song B");
    EXPECT_EQ(sm.currentGPTrack, 1);
}

}  // namespace
}  // namespace furrow
