/*
 * Feeds an InputState directly, without an engine, and calls BeginFrame by hand to stand for each
 * frame. The tests queue several changes at once and check which frame each one shows up in,
 * including that transitions last a single frame.
 */
#include "engine/input/input_state.h"

#include <gtest/gtest.h>

namespace {

using engine::InputState;
using engine::KeyCode;
using engine::TouchPhase;

TEST(InputState, KeysTakeOneChangePerFrame) {
  InputState input;
  input.PressKey(KeyCode::Escape);
  input.ReleaseKey(KeyCode::Escape);
  EXPECT_FALSE(input.GetKey(KeyCode::Escape)) << "nothing shows before the input step";

  input.BeginFrame();
  EXPECT_TRUE(input.GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(input.GetKey(KeyCode::Escape));
  EXPECT_TRUE(input.anyKeyDown());
  EXPECT_FALSE(input.GetKeyUp(KeyCode::Escape)) << "the release waits for the next frame";

  input.BeginFrame();
  EXPECT_FALSE(input.GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(input.GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(input.GetKey(KeyCode::Escape));
  EXPECT_FALSE(input.anyKey());

  // An empty queue still makes a frame: the key-up is forgotten even though nothing new came in.
  input.BeginFrame();
  EXPECT_FALSE(input.GetKeyUp(KeyCode::Escape));
}

TEST(InputState, DifferentKeysLandTogether) {
  InputState input;
  input.PressKey(KeyCode::A);
  input.PressKey(KeyCode::B);
  // The pointer button is a key with its own code, so it does not block A or B and all three apply
  // in one frame.
  input.PressPointer(0);
  input.BeginFrame();
  EXPECT_TRUE(input.GetKeyDown(KeyCode::A));
  EXPECT_TRUE(input.GetKeyDown(KeyCode::B));
  EXPECT_TRUE(input.GetMouseButtonDown(0));
  EXPECT_FALSE(input.GetMouseButton(1));
}

TEST(InputState, TouchesGoThroughTheirPhases) {
  InputState input;
  // Begin, move and end are queued together. The begin takes the first frame alone, because a move
  // of a finger that just began waits and holds back the end behind it.
  input.BeginTouch(3, {10, 10});
  input.MoveTouch(3, {14, 13});
  input.EndTouch(3);

  input.BeginFrame();
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.GetTouch(0).fingerId, 3);
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(input.GetTouch(0).deltaPosition, (engine::Vector2{0, 0}));

  input.BeginFrame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended) << "the move and the end come in the next frame";
  EXPECT_EQ(input.GetTouch(0).position, (engine::Vector2{14, 13}));
  // The move from (10, 10) to (14, 13) gives (4, 3), and the end applied after it changes the
  // phase but keeps the delta.
  EXPECT_EQ(input.GetTouch(0).deltaPosition, (engine::Vector2{4, 3}));

  input.BeginFrame();
  EXPECT_EQ(input.touchCount(), 0);
}

TEST(InputState, AFingerThatRestsIsStationary) {
  InputState input;
  input.BeginTouch(0, {1, 1});
  input.BeginFrame();
  // The second frame has no event for the finger, which turns Began into Stationary.
  input.BeginFrame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
  input.MoveTouch(0, {2, 1});
  input.BeginFrame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
  input.CancelTouch(0);
  // The finger was Moved, turns Stationary at the start of this frame and is then canceled, still
  // listed.
  input.BeginFrame();
  EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Canceled);
}

TEST(InputState, TextScrollAxesAndGyro) {
  InputState input;
  input.TypeText("ab");
  input.Scroll({0, 1});
  // Scrolling has no limit per frame, so both steps add up to 3.
  input.Scroll({0, 2});
  input.MovePointer({5, 6});
  input.TypeText("c");  // waits, and so does everything fed after it: the order is kept
  // Axis and attitude are set directly, so the waiting "c" does not hold them back.
  input.SetAxis("Horizontal", -1);
  input.SetGyroAttitude({0, 0.7071f, 0, 0.7071f});
  input.BeginFrame();
  EXPECT_EQ(input.inputString(), "ab") << "each typed chunk gets a frame of its own";
  EXPECT_EQ(input.mouseScrollDelta(), (engine::Vector2{0, 3}));
  EXPECT_EQ(input.mousePosition(), (engine::Vector2{5, 6}));
  EXPECT_EQ(input.GetAxis("Horizontal"), -1);
  // An axis that was never set reads as 0.
  EXPECT_EQ(input.GetAxis("Vertical"), 0);
  EXPECT_EQ(input.gyroAttitude().y, 0.7071f);
  input.BeginFrame();
  EXPECT_EQ(input.inputString(), "c");
  // The scroll of the last frame is gone, while the axis below keeps its value.
  EXPECT_EQ(input.mouseScrollDelta(), (engine::Vector2{0, 0}));
  EXPECT_EQ(input.GetAxis("Horizontal"), -1) << "axes hold until changed";
}

}  // namespace
