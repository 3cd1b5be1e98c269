/*
 * Derives a piece's geometry from its type definition alone: shape class, length, route nodes,
 * exit heading and obstacle centre. PieceShape::For picks one branch by the definition's flags and
 * by words in the type name, and most branches build their route through Arc or Flat. Nodes lie in
 * the piece's own frame, entering at x and z 0 and heading along +z, with negative yaw to the
 * left. The exit heading and obstacle centre are worked out last because they depend on the
 * finished route.
 */
#include "track/piece_shape.h"

#include <cmath>
#include <numbers>

#include "track/track_piece_type_definition.h"

namespace {

bool NameHas(const TrackPieceTypeDefinition& d, std::string_view word) {
  return PieceTypeName(d.TrackType).find(word) != std::string_view::npos;
}

// Evenly spaced nodes along an arc of `length` that bends by `totalYaw` degrees, with a
// height profile added by `heightAt(s)` (s in [0, 1]).
template <typename Height>
std::vector<PiecePathNode> Arc(float length, float totalYaw, int nodes, Height heightAt) {
  std::vector<PiecePathNode> out;
  const float total = totalYaw * std::numbers::pi_v<float> / 180.0f;
  for (int i = 0; i < nodes; ++i) {
    // Needs at least two nodes, since the divisor is nodes - 1; the callers here pass 3 to 26.
    const float s = static_cast<float>(i) / static_cast<float>(nodes - 1);
    PiecePathNode node;
    // A straight piece has no finite radius, so it is laid along z without the division below.
    if (std::fabs(total) < 1e-4f) {
      node.z = length * s;
    } else {
      // A length of 14 bending 30 degrees gives a radius of about 26.7 and a last node near x 3.6,
      // z 13.4. A negative yaw makes the radius negative, which mirrors x and leaves z positive.
      const float radius = length / total;
      const float angle = total * s;
      node.x = radius * (1.0f - std::cos(angle));
      node.z = radius * std::sin(angle);
    }
    node.y = heightAt(s);
    node.yaw = totalYaw * s;
    out.push_back(node);
  }
  out.front() = PiecePathNode{0.0f, heightAt(0.0f), 0.0f, 0.0f};
  return out;
}

std::vector<PiecePathNode> Flat(float length, float totalYaw, int nodes) {
  return Arc(length, totalYaw, nodes, [](float) { return 0.0f; });
}

// How far a failing basket sinks over one balloon straight.
constexpr float kBalloonDrop = 3.0f;

// The first matching word decides, so "Long" wins over "Short" and "Flat", and a long piece is 24
// with or without an obstacle.
float StraightLength(const TrackPieceTypeDefinition& d) {
  if (NameHas(d, "Long")) return 24.0f;
  if (NameHas(d, "Short")) return d.IsObstacle() ? 12.0f : 6.0f;
  if (NameHas(d, "Flat")) return 10.0f;
  return d.IsObstacle() ? 16.0f : 12.0f;
}

}  // namespace

// The enum value is used as the index, so this list must keep the order of PieceShapeClass.
std::string_view PieceShape::ClassName(PieceShapeClass shapeClass) {
  static constexpr std::string_view kNames[] = {"straight", "slight",   "curve", "turn",   "junction", "zipline",
                                                "undulate", "stairs",   "ledge", "tunnel", "balloon"};
  return kNames[static_cast<int>(shapeClass)];
}

// Adds up the straight lines between nodes, so a bend measures slightly short: the 14 long curve
// with four nodes comes to about 13.98. Fewer than two nodes give 0.
float PathLength(const std::vector<PiecePathNode>& nodes) {
  float total = 0.0f;
  for (std::size_t i = 1; i < nodes.size(); ++i)
    total += std::hypot(nodes[i].x - nodes[i - 1].x, nodes[i].y - nodes[i - 1].y, nodes[i].z - nodes[i - 1].z);
  return total;
}

// The branches are tried in order and the first match wins, so a definition with several flags set
// takes the shape of the earliest.
PieceShape PieceShape::For(const TrackPieceTypeDefinition& d) {
  PieceShape shape;
  // Anything not marked slight left bends right, and full curves take their side from the same
  // flag.
  const float side = d.IsSlightLeft ? -1.0f : 1.0f;
  if (d.IsJunction) {
    shape.shapeClass = PieceShapeClass::Junction;
    shape.length = 10.0f;
    shape.main = {{0, 0, 0, 0}, {0, 0, 10, 0}};
    // The left exit is appended to the main route, which therefore ends at yaw -90, while the
    // right route ends at 90. The length of 10 reaches only the corner and leaves out the 5 to the
    // side.
    shape.leftExtra = {{-5, 0, 10, -90}};
    shape.main.insert(shape.main.end(), shape.leftExtra.begin(), shape.leftExtra.end());
    shape.right = {{0, 0, 0, 0}, {0, 0, 10, 0}, {5, 0, 10, 90}};
    shape.exitYaw = -90.0f;
  } else if (d.IsTurnLeft || d.IsTurnRight) {
    shape.shapeClass = PieceShapeClass::Turn;
    // Distance from the entry to the corner. A fast left turn runs to z 6 and ends at x -5 with
    // yaw -90.
    const float reach = NameHas(d, "Fast") ? 6.0f : 10.0f;
    const float turn = d.IsTurnLeft ? -1.0f : 1.0f;
    shape.length = reach;
    shape.main = {{0, 0, 0, 0}, {0, 0, reach, 0}, {5 * turn, 0, reach, 90 * turn}};
    shape.exitYaw = 90.0f * turn;
  } else if (d.IsZipLine) {
    shape.shapeClass = PieceShapeClass::ZipLine;
    shape.length = 70.0f;
    // The wire sags between its towers; 26 nodes, one per letter, carry the grab and hang points.
    shape.main = Arc(70.0f, 0.0f, 26, [](float s) { return -3.0f * std::sin(std::numbers::pi_v<float> * s); });
  } else if (d.IsTransitionTunnel) {
    shape.shapeClass = PieceShapeClass::Tunnel;
    // "Middle" is also found inside "Middle2", so the longer word has to be ruled out. A Middle
    // piece bends -20 and sinks 2; a Middle2 bends 20 and rises 2.
    const bool down = NameHas(d, "Middle") && !NameHas(d, "Middle2");
    const float bend = NameHas(d, "Middle2") ? 20.0f : (NameHas(d, "Middle") ? -20.0f : 0.0f);
    const float rise = NameHas(d, "Middle2") ? 2.0f : (down ? -2.0f : 0.0f);
    shape.length = 30.0f;
    shape.main = Arc(30.0f, bend, 6, [rise](float s) { return rise * s; });
  } else if (d.IsBalloon) {
    shape.shapeClass = PieceShapeClass::Balloon;
    shape.length = NameHas(d, "Short") ? 10.0f : 30.0f;
    shape.main = Flat(shape.length, 0.0f, 3);
    // The straights of the ride carry a second route below the first: a basket that took
    // its second hit drops down it onto the fall piece laid on that branch.
    if (d.TrackType == PieceType::kTPBalloonStraight || d.TrackType == PieceType::kTPBalloonStraightShort)
      shape.right = Arc(shape.length, 0.0f, 3, [](float s) { return -kBalloonDrop * s; });
  } else if (d.IsStairs) {
    shape.shapeClass = PieceShapeClass::Stairs;
    const float rise = NameHas(d, "Down") ? -3.0f : 3.0f;
    shape.length = 12.0f;
    shape.main = Arc(12.0f, 0.0f, 5, [rise](float s) { return rise * s; });
  } else if (NameHas(d, "Undulate") || NameHas(d, "RollingHills")) {
    shape.shapeClass = PieceShapeClass::Undulate;
    const float dir = NameHas(d, "Down") ? -1.0f : 1.0f;
    // A hump reaches 1.5 halfway and comes back to the entry height, while a plain slope ends 1.5
    // higher or lower than it began.
    const bool hump = NameHas(d, "Mid") || NameHas(d, "RollingHills");
    shape.length = 16.0f;
    shape.main = Arc(16.0f, 0.0f, 5, [dir, hump](float s) {
      return hump ? 1.5f * dir * std::sin(std::numbers::pi_v<float> * s) : 1.5f * dir * s;
    });
  } else if (d.IsLedge()) {
    shape.shapeClass = PieceShapeClass::Ledge;
    shape.length = 12.0f;
    shape.main = Flat(12.0f, 0.0f, 4);
  } else if (d.IsCurve) {
    shape.shapeClass = PieceShapeClass::Curve;
    shape.length = 14.0f;
    shape.main = Flat(14.0f, 30.0f * side, d.IsMine ? 5 : 4);
  } else if (d.IsSlight()) {
    shape.shapeClass = PieceShapeClass::Slight;
    shape.length = d.IsObstacle() ? 16.0f : 12.0f;
    shape.main = Flat(shape.length, 15.0f * side, 4);
  } else {
    shape.shapeClass = PieceShapeClass::Straight;
    shape.length = StraightLength(d);
    shape.main = Flat(shape.length, 0.0f, 3);
  }
  // Turns and junctions have set their exit heading already; the others leave along their last
  // node, such as -15 for a slight left.
  if (shape.shapeClass != PieceShapeClass::Turn && shape.shapeClass != PieceShapeClass::Junction)
    shape.exitYaw = shape.main.back().yaw;
  // Half the measured route and not half of length: stairs rising 3 over 12 measure about 12.37,
  // which puts an obstacle at 6.18.
  if (d.IsObstacle() && !d.IsLedge() && !d.IsZipLine && shape.shapeClass != PieceShapeClass::Turn &&
      shape.shapeClass != PieceShapeClass::Junction)
    shape.obstacleCentre = PathLength(shape.main) * 0.5f;
  return shape;
}
