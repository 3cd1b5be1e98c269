/*
 * Keeps the one shared record through which placed pieces and the run exchange values, and
 * implements the default maker, which stands pooled objects for laid items.
 */
#include "track/track_piece_world.h"

#include "engine/engine.h"

TrackPieceWorld& TrackPieceWorld::Shared() {
  static TrackPieceWorld world;
  return world;
}

TrackItemMaker& TrackPieceWorld::Items() {
  static TrackItemMaker fallback;
  return items ? *items : fallback;
}

// The installed maker, the callbacks, the boost and fast travel flags and the profile's values
// survive this call.
void TrackPieceWorld::ResetRunState() {
  TutorialSegmentID = 0;
  TutorialTrackPieceCounter = 0;
  runnerOnTunnelMiddle = false;
  runnerPiece = nullptr;
  chanceTokensCollectedThisRun = 0;
  needSetTrackVisibility = false;
  envChangeSignAvailable = false;
  tutorialEnvOn = false;
}

void TrackItemMaker::Spawn(LaidBonusItem& item) {
  engine::ObjectPool* pool = engine::Engine::Shared().pools().Find("BonusItems");
  const int slot = static_cast<int>(item.type);
  // The item's kind is used directly as the template slot; a kind without a template leaves the
  // item as it was.
  if (pool == nullptr || slot < 0 || static_cast<std::size_t>(slot) >= pool->TemplateCount()) return;
  engine::GameObject* object = pool->Spawn(static_cast<std::size_t>(slot), item.position,
                                           engine::AngleAxis(item.yaw, engine::kUp), nullptr, true);
  if (object != nullptr) item.object = object;
}

void TrackItemMaker::Despawn(LaidBonusItem& item) {
  if (engine::GameObject* object = item.object.Get()) engine::Engine::Shared().pools().Despawn(*object);
  // The handle is cleared even when it gave no object.
  item.object.Reset();
}

void TrackItemMaker::SetVisible(LaidBonusItem& item, bool visible) {
  item.visible = visible;
  if (engine::GameObject* object = item.object.Get()) object->SetActive(visible);
}
