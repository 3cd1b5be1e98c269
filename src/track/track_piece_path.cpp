/*
 * Builds a piece's path from its nodes and samples paths by curve parameter or by distance.
 * CreateSpline either smooths the nodes with a Catmull-Rom curve or copies them as they are, then
 * measures the result. The smooth case reads node positions of the previous and next piece, so the
 * neighbours should be linked and placed before it is called.
 */
#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "track/track_piece.h"
#include "track/track_piece_type_definition.h"

namespace {

using engine::Vector3;

// An extra steering point farther than this from its node is pulled in to it.
constexpr float kMaxSteeringReach = 2.0f;

float Length(const std::vector<Vector3>& path) {
  float total = 0.0f;
  for (std::size_t i = 1; i < path.size(); ++i) total += engine::Distance(path[i - 1], path[i]);
  return total;
}

// A point 8 units away is scaled by 2 / 8 and lands 2 units away in the same direction. The
// division happens only when the reach is above the limit, so never by zero.
Vector3 PullIn(const Vector3& extra, const Vector3& node) {
  const Vector3 offset = extra - node;
  const float reach = engine::Magnitude(offset);
  return reach > kMaxSteeringReach ? node + offset * (kMaxSteeringReach / reach) : extra;
}

bool IsMineCurve(PieceType type) {
  return type == PieceType::kTPMineCurve || type == PieceType::kTPMineCurveLeft ||
         type == PieceType::kTPMineCurveRight;
}

}  // namespace

// The curve runs from the second point to the second to last; the outer two only steer it. Six
// points make 3 sections: t = 0.5 scales to 1.5, so k = 1 and u = 0.5, halfway through the section
// from p[2] to p[3].
Vector3 CatmullRomAt(const std::vector<Vector3>& p, float t) {
  const int sections = static_cast<int>(p.size()) - 3;
  // Fewer than four points make no section, so a middle point stands for the whole curve.
  if (sections < 1) return p.empty() ? Vector3(0.0f) : p[p.size() / 2];
  const float scaled = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(sections);
  // t = 1 belongs to the last section (at its end), not to a section past the points.
  const int k = std::min(static_cast<int>(scaled), sections - 1);
  const float u = scaled - static_cast<float>(k);
  const Vector3 &a = p[k], &b = p[k + 1], &c = p[k + 2], &d = p[k + 3];
  return 0.5f * ((-a + 3.0f * b - 3.0f * c + d) * (u * u * u) + (2.0f * a - 5.0f * b + 4.0f * c - d) * (u * u) +
                 (-a + c) * u + 2.0f * b);
}

// On points at 0, 10 and 25, distance 12 uses up the first step and lands 2 into the second. A
// negative distance gives the start, and one past the end is held at the end of the last step. An
// empty path leaves direction untouched.
Vector3 PointAlongPath(const std::vector<Vector3>& path, float distance, Vector3* direction) {
  if (path.empty()) return Vector3(0.0f);
  float left = std::max(0.0f, distance);
  for (std::size_t i = 1; i < path.size(); ++i) {
    const float step = engine::Distance(path[i - 1], path[i]);
    // A step between equal points has no direction, and dividing by its length would fail.
    if (step <= 0.0f) continue;
    if (left <= step || i + 1 == path.size()) {
      const Vector3 dir = (path[i] - path[i - 1]) / step;
      if (direction) *direction = dir;
      return path[i - 1] + dir * std::min(left, step);
    }
    left -= step;
  }
  if (direction) *direction = engine::kForward;
  return path.back();
}

void TrackPiece::CreateSpline() {
  GeneratedPath.clear();
  Alternate_GeneratedPath.clear();
  TrackPiece* next = NextTrackPiece();
  // The end of the curve is steered by the next piece, so nothing is built until one is linked;
  // the old paths are already cleared by then.
  if (next == nullptr) return;
  Cleared = false;
  if (PathLocations.size() < 2) {
    GeneratedPathLength = Alternate_GeneratedPathLength = 0.0f;
    return;
  }
  const std::size_t n = PathLocations.size();
  // Turns, balloon pieces, pieces with an alternative path and those with fewer than three nodes
  // keep their bare nodes.
  const bool smooth = !IsBalloon() && !IsTurn() && n >= 3 && Alternate_PathLocations.size() < 2;
  if (smooth) {
    std::vector<Vector3>& points = splinePoints_;
    points.clear();
    TrackPiece* previous = PreviousTrackPiece();
    const Vector3 first = PathLocations.front()->position();
    const Vector3 last = PathLocations.back()->position();
    // Steers by the node one in from the joint on either side, so the curve leaves and enters in
    // line with its neighbours. A neighbour with fewer than two nodes is replaced by this piece's
    // own end node.
    Vector3 front = previous && previous->PathLocations.size() >= 2
                        ? previous->PathLocations[previous->PathLocations.size() - 2]->position()
                        : first;
    Vector3 back = next->PathLocations.size() >= 2 ? next->PathLocations[1]->position() : last;
    points.push_back(PullIn(front, first));
    for (const auto* node : PathLocations) points.push_back(node->position());
    points.push_back(PullIn(back, last));
    // Comes to 3 samples per section: 4 nodes give 3 * 6 - 9 = 9 steps over 3 sections, so 10
    // points, and every third one is a node. Mine curves get 15 per section. With at least three
    // nodes m is 6 or more, so dividing by it is sound.
    int m = 3 * static_cast<int>(n + 2) - 9;
    if (IsMineCurve(TrackType)) m *= 5;
    GeneratedPath.reserve(static_cast<std::size_t>(m) + 1);
    for (int i = 0; i <= m; ++i) GeneratedPath.push_back(CatmullRomAt(points, static_cast<float>(i) / m));
  } else {
    for (const auto* node : PathLocations) GeneratedPath.push_back(node->position());
    for (const auto* node : Alternate_PathLocations) Alternate_GeneratedPath.push_back(node->position());
  }
  GeneratedPathLength = Length(GeneratedPath);
  Alternate_GeneratedPathLength = Length(Alternate_GeneratedPath);
}
