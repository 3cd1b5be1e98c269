#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "track/piece_type.h"

class TrackPieceTypeDefinition;

// A path node in the model's own frame: position (x right, y up, z forward) and yaw in
// degrees (+90 turns +z towards +x).
struct PiecePathNode {
  float x = 0.0f, y = 0.0f, z = 0.0f;
  float yaw = 0.0f;
};

enum class PieceShapeClass {
  Straight, Slight, Curve, Turn, Junction, ZipLine, Undulate, Stairs, Ledge, Tunnel, Balloon
};

// The layout the generated model of a variation follows: its path routes and where its
// obstacles stand. One description serves the model generator and the content check.
struct PieceShape {
  PieceShapeClass shapeClass = PieceShapeClass::Straight;
  std::vector<PiecePathNode> main;       // "path_default" then "path_left"
  std::vector<PiecePathNode> leftExtra;  // the part of `main` that lies under "path_left"
  std::vector<PiecePathNode> right;      // "path_right"
  float length = 12.0f;                  // straight-ahead extent of the ground
  float obstacleCentre = -1.0f;          // distance of the first obstacle along the path, -1 for none
  float exitYaw = 0.0f;

  static PieceShape For(const TrackPieceTypeDefinition& definition);
  static std::string_view ClassName(PieceShapeClass shapeClass);
};

float PathLength(const std::vector<PiecePathNode>& nodes);
