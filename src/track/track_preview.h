#pragma once
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "track/track_builder.h"

// One piece laid by the preview, with where it lies in the world.
struct PreviewPiece {
  int index = 0;
  PieceType type = PieceType::kTPMaxx;
  std::string variation;
  TrackRunningState state;       // running values after this piece
  TrackRunningState before;      // running values of the piece it follows
  bool chosen = false;           // picked by the random choice (not queued, pre, post or compound)
  float length = 0.0f;
  float startX = 0, startY = 0, startZ = 0, startYaw = 0;  // first path node, world
  float endX = 0, endY = 0, endZ = 0, endYaw = 0;          // last path node, world
  float distance = 0.0f;                                   // along the main route at the piece's start
};

// Grows track for one set without a runner or scene: the builder driven along the main
// route, each piece aligned on its predecessor's last path node. The `track` command and
// the track property tests use it.
class TrackPreview {
 public:
  TrackPreview(int envset, std::uint32_t seed);
  ~TrackPreview();

  // Lays pieces until the main route is `metres` long or the track cannot grow.
  void Grow(float metres, const std::function<void(const PreviewPiece&)>& onPiece);
  TrackBuilder& Builder() { return *builder_; }
  bool Stalled() const { return stalled_; }

 private:
  bool Attach(PieceType type, bool chosen, const std::function<void(const PreviewPiece&)>& onPiece);
  int TurnBalance();

  std::unique_ptr<TrackBuilder> builder_;
  std::vector<PreviewPiece> window_;  // the last few pieces, the runner's view ahead
  std::vector<PieceType> pending_;    // post pieces still to lay
  PreviewPiece last_;
  bool hasLast_ = false;
  bool stalled_ = false;
  float distance_ = 0.0f;
  int index_ = 0;
};

// `ambertrail track`: prints one line per piece and a summary. Returns the exit status.
int RunTrackPreview(int envset, std::uint32_t seed, float metres, std::ostream& out);
// `ambertrail validate-content`: prints every content problem. Returns the exit status.
int RunValidateContent(std::ostream& out);
