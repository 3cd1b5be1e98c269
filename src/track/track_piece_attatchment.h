#pragma once

#include <vector>

// A placed piece as the components inside its model see it: its neighbours on the main route.
class AttachmentPiece {
 public:
  virtual ~AttachmentPiece() = default;
  virtual AttachmentPiece* NextTrackPiece() const = 0;
  virtual AttachmentPiece* PreviousTrackPiece() const = 0;
  virtual bool IsBalloon() const { return false; }

  // Props switch colliders of the piece on and off as they play; whoever reads the piece's
  // colliders once (the pilot's hazards) reads them again when this moves on.
  void CollidersChanged() { ++colliderRevision_; }
  int ColliderRevision() const { return colliderRevision_; }

 private:
  int colliderRevision_ = 0;
};

// The base of every component that lives inside a piece model: it hears when the runner
// enters its piece or one near it. "Previous" speaks from the attachment's side: the runner
// entered the piece before the attachment's own.
class TrackPieceAttatchment {
 public:
  virtual ~TrackPieceAttatchment();

  int TrackPreviousAmt = -1;
  // The piece the attachment lies under; none while it waits in a pool.
  AttachmentPiece* piece = nullptr;

  virtual void OnPlayerEnteredTrackPiece() {}
  virtual void OnPlayerEnteredPreviousTrackPiece() {}
  virtual void OnPlayerEnteredPreviousPreviousTrackPiece() {}
  virtual void OnPlayerEnteredNextTrackPiece() {}
  virtual void OnPlayerEnteredNextNextTrackPiece() {}
  virtual void OnPlayerEnteredPreviousTrackPiece(int num) {}

  // Enabled attachments hear piece changes; disabled, pooled or destroyed ones do not.
  virtual void OnEnable();
  virtual void OnDisable();
  bool IsRegistered() const { return registered_; }

  void OnTrackPieceChanged(AttachmentPiece* previous, AttachmentPiece* on);

 private:
  bool registered_ = false;
};

// Every enabled attachment, told of each change of the runner's piece. Attachments may
// (un)register while a change is being told.
class TrackAttachmentHooks {
 public:
  static void Register(TrackPieceAttatchment* attachment);
  static void Unregister(TrackPieceAttatchment* attachment);
  static void RaisePieceChanged(AttachmentPiece* previous, AttachmentPiece* on);
  static int Count();
};
