#pragma once

#include <cstdint>

// One collider of a placed piece that the runner must keep clear of, in the frame of the
// piece's main route: metres along it, height above it and sideways from it (right positive).
struct PieceHazard {
  enum class Kind : std::uint8_t {
    Obstacle,  // a wall, a bar or a moving obstacle: touching it ends the run
    Stumble,   // roots: touching them is a stumble
    Water,     // a gap or the drop beside a ledge: the runner's feet going in is a fall
    Crystal,   // in the balloon's way: the basket hitting it takes a hit
  };
  Kind kind = Kind::Obstacle;
  float from = 0.0f, to = 0.0f;
  float bottom = 0.0f, top = 0.0f;
  float left = 0.0f, right = 0.0f;
};
