/*
 * Walks the runner along a linked chain of track pieces while growing the chain ahead and
 * returning pieces behind. CalcPointAlongTrackPiece drives it: it extends the chain, advances the
 * point and, at the end of a path, goes through MoveToNextPiece to ChooseNextTrackPiece, which
 * raises the change event, gives back the untaken branch and trims the history. OnTrackPiece and
 * CurrentSegment form the shared cursor. The segment index refers to whichever path PathOf picks,
 * so a path pointer must be fetched again after the piece or its alternate flag changes.
 */
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "run/game_controller.h"
#include "run/game_player.h"
#include "run/run_piece.h"
#include "run/run_hud.h"
#include "run/run_track.h"
#include "track/piece_type.h"

namespace {

constexpr float kMinSegmentLength = 1e-5f;
constexpr int kMaxSegmentsPerStep = 512;
constexpr int kMaxLookAheadPieces = 256;

struct Segment {
  glm::vec3 a{0.0f};
  glm::vec3 dir{0.0f, 0.0f, 1.0f};
  float length = 0.0f;
};

Segment SegmentAt(const std::vector<glm::vec3>& path, int index) {
  Segment s;
  // An index outside the path gives a segment of zero length facing +z, which the walking loop
  // treats as one to step past.
  if (index < 0 || index + 1 >= static_cast<int>(path.size())) return s;
  s.a = path[static_cast<std::size_t>(index)];
  const glm::vec3 d = path[static_cast<std::size_t>(index + 1)] - s.a;
  s.length = glm::length(d);
  if (s.length >= kMinSegmentLength) s.dir = d / s.length;
  return s;
}

}  // namespace

// Null comes back only for a null piece. The result points into the piece's own path, so it is no
// use once that piece has been returned.
const std::vector<glm::vec3>* GamePlayer::PathOf(RunPiece* piece) const {
  if (piece == nullptr) return nullptr;
  return piece->UseAlternatePath() ? &piece->Alternate_GeneratedPath() : &piece->GeneratedPath();
}

void GamePlayer::MoveToNextPiece() {
  turnLeftNextSegment = turnRightNextSegment = false;
  heldStraightAtCorner = false;
  RunPiece* next = nullptr;
  if (OnTrackPiece != nullptr) {
    // The alternate link counts only when the piece is set to use it and it exists; otherwise the
    // main link is followed.
    next = (OnTrackPiece->UseAlternatePath() && OnTrackPiece->Alternate_NextTrackPiece() != nullptr)
               ? OnTrackPiece->Alternate_NextTrackPiece()
               : OnTrackPiece->NextTrackPiece();
  }
  // At the end of the chain the piece stays the same but the segment still goes back to 0. Callers
  // notice this by comparing OnTrackPiece before and after.
  if (next != nullptr) ChooseNextTrackPiece(next);
  CurrentSegment = 0;
  pieceChangedThisWalk = true;
}

void GamePlayer::CalcPointAlongTrackPiece(RunPiece* track, float previousY, float dt, glm::vec3& point,
                                          glm::vec3& forward) {
  const glm::vec3 f = currentDirection;
  const bool tunnel = track->IsTransitionTunnel();
  const float remain = tunnel ? TunnelPieceDistanceToAdd : _pieceDistanceToAdd;
  const int verts = Controller != nullptr ? Controller->get_pieceMaxVerts() : 20000;
  const int tris = Controller != nullptr ? Controller->get_pieceMaxTris() : 15000;
  // The chain is extended before the walk so that a next piece is there when the step runs off
  // this one.
  AddTrackPieceToEnd(track, remain, verts, tris, 0, 0);

  const std::vector<glm::vec3>* path = PathOf(track);
  // The cursor has no segment left here. If no other piece follows, point and forward stay as the
  // caller passed them.
  if (CurrentSegment + 1 >= static_cast<int>(path->size())) {
    RunPiece* before = OnTrackPiece;
    MoveToNextPiece();
    if (OnTrackPiece == nullptr || OnTrackPiece == before) return;
    track = OnTrackPiece;
    path = PathOf(track);
  }

  const float step = dt * getRunVelocity();
  point = glm::vec3(position.x, previousY, position.z);
  // On a turn piece only an invincible runner is steered round; elsewhere the path is followed by
  // itself, and falling switches that off.
  autoTurn = track->IsTurn() ? IsInvicible() : true;
  if (IsFalling) autoTurn = false;
  point += f * step;
  // Off the ground the point simply flies on along the current direction, without being pulled
  // onto the path.
  if (!IsOverGround) return;

  Segment seg = SegmentAt(*path, CurrentSegment);
  // Signed distance along the segment. On passing the end the point is projected again onto the
  // next segment, not carried over: 2 units past a joint stay 2 on a straight but become 0 at a
  // right-angled corner.
  float p = glm::dot(point - seg.a, seg.dir);
  const int startSegment = CurrentSegment;
  RunPiece* const startPiece = OnTrackPiece;
  for (int guard = 0; (p > seg.length || seg.length < kMinSegmentLength) && guard < kMaxSegmentsPerStep; ++guard) {
    // Tests whether another segment follows. With 5 points, segment 2 can step to 3, while 3 is
    // the last and leads to the next piece.
    if (CurrentSegment + 2 < static_cast<int>(path->size())) {
      ++CurrentSegment;
    } else {
      RunPiece* before = OnTrackPiece;
      MoveToNextPiece();
      if (OnTrackPiece == nullptr || OnTrackPiece == before) break;
    }
    track = OnTrackPiece;
    track->SetCurrentSegment(CurrentSegment);
    path = PathOf(track);
    if (path->size() < 2) break;
    seg = SegmentAt(*path, CurrentSegment);
    p = glm::dot(point - seg.a, seg.dir);
    // Back at the starting segment of the starting piece means the chain is a loop, so walking on
    // would not end sooner.
    if (CurrentSegment == startSegment && OnTrackPiece == startPiece) break;
  }
  forward = seg.dir;
  // Puts the point on the segment's line, which replaces the height set from previousY and drops
  // any sideways distance. When the chain has run out, p may exceed the length and the point runs
  // on past the end.
  point = seg.a + seg.dir * p;
}

void GamePlayer::UpdateCollectCoinsHint(const RunPiece& piece) {
  const bool wanted = Controller != nullptr && Controller->IsTutorialMode && piece.IsTutorialPiece() &&
                      piece.TrackType() == PieceType::kTPStraightFlat &&
                      Controller->TutorialID == TutorialLesson::Tilt;
  // The HUD is called only when the wish changes, not on each piece.
  if (wanted == collectCoinsHintShown_) return;
  collectCoinsHintShown_ = wanted;
  if (Hud == nullptr) return;
  if (wanted) {
    Hud->ShowCollectCoinsTutorial();
  } else {
    Hud->HideCollectCoinsTutorial();
  }
}

void GamePlayer::ChooseNextTrackPiece(RunPiece* next) {
  RunPiece* old = OnTrackPiece;
  if (old != nullptr && old->PreviousTrackPiece() != nullptr) old->ReceiveShadow(false);
  OnTrackPiece = next;
  if (next != nullptr) next->ReceiveShadow(true);
  // Comes before the event, so listeners already see an attached fall. OnTrackPiece is the new
  // piece by then too.
  MaybeAttachBalloonFall(next);
  RaisePieceChanged(old, next);
  justTurned = false;
  if (next == nullptr) return;

  if (next->TrackType() == PieceType::kTPTransitionTunnelExit) AddScore(2000);
  UpdateCollectCoinsHint(*next);
  isOnHardSurface = next->isHardSurface();

  if (old == nullptr) return;
  OldTrackPieces.push_back(old);
  RunPiece* alternate = old->Alternate_NextTrackPiece();
  if (alternate != nullptr && Track != nullptr) {
    // After a fork the branch not taken goes back to the track. The later check against next keeps
    // the piece under the runner from being returned.
    const bool tookAlternate = next->PieceIndex() == alternate->PieceIndex();
    RunPiece* notTaken = tookAlternate ? old->NextTrackPiece() : alternate;
    if (notTaken != nullptr && notTaken != next) Track->ReturnBranch(notTaken);
  }
  if (old->IsJunction() && Track != nullptr) Track->JunctionLeftBehind();
  TrimHistory();
}

void GamePlayer::RaisePieceChanged(RunPiece* oldPiece, RunPiece* newPiece) {
  // A listener may register another while the event runs: only those there when it was
  // raised hear it, and each is called through its own copy in case the list grows.
  const std::size_t count = pieceChangedHandlers.size();
  // The second bound ends the walk early if a handler shortens the list.
  for (std::size_t i = 0; i < count && i < pieceChangedHandlers.size(); ++i) {
    const OnTrackPieceChangedHandler handler = pieceChangedHandlers[i];
    handler(oldPiece, newPiece);
  }
}

void GamePlayer::TrimHistory() {
  // Pieces go from the oldest end while there are too many or the oldest is out of sight. With a
  // minimum of 3 and five pieces, two go whether visible or not; after that the first visible one
  // stops the trimming.
  while (!OldTrackPieces.empty() &&
         (static_cast<int>(OldTrackPieces.size()) > MinPieceHistoryToKeep || !OldTrackPieces.front()->isVisible())) {
    RunPiece* oldest = OldTrackPieces.front();
    OldTrackPieces.erase(OldTrackPieces.begin());
    // Cleared before the piece is returned, so no pointer to it is left behind.
    if (LastTrackPiece == oldest) LastTrackPiece = nullptr;
    if (Track != nullptr) Track->ReturnPiece(oldest);
  }
}

// Follows the chain from piece and attaches new track where a link is missing. Three pieces are
// wanted whatever the budgets say; after that, running out of vertices, triangles or distance ends
// it.
void GamePlayer::AddTrackPieceToEnd(RunPiece* piece, float remain, int vertCount, int triCount, int length, int turn) {
  for (int guard = 0; guard < kMaxLookAheadPieces && (length < 3 || (triCount > 0 && vertCount > 0 && remain > 0.0f));
       ++guard) {
    if (piece == nullptr) return;
    // Track past a balloon exit ahead of the runner isn't built beyond the three-piece minimum:
    // zeroing the distance leaves only that rule to keep the loop going.
    if (piece->TrackType() == PieceType::kTPBalloonExit && piece != OnTrackPiece) {
      if (length > 2) return;
      remain = 0.0f;
    }
    int t = turn;
    if (piece->IsTurnLeft()) {
      // The running turn count is positive for left and negative for right, and a turn the other
      // way restarts it: after -2, a slight left gives 1 and a full left gives 2. It is handed to
      // the track when the next piece is chosen.
      t = turn >= 0 ? turn + 2 : 2;
      if (!piece->IsJunction()) piece->SetLastTurnType(1);
    } else if (piece->IsSlightLeft()) {
      t = turn >= 0 ? turn + 1 : 1;
    } else if (piece->IsTurnRight()) {
      t = turn <= 0 ? turn - 2 : -2;
      if (!piece->IsJunction()) piece->SetLastTurnType(-1);
    } else if (piece->IsSlightRight()) {
      t = turn <= 0 ? turn - 1 : -1;
    }
    if (piece->IsJunction()) t = t >= 0 ? t + 2 : 2;

    if (piece->NextTrackPiece() == nullptr && Track != nullptr) {
      Track->AttachRandomPiece(piece, t);
      if (Controller != nullptr) {
        Controller->OnTrackPiecesAttached(piece->NextTrackPiece());
        Controller->OnTrackPiecesAttached(piece->Alternate_NextTrackPiece());
      }
    }
    if (piece->NextTrackPiece() == nullptr && length > 2) return;

    triCount -= piece->TriCount();
    vertCount -= piece->VertCount();
    remain -= piece->EstimatedPathLength();
    length += 1;

    RunPiece* alternate = piece->Alternate_NextTrackPiece();
    // The alternate of a balloon straight is followed only once that piece has been set to use it.
    if (alternate != nullptr && !(piece->TrackType() == PieceType::kTPBalloonStraight && !piece->UseAlternatePath())) {
      // Both branches share what geometry is left, half each, while each keeps the full remaining
      // distance. The piece count carries over into the recursion.
      vertCount /= 2;
      triCount /= 2;
      AddTrackPieceToEnd(alternate, remain, vertCount, triCount, length, turn >= 1 ? 2 : turn - 2);
    }
    if (piece->NextTrackPiece() == nullptr) return;
    piece = piece->NextTrackPiece();
    turn = t;
  }
}

bool GamePlayer::MovePlayerToNextSafeSpot() {
  RunPiece* piece = OnTrackPiece;
  for (int guard = 0; piece != nullptr && guard < kMaxLookAheadPieces; ++guard) {
    // At a balloon junction the alternate link is preferred where there is one.
    RunPiece* next = (piece->TrackType() == PieceType::kTPBalloonJunction && piece->Alternate_NextTrackPiece() != nullptr)
                         ? piece->Alternate_NextTrackPiece()
                         : piece->NextTrackPiece();
    piece = next;
    if (piece == nullptr) return false;
    if (!piece->IsBalloon() && !piece->IsJunction() && piece->GeneratedPath().size() >= 2) break;
  }
  if (piece == nullptr) return false;
  const auto& path = piece->GeneratedPath();
  if (path.size() < 2) return false;
  // The runner lands halfway along the first segment: from z 0 to z 10 that is z 5. The earlier
  // returns happen before anything is changed, so a failed search leaves the runner where it was.
  currentPosition = (path[0] + path[1]) * 0.5f;
  glm::vec3 d = path[1] - path[0];
  currentDirection = glm::length(d) > kMinSegmentLength ? glm::normalize(d) : glm::vec3(0.0f, 0.0f, 1.0f);
  RunPiece* old = OnTrackPiece;
  if (old != nullptr && old != piece) OldTrackPieces.push_back(old);
  // Set directly rather than through ChooseNextTrackPiece, so no change event is raised and no
  // tunnel score is given.
  OnTrackPiece = piece;
  piece->ReceiveShadow(true);
  CurrentSegment = 0;
  position = currentPosition;
  // A teleport: the jump is not ground covered, so nothing is credited for it.
  PreviousLocation = position;
  newPlayerY = position.y;
  facing = currentDirection;
  IsOnGround = IsOverGround = true;
  IsFalling = false;
  heldStraightAtCorner = false;
  TrimHistory();
  return true;
}

// Follows main links only and never returns the starting piece. Distance counts from the end of
// that piece to the start of a candidate: with a limit of 50 and pieces of 30, the second is still
// examined but the third, starting at 60, is not.
RunPiece* GamePlayer::FindNearestPieceOfTypeWithInDistance(RunPiece* root, float distance, PieceType type) const {
  RunPiece* piece = root != nullptr ? root : OnTrackPiece;
  float walked = 0.0f;
  for (int guard = 0; piece != nullptr && guard < kMaxLookAheadPieces; ++guard) {
    piece = piece->NextTrackPiece();
    if (piece == nullptr) return nullptr;
    if (piece->TrackType() == type) return piece;
    walked += piece->EstimatedPathLength();
    if (walked > distance) return nullptr;
  }
  return nullptr;
}

float GamePlayer::DistanceLeftOnPiece() const {
  if (OnTrackPiece == nullptr) return 0.0f;
  const std::vector<glm::vec3>* path = PathOf(OnTrackPiece);
  if (path == nullptr || path->size() < 2) return 0.0f;
  // Clamped to the last real segment, so a cursor at the path's end still indexes two valid
  // points.
  const std::size_t from = static_cast<std::size_t>(std::clamp(CurrentSegment, 0, static_cast<int>(path->size()) - 2));
  // The first leg is measured flat so that the runner's height in a jump adds nothing; the
  // remaining segments are measured in full.
  float left = glm::distance(glm::vec2(position.x, position.z), glm::vec2((*path)[from + 1].x, (*path)[from + 1].z));
  for (std::size_t i = from + 1; i + 1 < path->size(); ++i) left += glm::distance((*path)[i], (*path)[i + 1]);
  return left;
}
