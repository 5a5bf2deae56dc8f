// The clip player: keyframes posing child parts, looping and one-shot clips,
// cross-fades, and clips it does not have.
#include <gtest/gtest.h>

#include "../../support/temp_engine.h"
#include "platform/anim/anim_player.h"
#include "platform/core/object.h"
#include "platform/engine/engine.h"
#include "platform/platform_classes.h"
#include "platform/scene/scenes.h"

namespace furrow {
namespace {

// The part is a path of child names below the object that holds the player, such as "Legs/Leg"; an
// empty path means that object itself.
AnimTrack track(std::string part, std::vector<AnimKey> keys) {
    return AnimTrack{std::move(part), std::move(keys)};
}
AnimKey key(float t, Vec3 p, Vec3 r = {}) {
    return AnimKey{t, p, r};
}

class AnimPlayerTest : public testing::TempEngineTest {
protected:
    // Registering the classes lets the barn scene name AnimPlayer by its type string. The frame at
    // the end gives the new component its first hooks before a test plays anything.
    void SetUp() override {
        registerPlatformClasses();
        startEngine("furrow-anim-");
        Object& cow = engine().createObject("Cow");
        leg_ = &engine().createObject("Leg", &engine().createObject("Legs", &cow));
        head_ = &engine().createObject("Head", &cow);
        anim_ = &cow.addComponent<AnimPlayer>();
        // The leg swings 0 -> 30 -> 0 degrees about x each second.
        anim_->clips.push_back(
            {"walk",
             1.0f,
             true,
             {track("Legs/Leg", {key(0, {}, {0, 0, 0}), key(0.5f, {}, {30, 0, 0}), key(1.0f, {}, {0, 0, 0})}),
              track("Head", {key(0, {0, 1, 0})})}});
        // The head lunges forward 1 m over half a second and stays there.
        anim_->clips.push_back(
            {"attack", 0.5f, false, {track("Head", {key(0, {0, 1, 0}), key(0.5f, {0, 1, 1})})}});
        // A single key holds one pose for the whole clip. It puts the head at y = 0, a metre below
        // its place in "walk", which gives the cross-fade a distance to measure.
        anim_->clips.push_back({"death", 1.0f, false, {track("Head", {key(0, {0, 0, 0})})}});
        engine().runFrames(1);
    }
    float legPitch() const { return leg_->localRotation().eulerAngles().x; }

    Object* leg_ = nullptr;
    Object* head_ = nullptr;
    AnimPlayer* anim_ = nullptr;
};

TEST_F(AnimPlayerTest, KeysAreBlendedAndALoopWraps) {
    ASSERT_TRUE(anim_->play("walk"));
    // A quarter second is half the way to the key at 0.5 s, so half of 30 degrees. The leg turns
    // 60 degrees a second, about one degree a frame at 60 frames a second, so the tolerance allows
    // for a frame and a half.
    engine().run(0.25);
    EXPECT_NEAR(legPitch(), 15.0f, 1.5f) << "halfway between the first two keys";
    engine().run(0.25);
    EXPECT_NEAR(legPitch(), 30.0f, 1.5f);
    // The clip has now played 2.5 s, which wraps to 0.5 s in a lap of one second. currentTime()
    // gives the place in the lap, not the total.
    engine().run(2.0);  // two more laps
    EXPECT_TRUE(anim_->isPlaying("walk"));
    EXPECT_NEAR(legPitch(), 30.0f, 1.5f) << "the same place in the lap";
    EXPECT_NEAR(anim_->currentTime(), 0.5f, 0.03f);
}

TEST_F(AnimPlayerTest, AOneShotClipEndsAndHoldsItsLastPose) {
    anim_->play("attack");
    engine().run(0.3);
    EXPECT_TRUE(anim_->isPlaying("attack"));
    EXPECT_FALSE(anim_->isPlaying("walk"));
    // 0.6 s in all is past the clip's 0.5 s. The clip no longer counts as playing, yet the head
    // stays where the last key put it.
    engine().run(0.3);
    EXPECT_FALSE(anim_->isPlaying("attack"));
    EXPECT_FALSE(anim_->isPlaying());
    EXPECT_NEAR(head_->localPosition().z, 1.0f, 1e-4f);
    // Played again after its end, it starts over.
    anim_->play("attack");
    EXPECT_TRUE(anim_->isPlaying("attack"));
    // No frame has run since play(), so the first key must have been applied by the call itself.
    EXPECT_NEAR(head_->localPosition().z, 0.0f, 1e-4f);
}

TEST_F(AnimPlayerTest, PlayingTheCurrentClipDoesNotRestartIt) {
    anim_->play("walk");
    engine().run(0.4);
    // Taken 0.4 s into the lap; a restart would bring the clock back to 0.
    const float t = anim_->currentTime();
    anim_->play("walk");
    EXPECT_FLOAT_EQ(anim_->currentTime(), t);
}

TEST_F(AnimPlayerTest, CrossFadeBlendsFromTheOldPoseToTheNewOne) {
    anim_->play("walk");  // the head stands at y = 1
    engine().run(0.1);
    ASSERT_NEAR(head_->localPosition().y, 1.0f, 1e-4f);
    // The second argument is the length of the fade in seconds. After 0.5 s the weight of the new
    // clip is 0.5, and the head stands at 0.5 * 1 + 0.5 * 0 = 0.5.
    ASSERT_TRUE(anim_->crossFade("death", 1.0f));  // the head goes to y = 0
    EXPECT_TRUE(anim_->isPlaying("death"));
    engine().run(0.5);
    EXPECT_NEAR(anim_->fadeWeight(), 0.5f, 0.03f);
    EXPECT_NEAR(head_->localPosition().y, 0.5f, 0.03f) << "half of each pose";
    // 1.1 s in all is past both the fade and the one second of "death", so the head rests wholly
    // in that clip's last pose.
    engine().run(0.6);
    EXPECT_FLOAT_EQ(anim_->fadeWeight(), 1.0f);
    EXPECT_NEAR(head_->localPosition().y, 0.0f, 1e-4f);
}

TEST_F(AnimPlayerTest, TheClockIsTheGamesScaledTime) {
    anim_->play("attack");
    engine().time().setTimeScale(0);
    // One second is twice the length of the clip, so any leak of real time into the player would
    // end it here.
    engine().run(1.0);
    EXPECT_TRUE(anim_->isPlaying("attack")) << "a paused game holds the clip";
    EXPECT_NEAR(head_->localPosition().z, 0.0f, 1e-4f);
    engine().time().setTimeScale(1);
    engine().run(0.6);
    EXPECT_FALSE(anim_->isPlaying("attack"));
}

TEST_F(AnimPlayerTest, AnUnknownClipIsOneLogLineAndChangesNothing) {
    anim_->play("walk");
    // Only lines written from here on are counted, whatever the set-up has logged.
    const std::size_t before = engine().log().lines().size();
    // Three refusals through two different methods leave one line between them, so a game asking
    // every frame does not fill the log.
    EXPECT_FALSE(anim_->play("gallop"));
    EXPECT_FALSE(anim_->crossFade("gallop"));
    EXPECT_FALSE(anim_->play("gallop"));
    int lines = 0;
    for (std::size_t i = before; i < engine().log().lines().size(); ++i)
        if (engine().log().lines()[i].text.find("no clip named \"gallop\"") != std::string::npos) ++lines;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(anim_->isPlaying("walk"));
}

TEST_F(AnimPlayerTest, ClipsAreReadFromSceneFields) {
    // The track has an empty part, so the keys turn the hen itself and the test can read the angle
    // from its own rotation.
    writeContent("scenes/barn.json", R"({"objects": [{"name": "Hen", "components": [{"type": "AnimPlayer",
        "fields": {"playOnStart": "peck", "clips": [{"name": "peck", "length": 0.4, "loop": false,
        "tracks": [{"part": "", "keys": [{"time": 0, "rotation": [0, 0, 0]}, {"time": 0.4, "rotation": [40, 0, 0]}]}]}]}}]}]})");
    writeContent("build.json", R"({"scenes": [{"name": "Barn", "file": "scenes/barn.json"}]})");
    // The build list has to be read first, because byName() finds the barn through it.
    ASSERT_TRUE(engine().scenes().readBuildList());
    ASSERT_TRUE(engine().scenes().loadNow(*engine().scenes().byName("Barn")));
    // playOnStart takes effect once the loaded component has had its first frame.
    engine().runFrames(1);
    Object* hen = engine().find("Hen");
    ASSERT_NE(hen, nullptr);
    auto* anim = hen->getComponent<AnimPlayer>();
    ASSERT_NE(anim, nullptr);
    EXPECT_TRUE(anim->isPlaying("peck"));
    engine().run(0.5);
    EXPECT_FALSE(anim->isPlaying("peck"));
    EXPECT_NEAR(hen->localRotation().eulerAngles().x, 40.0f, 0.5f);
}

}  // namespace
}  // namespace furrow
