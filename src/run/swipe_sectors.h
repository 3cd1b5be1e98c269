#pragma once

#include <array>

#include <glm/vec2.hpp>

enum class SwipeDirection { Up, Right, Down, Left };

// A compass sector on the screen, in degrees clockwise from straight up: (after, upTo].
struct SwipeSector {
  float after;
  float upTo;
  SwipeDirection direction;
};

// Everything outside these three sectors is an upward swipe (b > 320 or b <= 40).
inline constexpr std::array<SwipeSector, 3> kSwipeSectors = {{
    {40.0f, 140.0f, SwipeDirection::Right},
    {140.0f, 220.0f, SwipeDirection::Down},
    {220.0f, 320.0f, SwipeDirection::Left},
}};

// A swipe must travel this far (at 160 dpi, scaled with the screen's dpi) to count.
inline constexpr float kMinSwipePixels = 25.0f;
inline constexpr float kReferenceDpi = 160.0f;
// Tilting the device swings the sector borders slightly, so a swipe drawn along the tilted
// screen still reads as the player meant it.
inline constexpr float kTiltBorderShiftDegrees = -2.0f;
inline constexpr float kDegreesPerRadian = 57.2957763671875f;

// The swipe length that counts as a gesture, in pixels; a screen without dpi uses scale 1.
float MinimumSwipeDistance(float screenDpi);
// Bearing of the move from `from` to `to` in [0, 360): 0 up the screen, 90 right, 180
// down, 270 left (screen y points up).
float SwipeBearing(glm::vec2 from, glm::vec2 to);
// The sector a bearing falls in once the borders are shifted by `borderShift` degrees.
SwipeDirection SwipeDirectionForBearing(float bearing, float borderShift);
