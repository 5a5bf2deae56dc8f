// Keys and axes as the game reads them frame by frame.
#include <gtest/gtest.h>

#include "platform/input/input.h"

namespace furrow {
namespace {

// Feeds key presses and axis values to an Input and reads them back as a game would. Key events
// wait until beginFrame(), which turns them into held, down and up states for that one frame. Axes
// are worked out from the held keys unless a value has been set for them.
TEST(InputTest, APressShowsAsDownForOneFrameThenHeldUntilReleased) {
    Input in;
    in.pressKey(Key::PageUp);
    EXPECT_FALSE(in.key(Key::PageUp));  // takes effect with the next frame
    in.beginFrame();
    EXPECT_TRUE(in.key(Key::PageUp));
    EXPECT_TRUE(in.keyDown(Key::PageUp));
    // With no new event, this frame clears the down state but keeps the key held.
    in.beginFrame();
    EXPECT_TRUE(in.key(Key::PageUp));
    EXPECT_FALSE(in.keyDown(Key::PageUp));
    in.releaseKey(Key::PageUp);
    in.beginFrame();
    EXPECT_FALSE(in.key(Key::PageUp));
    EXPECT_TRUE(in.keyUp(Key::PageUp));
    in.beginFrame();
    EXPECT_FALSE(in.keyUp(Key::PageUp));
}

// Both events arrive before the same beginFrame(), so down and up are true together while the key
// is not held. Looking only at the final key state would lose the tap.
TEST(InputTest, ATapWithinOneFrameStillCounts) {
    Input in;
    in.pressKey(Key::Escape);
    in.releaseKey(Key::Escape);
    in.beginFrame();
    EXPECT_TRUE(in.keyDown(Key::Escape));
    EXPECT_TRUE(in.keyUp(Key::Escape));
    EXPECT_FALSE(in.key(Key::Escape));
}

TEST(InputTest, MovementAxesComeFromArrowsAndWasd) {
    struct Case {
        Key key;
        const char* axis;
        float value;
    };
    for (Case c :
         {Case{Key::Left, "Horizontal", -1}, Case{Key::A, "Horizontal", -1},
          Case{Key::Right, "Horizontal", 1}, Case{Key::D, "Horizontal", 1}, Case{Key::Up, "Vertical", 1},
          Case{Key::W, "Vertical", 1}, Case{Key::Down, "Vertical", -1}, Case{Key::S, "Vertical", -1}}) {
        // A fresh Input for each key, so no earlier key adds to the axis.
        Input in;
        in.pressKey(c.key);
        in.beginFrame();
        EXPECT_EQ(in.axis(c.axis), c.value) << keyName(c.key);
    }
    Input both;
    both.pressKey(Key::Left);
    both.pressKey(Key::Right);
    both.beginFrame();
    // Opposite keys cancel out: -1 + 1 = 0.
    EXPECT_EQ(both.axis("Horizontal"), 0);
}

TEST(InputTest, ASetAxisOverridesTheKeysAndIsClamped) {
    Input in;
    in.pressKey(Key::Right);
    in.beginFrame();
    // Works at once, without another beginFrame(), and wins over the held Right key until
    // clearAxis() hands the axis back to the keys.
    in.setAxis("Horizontal", -3);
    EXPECT_EQ(in.axis("Horizontal"), -1);
    in.clearAxis("Horizontal");
    EXPECT_EQ(in.axis("Horizontal"), 1);
    EXPECT_EQ(in.axis("Unknown"), 0);
}

TEST(InputTest, KeyNamesRoundTrip) {
    for (Key k : {Key::A, Key::Num7, Key::PageDown, Key::Escape, Key::F11})
        EXPECT_EQ(keyFromName(keyName(k)), k);
    // An unknown name gives Key::None.
    EXPECT_EQ(keyFromName("Banana"), Key::None);
}

}  // namespace
}  // namespace furrow
