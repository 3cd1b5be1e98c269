/*
 * Tells components inside track pieces when the runner's piece changes. Enabled attachments sit in
 * one shared list; RaisePieceChanged walks it, and each attachment compares its own piece with the
 * old and new pieces and their neighbours to choose its callbacks. An attachment may join or leave
 * during the walk, so leaving empties its slot and the list is compacted once no walk is running.
 */
#include "track/track_piece_attatchment.h"

#include <algorithm>

namespace {

struct Hooks {
  std::vector<TrackPieceAttatchment*> attachments;
  int raising = 0;
};

Hooks& TheHooks() {
  static Hooks hooks;
  return hooks;
}

// Erasing during a walk would shift later entries under the index in RaisePieceChanged, so holes
// wait until the outermost walk ends.
void Compact(Hooks& hooks) {
  if (hooks.raising == 0) std::erase(hooks.attachments, nullptr);
}

}  // namespace

TrackPieceAttatchment::~TrackPieceAttatchment() { TrackAttachmentHooks::Unregister(this); }

void TrackPieceAttatchment::OnEnable() {
  if (!registered_) TrackAttachmentHooks::Register(this);
  registered_ = true;
}

void TrackPieceAttatchment::OnDisable() {
  TrackAttachmentHooks::Unregister(this);
  registered_ = false;
}

void TrackPieceAttatchment::OnTrackPieceChanged(AttachmentPiece* previous, AttachmentPiece* on) {
  if (previous == nullptr || on == nullptr || piece == nullptr) return;
  // Copied so that a callback which changes piece does not alter the later comparisons.
  AttachmentPiece* const mine = piece;
  AttachmentPiece* const onNext = on->NextTrackPiece();
  if (mine == on) OnPlayerEnteredTrackPiece();
  if (onNext != nullptr && mine == onNext) OnPlayerEnteredPreviousTrackPiece();
  if (onNext != nullptr && onNext->NextTrackPiece() != nullptr && mine == onNext->NextTrackPiece()) {
    OnPlayerEnteredPreviousPreviousTrackPiece();
  }
  if (mine == previous) OnPlayerEnteredNextTrackPiece();
  if (previous->PreviousTrackPiece() != nullptr && mine == previous->PreviousTrackPiece()) OnPlayerEnteredNextNextTrackPiece();
  int i = 0;
  // With TrackPreviousAmt 2 this checks on, its successor and the one after, passing 0, 1 or 2;
  // the default -1 checks nothing.
  for (AttachmentPiece* p = on; p != nullptr && i <= TrackPreviousAmt; p = p->NextTrackPiece(), ++i) {
    if (mine == p) OnPlayerEnteredPreviousTrackPiece(i);
  }
}

void TrackAttachmentHooks::Register(TrackPieceAttatchment* attachment) {
  Hooks& hooks = TheHooks();
  if (std::find(hooks.attachments.begin(), hooks.attachments.end(), attachment) == hooks.attachments.end()) {
    hooks.attachments.push_back(attachment);
  }
}

void TrackAttachmentHooks::Unregister(TrackPieceAttatchment* attachment) {
  Hooks& hooks = TheHooks();
  std::replace(hooks.attachments.begin(), hooks.attachments.end(), attachment, static_cast<TrackPieceAttatchment*>(nullptr));
  Compact(hooks);
}

void TrackAttachmentHooks::RaisePieceChanged(AttachmentPiece* previous, AttachmentPiece* on) {
  Hooks& hooks = TheHooks();
  ++hooks.raising;
  // Attachments enabled by this change hear the next one.
  const std::size_t count = hooks.attachments.size();
  // An index survives a push_back that reallocates the list, where an iterator would not.
  for (std::size_t i = 0; i < count; ++i) {
    if (TrackPieceAttatchment* attachment = hooks.attachments[i]) attachment->OnTrackPieceChanged(previous, on);
  }
  --hooks.raising;
  Compact(hooks);
}

int TrackAttachmentHooks::Count() {
  const auto& list = TheHooks().attachments;
  return static_cast<int>(std::count_if(list.begin(), list.end(), [](auto* a) { return a != nullptr; }));
}
