/*
 * Drives the Input singleton with platform-style events and reads back what game code would see in
 * that frame. State falls into two kinds: held buttons, position and touch count last until an
 * event changes them, while down and up edges and the pointer delta last until EndFrame. Each test
 * therefore plays events, checks, and calls EndFrame to move on to the next frame.
 */
#include <gtest/gtest.h>

#include "support/FreshEngineTest.h"

#include "engine/Input.h"
#include "engine/Singleton.h"

namespace engine {
namespace {

class InputTest : public engine::test::FreshEngineTest {
protected:
    static Input& in() { return Input::Instance(); }
};

TEST_F(InputTest, TapInsideOneFrameShowsBothEdgesThenClears) {
    in().PointerDown({10, 20});
    in().PointerUp({10, 20});
    EXPECT_TRUE(in().GetPointerDown());
    EXPECT_TRUE(in().GetPointerUp());
    // Both edges are kept although the pointer is already up again, so a tap quicker than a frame
    // is not lost.
    EXPECT_FALSE(in().GetPointer());
    EXPECT_TRUE(in().GetMouseButtonDown(0));
    EXPECT_TRUE(in().GetMouseButtonUp(0));
    // The pointer stands in for mouse button 0; other buttons don't follow it.
    EXPECT_FALSE(in().GetMouseButtonDown(1));
    EXPECT_EQ(in().MousePosition(), Vec2(10, 20));

    in().EndFrame();
    EXPECT_FALSE(in().GetPointerDown());
    EXPECT_FALSE(in().GetPointerUp());
    // EndFrame clears the edges but leaves the position.
    EXPECT_EQ(in().PointerPosition(), Vec2(10, 20));
}

TEST_F(InputTest, HeldAcrossFramesWithDownAndUpOnlyOnTheirFrames) {
    in().PointerDown({5, 5});
    EXPECT_TRUE(in().GetPointerDown());
    EXPECT_TRUE(in().GetPointer());
    in().EndFrame();

    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_FALSE(in().GetPointerDown());
        EXPECT_TRUE(in().GetPointer());
        EXPECT_TRUE(in().GetMouseButton(0));
        EXPECT_FALSE(in().GetMouseButton(2));
        EXPECT_FALSE(in().GetPointerUp());
        in().EndFrame();
    }

    in().PointerUp({5, 5});
    EXPECT_TRUE(in().GetPointerUp());
    EXPECT_FALSE(in().GetPointer());
    in().EndFrame();
    EXPECT_FALSE(in().GetPointerUp());
}

TEST_F(InputTest, DeltaSumsMovesOfOneFrameAndIgnoresTheLandingJump) {
    in().PointerMove({100, 100});
    in().EndFrame();
    in().PointerDown({300, 50});  // a finger lands far away: no drag yet
    // Counting the jump would give (200, -50).
    EXPECT_EQ(in().PointerDelta(), Vec2(0, 0));
    in().EndFrame();

    in().PointerMove({310, 50});
    in().PointerMove({315, 45});
    // (10, 0) from the first move plus (5, -5) from the second.
    EXPECT_EQ(in().PointerDelta(), Vec2(15, -5));
    EXPECT_EQ(in().PointerPosition(), Vec2(315, 45));
    in().EndFrame();
    EXPECT_EQ(in().PointerDelta(), Vec2(0, 0));

    // A release at a new place counts as movement too: 320 - 315 = 5.
    in().PointerUp({320, 45});
    EXPECT_EQ(in().PointerDelta(), Vec2(5, 0));
}

TEST_F(InputTest, ReleaseAndPressAgainInOneFrameStaysHeld) {
    in().PointerDown({1, 1});
    in().EndFrame();
    in().PointerUp({1, 1});
    // The last event decides the held state, while both edges of the frame stay visible.
    in().PointerDown({2, 2});
    EXPECT_TRUE(in().GetPointerUp());
    EXPECT_TRUE(in().GetPointerDown());
    EXPECT_TRUE(in().GetPointer());
}

TEST_F(InputTest, RepeatedDownIsNotANewPressAndStrayUpIsNoRelease) {
    in().PointerDown({1, 1});
    in().EndFrame();
    // The pointer is already down, so this acts as a move from x = 1 to x = 4.
    in().PointerDown({4, 1});
    EXPECT_FALSE(in().GetPointerDown());
    EXPECT_EQ(in().PointerDelta(), Vec2(3, 0));
    in().PointerUp({4, 1});
    in().EndFrame();
    // Nothing is held any more, so there is no edge to report.
    in().PointerUp({4, 1});
    EXPECT_FALSE(in().GetPointerUp());
}

TEST_F(InputTest, KeysHaveEdgesAndIgnoreAutoRepeat) {
    in().KeyDown(Key::Back);
    EXPECT_TRUE(in().GetKeyDown(Key::Back));
    EXPECT_TRUE(in().GetKey(Key::Back));
    EXPECT_FALSE(in().GetKey(Key::Space));
    in().EndFrame();

    in().KeyDown(Key::Back);  // system auto-repeat
    EXPECT_FALSE(in().GetKeyDown(Key::Back));
    EXPECT_TRUE(in().GetKey(Key::Back));
    in().KeyUp(Key::Back);
    EXPECT_TRUE(in().GetKeyUp(Key::Back));
    EXPECT_FALSE(in().GetKey(Key::Back));
    in().EndFrame();
    EXPECT_FALSE(in().GetKeyUp(Key::Back));

    in().KeyDown(Key::Escape);
    in().KeyUp(Key::Escape);
    EXPECT_TRUE(in().GetKeyDown(Key::Escape));
    EXPECT_TRUE(in().GetKeyUp(Key::Escape));

    in().KeyDown(Key::Count);  // not a key: ignored
    EXPECT_FALSE(in().GetKey(Key::Count));
}

TEST_F(InputTest, TouchCountIsWhatThePlatformSaysAndNeverNegative) {
    EXPECT_EQ(in().TouchCount(), 0);
    in().SetTouchCount(2);
    in().EndFrame();
    EXPECT_EQ(in().TouchCount(), 2);
    // Falls to 0 and does not keep the earlier 2.
    in().SetTouchCount(-1);
    EXPECT_EQ(in().TouchCount(), 0);
}

}  // namespace
}  // namespace engine
