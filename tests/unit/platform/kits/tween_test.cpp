// The tween kit: real-time delayed calls that fire while the game is paused,
// tweens played, stopped and rewound by id, loops and yoyos, easing, fades, and
// tweens configured in scene files.
#include <gtest/gtest.h>

#include "../nav/nav_test_support.h"
#include "platform/kits/tween.h"
#include "platform/scene/scenes.h"
#include "platform/ui/image.h"

namespace furrow::navtest {
namespace {

using TweenKitTest = EngineTest;

// Builds a fresh object for each call, so two calls with the same id give two separate tweens that
// one play, stop or rewind reaches together. The tween is returned unplayed: callers still set
// loops, delay, ease or clock on the reference before starting it. That reference dies with its
// object.
Tween& moveTween(Engine& e, const char* id, Vec3 from, Vec3 to, float duration) {
    Object& o = e.createObject(std::string("Tweened ") + id);
    Tween& t = o.addComponent<Tween>();
    t.id = id;
    t.kind = TweenKind::Move;
    t.from = from;
    t.to = to;
    t.duration = duration;
    return t;
}

TEST_F(TweenKitTest, RealTimeDelayedCallFiresWhileTimeScaleIsZero) {
    Object& button = engine().createObject("ResetButton");
    auto& owner = button.addComponent<Component>();
    engine().runFrames(1);
    // The clock is frozen before the calls are made, so whatever fires before the scale goes back
    // to 1 was counted in real time. The first two calls name no clock and still fire, which makes
    // real time the default; only the third asks for game time.
    engine().time().setTimeScale(0);
    int ownedFired = 0, kitFired = 0, scaledFired = 0;
    Tweens::delayedCall(owner, 0.5f, [&] { ++ownedFired; });
    Tweens::delayedCall(engine(), 0.5f, [&] { ++kitFired; });
    Tweens::delayedCall(
        owner, 0.5f, [&] { ++scaledFired; }, Clock::Scaled);
    engine().run(0.4);
    EXPECT_EQ(ownedFired, 0);
    EXPECT_EQ(kitFired, 0);
    // 0.4 s and then 0.2 s straddle the 0.5 s delay, so the pair of checks catches both an early
    // and a missing call.
    engine().run(0.2);
    EXPECT_EQ(ownedFired, 1);
    EXPECT_EQ(kitFired, 1);
    EXPECT_EQ(scaledFired, 0) << "game time stands still at time scale 0";
    engine().run(2.0);
    EXPECT_EQ(ownedFired, 1) << "fires once";
    engine().time().setTimeScale(1);
    // The scaled call gained nothing during the 2.6 s of pause and still needs its whole 0.5 s of
    // game time, which 0.6 s covers.
    engine().run(0.6);
    EXPECT_EQ(scaledFired, 1);
}

TEST_F(TweenKitTest, DelayedCallIsDroppedWithItsOwner) {
    Object& panel = engine().createObject("Panel");
    auto& owner = panel.addComponent<Component>();
    int fired = 0;
    Tweens::delayedCall(owner, 0.5f, [&] { ++fired; });
    engine().runFrames(1);
    // Only one frame has passed, so the call is still pending when its owner goes.
    engine().destroy(panel);
    engine().run(1.0);
    EXPECT_EQ(fired, 0);

    // Kit-owned calls live on through scene loads.
    writeContent("build.json", R"({"scenes": [{"name": "A", "file": "a.json"}]})");
    writeContent("a.json", R"({"objects": [{"name": "Thing"}]})");
    ASSERT_TRUE(engine().scenes().readBuildList());
    Tweens::delayedCall(engine(), 0.5f, [&] { ++fired; });
    // The load comes straight after scheduling, so the call has to survive it while pending. Both
    // calls share one counter: the final 1 is this call alone, as the panel's added nothing.
    ASSERT_TRUE(engine().scenes().loadNow(*engine().scenes().byName("A")));
    engine().run(1.0);
    EXPECT_EQ(fired, 1);
}

TEST_F(TweenKitTest, PlayedAndRewoundById) {
    Tween& a = moveTween(engine(), "hint", {0, 0, 0}, {10, 0, 0}, 1.0f);
    Tween& b = moveTween(engine(), "hint", {0, 5, 0}, {0, 15, 0}, 1.0f);
    Tween& other = moveTween(engine(), "arrow", {1, 1, 1}, {2, 2, 2}, 1.0f);
    // Parked outside its own from-to range, so any write by this tween would show.
    other.object().setLocalPosition({7, 7, 7});
    engine().runFrames(1);
    EXPECT_EQ(a.object().localPosition(), Vec3{}) << "nothing moves before play";

    EXPECT_EQ(Tweens::play(engine(), "hint"), 2);
    engine().run(0.5);
    EXPECT_NEAR(a.object().localPosition().x, 5.0f, 0.2f);
    EXPECT_NEAR(b.object().localPosition().y, 10.0f, 0.2f);
    EXPECT_EQ(other.object().localPosition(), (Vec3{7, 7, 7})) << "another id is left alone";
    EXPECT_TRUE(a.isPlaying());

    EXPECT_EQ(Tweens::stop(engine(), "hint"), 2);
    // The place it stopped at is remembered rather than taken as 5, because frame steps need not
    // land exactly on half a second. At 10 units per second the next 0.25 s adds 2.5.
    float stoppedAt = a.object().localPosition().x;
    engine().run(0.5);
    EXPECT_EQ(a.object().localPosition().x, stoppedAt);
    Tweens::play(engine(), "hint");  // on from where it stopped
    engine().run(0.25);
    EXPECT_NEAR(a.object().localPosition().x, stoppedAt + 2.5f, 0.2f);
    // Playing time is now 0.5 + 0.25 + 1.0 = 1.75 s against a duration of 1 s. The tween must end
    // on its target exactly, hence the comparison without tolerance.
    engine().run(1.0);
    EXPECT_EQ(a.object().localPosition(), (Vec3{10, 0, 0}));
    EXPECT_TRUE(a.isComplete());
    EXPECT_FALSE(a.isPlaying());

    // Rewinding writes the from values at once, with no frame run in between, and also reaches
    // tweens that have already completed.
    EXPECT_EQ(Tweens::rewind(engine(), "hint"), 2);
    EXPECT_EQ(a.object().localPosition(), (Vec3{0, 0, 0}));
    EXPECT_EQ(b.object().localPosition(), (Vec3{0, 5, 0}));
    EXPECT_FALSE(a.isPlaying());
    engine().run(0.5);
    EXPECT_EQ(a.object().localPosition(), (Vec3{0, 0, 0})) << "a rewound tween waits for play";
    Tweens::play(engine(), "hint");
    engine().run(1.1);
    EXPECT_EQ(a.object().localPosition(), (Vec3{10, 0, 0})) << "plays again from the start";

    EXPECT_EQ(Tweens::play(engine(), "nobody"), 0);
}

// A loop is one 1 s leg, -1 means endless, and Yoyo turns every second leg round. Yoyo at 1.5 s is
// halfway through the way back, 4 - 2 = 2; Restart at 2.5 s is halfway through its third run,
// again 2. An odd number of yoyo legs ends at the far end, an even number at the start.
TEST_F(TweenKitTest, LoopsRestartAndYoyo) {
    struct Case {
        const char* what;
        int loops;
        TweenLoop type;
        double seconds;
        float expectX;
        bool playing;
    } cases[] = {
        {"yoyo twice ends back at the start", 2, TweenLoop::Yoyo, 2.5, 0.0f, false},
        {"yoyo forever, at the far end", -1, TweenLoop::Yoyo, 1.0, 4.0f, true},
        {"yoyo forever, back home", -1, TweenLoop::Yoyo, 4.0, 0.0f, true},
        {"yoyo forever, on the way back", -1, TweenLoop::Yoyo, 1.5, 2.0f, true},
        {"restart forever, halfway again", -1, TweenLoop::Restart, 2.5, 2.0f, true},
        {"restart three times ends at the end", 3, TweenLoop::Restart, 3.5, 4.0f, false},
        {"three yoyo legs end at the far end", 3, TweenLoop::Yoyo, 3.5, 4.0f, false},
    };
    for (auto& c : cases) {
        Tween& t = moveTween(engine(), c.what, {0, 0, 0}, {4, 0, 0}, 1.0f);
        t.loops = c.loops;
        t.loopType = c.type;
        engine().runFrames(1);
        t.play();
        // Frames of 1/64 s add up exactly, so loop ends fall on frame boundaries.
        engine().run(c.seconds, 1.0 / 64.0);
        EXPECT_NEAR(t.object().localPosition().x, c.expectX, 1e-3f) << c.what;
        EXPECT_EQ(t.isPlaying(), c.playing) << c.what;
        // The endless cases would otherwise keep running through the cases after them.
        engine().destroy(t.object());
    }
}

TEST_F(TweenKitTest, RealTimeTweenRunsWhilePaused) {
    // Both tweens share an id, so a single play starts them and the clock setting is the only
    // difference.
    Tween& real = moveTween(engine(), "pauseMenu", {0, 0, 0}, {1, 0, 0}, 1.0f);
    real.ignoreTimeScale = true;
    Tween& scaled = moveTween(engine(), "pauseMenu", {0, 0, 0}, {1, 0, 0}, 1.0f);
    engine().runFrames(1);
    engine().time().setTimeScale(0);
    Tweens::play(engine(), "pauseMenu");
    engine().run(0.5);
    EXPECT_NEAR(real.object().localPosition().x, 0.5f, 0.03f);
    EXPECT_EQ(scaled.object().localPosition().x, 0.0f);
}

TEST_F(TweenKitTest, DelayHoldsEachPlay) {
    Tween& t = moveTween(engine(), "late", {0, 0, 0}, {1, 0, 0}, 1.0f);
    t.delay = 0.5f;
    // Away from the from value, so a tween that wrote its start during the delay would be caught.
    t.object().setLocalPosition({9, 9, 9});
    engine().runFrames(1);
    t.play();
    engine().run(0.4);
    EXPECT_EQ(t.object().localPosition(), (Vec3{9, 9, 9})) << "untouched during the delay";
    // 1.0 s since play less the 0.5 s delay leaves half of the 1 s move.
    engine().run(0.6);
    EXPECT_NEAR(t.object().localPosition().x, 0.5f, 0.03f);
}

// The expected values follow from the formulas: OutQuad at 0.25 is 1 - 0.75² = 0.4375, InOutQuad
// is 2 · 0.25² = 0.125, and OutCubic is 1 - 0.75³ = 0.578125.
TEST_F(TweenKitTest, EasingCurves) {
    struct Case {
        TweenEase ease;
        float at25, at50;
    } cases[] = {
        {TweenEase::Linear, 0.25f, 0.5f},         {TweenEase::InQuad, 0.0625f, 0.25f},
        {TweenEase::OutQuad, 0.4375f, 0.75f},     {TweenEase::InOutQuad, 0.125f, 0.5f},
        {TweenEase::InCubic, 0.015625f, 0.125f},  {TweenEase::OutCubic, 0.578125f, 0.875f},
        {TweenEase::InOutSine, 0.1464466f, 0.5f},
    };
    for (auto& c : cases) {
        EXPECT_FLOAT_EQ(easeValue(c.ease, 0), 0) << static_cast<int>(c.ease);
        EXPECT_FLOAT_EQ(easeValue(c.ease, 1), 1) << static_cast<int>(c.ease);
        EXPECT_NEAR(easeValue(c.ease, 0.25f), c.at25, 1e-5f) << static_cast<int>(c.ease);
        EXPECT_NEAR(easeValue(c.ease, 0.5f), c.at50, 1e-5f) << static_cast<int>(c.ease);
    }
    EXPECT_GT(easeValue(TweenEase::OutBack, 0.7f), 1.0f) << "overshoots before settling";
    EXPECT_FLOAT_EQ(easeValue(TweenEase::OutBack, 1), 1);

    // An eased tween follows its curve over time.
    Tween& t = moveTween(engine(), "eased", {0, 0, 0}, {8, 0, 0}, 1.0f);
    t.ease = TweenEase::InQuad;
    engine().runFrames(1);
    t.play();
    engine().run(0.5, 1.0 / 64.0);
    // Half the time squared is 0.25, and 0.25 of 8 is 2; a linear tween would be at 4.
    EXPECT_NEAR(t.object().localPosition().x, 2.0f, 1e-3f);
}

TEST_F(TweenKitTest, FadeScaleAndRotate) {
    Object& hint = engine().createObject("Hint");
    auto& img = hint.addComponent<Image>();
    Tween& fade = hint.addComponent<Tween>();
    fade.id = "hint";
    fade.kind = TweenKind::Fade;
    // A fade takes its alpha from x. The zeros in y and z must not reach the colour, which the
    // check on red confirms.
    fade.from = {1, 0, 0};
    fade.to = {0, 0, 0};
    Tween& grow = hint.addComponent<Tween>();
    grow.id = "hint";
    grow.kind = TweenKind::Scale;
    grow.from = {1, 1, 1};
    grow.to = {2, 2, 2};
    Tween& spin = hint.addComponent<Tween>();
    spin.id = "hint";
    spin.kind = TweenKind::Rotate;
    spin.from = {0, 0, 0};
    spin.to = {0, 90, 0};
    engine().runFrames(1);
    EXPECT_EQ(Tweens::play(engine(), "hint"), 3);
    // No duration is set on the three tweens, so the halfway values here rely on a default of one
    // second.
    engine().run(0.5, 1.0 / 64.0);
    EXPECT_NEAR(img.color.a, 0.5f, 1e-3f);
    EXPECT_NEAR(hint.localScale().x, 1.5f, 1e-3f);
    EXPECT_NEAR(hint.localRotation().eulerAngles().y, 45.0f, 0.05f);
    engine().run(0.6);
    EXPECT_EQ(img.color.a, 0.0f);
    EXPECT_EQ(img.color.r, 1.0f) << "only the alpha changes";
    Tweens::rewind(engine(), "hint");
    EXPECT_EQ(img.color.a, 1.0f);
    EXPECT_EQ(hint.localScale(), Vec3::one());
}

TEST_F(TweenKitTest, SceneFileBobbingArrowAndHint) {
    writeContent("build.json", R"({"scenes": [{"name": "Farm", "file": "farm.json"}]})");
    // The arrow is relative, so its 0.5 is added to the placed height of 2, and it starts by
    // itself. The hint has no playOnStart and waits to be played by id; its completion activates
    // the object named Done.
    writeContent("farm.json", R"({"objects": [
        {"name": "Arrow", "position": [3, 2, 0], "components": [{"type": "Tween", "fields": {
            "id": "arrow", "kind": "Move", "from": [0, 0, 0], "to": [0, 0.5, 0], "relative": true,
            "duration": 0.5, "loops": -1, "loopType": "Yoyo", "ease": "InOutQuad", "playOnStart": true}}]},
        {"name": "JoystickHint", "components": [
            {"type": "Image", "fields": {"color": [1, 1, 1, 0]}},
            {"type": "Tween", "fields": {"id": "joystickHint", "kind": "Fade", "from": [0, 0, 0], "to": [1, 0, 0],
             "duration": 0.25, "ignoreTimeScale": true,
             "onComplete": [{"target": "Done", "call": "Object.setActive", "arg": true}]}}]},
        {"name": "Done", "active": false}]})");
    // The build list has to be read before a scene can be looked up by name, and the assert stops
    // the test before the lookup result is dereferenced.
    ASSERT_TRUE(engine().scenes().readBuildList());
    ASSERT_TRUE(engine().scenes().loadNow(*engine().scenes().byName("Farm")))
        << engine().scenes().lastRefusal();
    Object* arrow = engine().find("Arrow");
    ASSERT_NE(arrow, nullptr);
    // Lets the scene start before the timed run. Should this frame count towards the bob, it is
    // 1/32 of a leg, which InOutQuad turns into about 0.001 near the ends, well inside the
    // tolerance.
    engine().runFrames(1, 1.0 / 64.0);
    engine().run(0.5, 1.0 / 64.0);
    EXPECT_NEAR(arrow->localPosition().y, 2.5f, 0.02f) << "top of the bob";
    engine().run(0.5, 1.0 / 64.0);
    EXPECT_NEAR(arrow->localPosition().y, 2.0f, 0.02f) << "back where it was placed";
    EXPECT_NEAR(arrow->localPosition().x, 3.0f, 1e-4f);

    auto* hint = engine().find("JoystickHint")->getComponent<Image>();
    engine().time().setTimeScale(0);
    EXPECT_EQ(Tweens::play(engine(), "joystickHint"), 1);
    // 0.3 s of real time outlasts the 0.25 s fade, so both the fade and its completion action have
    // to run while the game is paused.
    engine().run(0.3);
    EXPECT_EQ(hint->color.a, 1.0f);
    EXPECT_TRUE(engine().find("Done")->activeSelf()) << "onComplete ran";
}

}  // namespace
}  // namespace furrow::navtest
