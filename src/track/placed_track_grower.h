#pragma once
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "track/track_builder.h"

class TrackPiece;

// What the track rules checker found over a stretch of placed track.
struct PlacedTrackFigures {
  int pieces = 0;
  int chosen = 0;
  int turns = 0;
  int junctions = 0;
  int obstacles = 0;
  int coins = 0;
  int coinRuns = 0;
  int repeatsWithOneCandidate = 0;
  int mostBackToBack = 0;
  float longestBalloonStay = 0.0f;  // metres on end in a balloon zone (9)
  float metres = 0.0f;
  float shortestTurnGap = 1e9f;
  std::vector<std::string> problems;
  void Add(const PlacedTrackFigures& other);
};

// Grows real placed pieces for one set without a runner: the builder driven along the
// main route, a stand-in runner a few pieces behind the end trimming what it passed and
// the branches it did not take.
class PlacedTrackGrower {
 public:
  PlacedTrackGrower(int envset, std::uint32_t seed);
  ~PlacedTrackGrower();
  PlacedTrackGrower(const PlacedTrackGrower&) = delete;
  PlacedTrackGrower& operator=(const PlacedTrackGrower&) = delete;

  // Lays pieces until the main route is `metres` long; `onPiece` sees every main-route piece
  // once its own successor is attached (so its path and coins are final), with the number
  // of candidates the random choice had when it laid the piece (-1: queued, pre or post piece).
  void Grow(float metres, const std::function<void(const TrackPiece&, int candidates)>& onPiece);
  // The same, checking every rule on the way.
  PlacedTrackFigures GrowAndCheck(float metres);
  TrackBuilder& Builder() { return *builder_; }
  TrackPiece* Root() const;
  bool Stalled() const { return stalled_; }

 private:
  int TurnBalance();
  void Trim();
  void SyncWithStandInRunner();
  void Check(const TrackPiece& piece, int candidates, PlacedTrackFigures& figures);

  std::unique_ptr<TrackBuilder> builder_;
  std::vector<TrackPiece*> mainRoute_;  // runner's history and the track ahead, oldest first
  std::vector<int> chosen_;  // candidates of the random choice that laid it; -1 when not chosen
  std::size_t reported_ = 0;
  TrackPiece* runnerPiece_ = nullptr;  // where the stand-in runner stands
  float balloonStay_ = 0.0f;
  bool stalled_ = false;
  float distance_ = 0.0f;
};

// `ambertrail track` on placed pieces: the list, with `check` the rules, and `sweep` every set
// over 20 seeds of 20 km. Returns the exit status.
int RunPlacedTrack(int envset, std::uint32_t seed, float metres, bool check, std::ostream& out);
int RunTrackSweep(std::ostream& out);
