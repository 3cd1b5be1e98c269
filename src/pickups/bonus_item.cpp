/*
 * Runs a pickup's life from the pool to its collection: spawning, visibility, the disguise
 * shuffle, the magnet pull, the reward and, for gems, a flight to the HUD label. Create returns an
 * item with its logic on, and UpdateVisibility then switches that logic as the item comes into and
 * goes out of sight. FixedUpdate pulls and collects, while Update animates the spin, the shuffle
 * and the flight. Collection raises the pickup event first and pays out through the current
 * BonusItemRunner. Subscribers live in one list shared by the whole program, which is built to
 * survive changes made from inside a handler.
 */
#include "pickups/bonus_item.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <utility>

#include <glm/geometric.hpp>

#include "common/bonus_item_proto_data.h"
#include "engine/camera.h"
#include "engine/random.h"
#include "pickups/bonus_item_pool.h"
#include "pickups/bonus_item_runner.h"
#include "track/track_piece_world.h"

namespace {

struct PickupHandler {
  int id = 0;
  BonusItem::OnBonusItemPickupHandler handler;
};

// Subscribers, and whether the event is being raised right now (then removals only blank
// the entry, and the list is compacted afterwards).
struct PickupEvent {
  std::vector<PickupHandler> handlers;
  int nextId = 1;
  // A depth rather than a flag, because a handler may itself cause another pickup event.
  int raising = 0;
};

PickupEvent& Event() {
  static PickupEvent event;
  return event;
}

// What each kind is worth on the score, before the runner's multiplier.
constexpr std::array<std::int32_t, BonusItem::kTypeCount> kValueByType = {5, 10, 15, 500, 500, 500, 500, 500, 500, 500, 500};
constexpr float kCoinSpin = -300.0f;

// The gem spacing penalty of a collected gem grows with how crowded the environment's track is.
float GemSpacingPenaltyFor(int environmentSetId) {
  if (environmentSetId == 1) return 650.0f;
  if (environmentSetId == 2) return 500.0f;
  return 575.0f;
}

// The pull's tuning from the scene's settings, or the authored defaults without them.
struct MagnetTuning {
  float VacuumRangeRadius2 = 1200.0f;
  float VacuumStrength = 500.0f;
  float VacuumCoinVelocityMax = 25.0f;
};

MagnetTuning CurrentMagnetTuning() {
  MagnetTuning tuning;
  if (const BonusItemProtoData* data = BonusItemProtoData::SharedInstance) {
    tuning.VacuumRangeRadius2 = data->VacuumRangeRadius2;
    tuning.VacuumStrength = data->VacuumStrength;
    tuning.VacuumCoinVelocityMax = data->VacuumCoinVelocityMax;
  }
  return tuning;
}

}  // namespace

// The result is compared with squared distances, so kBalloonPickupFactor scales the squared
// radius: a factor of 4 would double the reach.
float BonusItem::PickupRadius2(BonusItemType type, bool onBalloon) {
  const float radius2 = IsCoinType(type) ? kCoinPickupRadius2 : kItemPickupRadius2;
  return onBalloon ? radius2 * kBalloonPickupFactor : radius2;
}

// Returns null when there is no pool, no usable template or when the pool hands out no item, so
// callers must check.
BonusItem* BonusItem::Create(BonusItemType type) {
  if (sSpawnPool == nullptr) sSpawnPool = BonusItemPool::SharedInstance;
  if (sSpawnPool == nullptr) return nullptr;
  const int slot = TypeIndex(type);
  const BonusItemPool::Template* entry = sSpawnPool->TemplateAt(slot);
  if (entry == nullptr || !entry->present) return nullptr;
  BonusItem* item = sSpawnPool->Spawn(slot);
  if (item == nullptr) return nullptr;
  if (!entry->carriesComponent) {
    sSpawnPool->Despawn(item);
    return nullptr;
  }
  // Must precede the assignments below, since it clears Value, AngularVelocity and BonusType.
  item->Reset();
  item->Value = kValueByType[static_cast<std::size_t>(slot)];
  if (IsCoinType(type) && !sSpinOff) item->AngularVelocity = kCoinSpin;
  if (BonusItemRunner* runner = BonusItemRunner::Current()) runner->OnItemSpawned(type);
  ++sCount;
  item->logicEnabled = true;
  item->BonusType = type;
  return item;
}

void BonusItem::Reset() {
  BonusType = BonusItemType::None;
  Value = 0;
  IsMagnetized = false;
  RotationAxis = glm::vec3(0.0f, 1.0f, 0.0f);
  AngularVelocity = 0.0f;
  position = glm::vec3(0.0f);
  HasBeenCollected = false;
  AnimatingPostCollection = false;
  effectsPlaying = false;
  thirdEyeEffectPlaying = false;
  // A recycled item starts from its authored looks, whatever its last life revealed.
  powerUpRendOn = shuffleRenderers.empty();
  shuffleLookOn = !shuffleRenderers.empty();
  shuffleProgress = 0;
  shuffleRunning_ = false;
  shuffleWait_ = 0.0f;
  // Makes the next UpdateVisibility count as the first report, whatever was seen in the item's
  // last life.
  visibilityKnown_ = false;
  seen_ = false;
}

void BonusItem::DestroySelf() {
  if (IsPowerUpType(BonusType)) effectsPlaying = false;
  if (sSpawnPool != nullptr) sSpawnPool->Despawn(this);
}

// ---------------------------------------------------------------- on screen

BonusItemSight BonusItemSight::FromScene() {
  const TrackPieceWorld& world = TrackPieceWorld::Shared();
  BonusItemSight sight;
  sight.eye = world.cameraPosition;
  sight.showDistance = world.ShowCullDistance;
  sight.camera = engine::Camera::main();
  return sight;
}

bool BonusItem::IsSeenBy(const BonusItemSight& sight) const {
  if (!inUse || !active || !rendererOn) return false;
  if (underHud || onUiLayer) return true;
  if (sight.camera != nullptr) return sight.camera->CanSee(position);
  const glm::vec3 d = position - sight.eye;
  return glm::dot(d, d) <= sight.showDistance * sight.showDistance;
}

// The first report has no earlier state to compare with. Create leaves the logic on, so an item
// first reported unseen has it switched off here; later calls act on a change alone.
void BonusItem::UpdateVisibility(bool seen) {
  if (!visibilityKnown_) {
    visibilityKnown_ = true;
    seen_ = seen;
    if (seen) {
      OnBecameVisible();
    } else {
      logicEnabled = false;
    }
    return;
  }
  if (seen == seen_) return;
  seen_ = seen;
  if (seen) {
    OnBecameVisible();
  } else {
    OnBecameInvisible();
  }
}

void BonusItem::OnBecameVisible() {
  logicEnabled = true;
  // A pickup's glow restarts as the one the third eye asks for, or the default one.
  if (IsPowerUpType(BonusType)) {
    effectsPlaying = true;
    thirdEyeEffectPlaying = bShowAll;
  }
  if (!shuffleRenderers.empty()) {
    shuffleRunning_ = true;
    ShuffleOnce();
  }
}

void BonusItem::OnBecameInvisible() {
  logicEnabled = false;
  // The shuffle is a routine of the item's logic: it stops with it.
  shuffleRunning_ = false;
}

// shuffleRenderers must not be empty when the disguise moves on, or the modulo divides by zero;
// OnBecameVisible checks this before starting the routine. With 3 looks, progress 0 goes to 1,
// then 2, then back to 0, so a fresh item coming into view moves straight to the second entry.
void BonusItem::ShuffleOnce() {
  if (bShowAll) {
    // The third eye sees through the disguise: the true look stays for good.
    shuffleLookOn = false;
    powerUpRendOn = true;
    shuffleRunning_ = false;
    return;
  }
  shuffleLookOn = false;
  shuffleProgress = (shuffleProgress + 1) % static_cast<int>(shuffleRenderers.size());
  shuffleLookOn = true;
  shuffleWait_ = kShuffleSeconds;
}

// ShuffleOnce sets the wait anew instead of adding to it, so a long frame advances one look, not
// several.
void BonusItem::StepShuffle(float dt) {
  if (!shuffleRunning_) return;
  shuffleWait_ -= dt;
  if (shuffleWait_ <= 0.0f) ShuffleOnce();
}

BonusItemType BonusItem::ShownLook() const {
  if (powerUpRendOn) return BonusType;
  if (shuffleLookOn && !shuffleRenderers.empty()) {
    return shuffleRenderers[static_cast<std::size_t>(shuffleProgress) % shuffleRenderers.size()];
  }
  return BonusItemType::None;
}

// ---------------------------------------------------------------- pull and pickup

void BonusItem::FixedUpdate(float fixedDt) {
  BonusItemRunner* runner = BonusItemRunner::Current();
  if (runner == nullptr || runner->IsPaused()) return;
  // Death cuts a gem's flight short. This has to come before the return below, which would
  // otherwise let the flight go on.
  if (runner->IsDead() && AnimatingPostCollection) {
    ParkUnderPool();
    AnimatingPostCollection = false;
  }
  if (runner->IsDead() || HasBeenCollected) return;

  const glm::vec3 target = runner->CharacterModelPosition() + glm::vec3(0.0f, 0.5f, 0.0f);
  const glm::vec3 delta = target - position;
  const float d2 = glm::dot(delta, delta);

  // IsMagnetized stays set once a coin has been pulled, so the coin keeps coming after the vacuum
  // effect ends, as long as it is in range.
  const bool pulling = runner->HasBonusEffect(BonusItemType::Vacuum) || IsMagnetized;
  const MagnetTuning tuning = CurrentMagnetTuning();
  const float range2 = tuning.VacuumRangeRadius2;
  // An item already at the target has no direction to be pulled in.
  if (IsCoinType(BonusType) && pulling && d2 <= range2 && d2 > 0.0f) {
    // The pull grows as the coin nears, up to a speed cap. With the default tuning and a step of
    // 0.02 seconds the cap is 0.5. At a squared distance of 1000 the coin moves 5 / 1000 * 500 *
    // 0.02 = 0.05, and from 100 down it moves by the cap.
    const float cap = tuning.VacuumCoinVelocityMax * fixedDt;
    const float step = std::min(5.0f / d2 * tuning.VacuumStrength * fixedDt, cap);
    position += delta / std::sqrt(d2) * step;
    IsMagnetized = true;
  }

  // d2 was measured before the pull, so a coin drawn into reach in this step is collected in the
  // next one at the earliest.
  if (d2 <= PickupRadius2(BonusType, runner->IsOnBalloon())) Collect();
  if (d2 <= kEffectStopRadius2 && IsPowerUpType(BonusType) && effectsPlaying) effectsPlaying = false;
}

// Needs a current runner, which FixedUpdate has checked. Subscribers hear of the pickup before
// score, coins or counters change. Tutorial mode withholds the item's Value, but the kind's effect
// and the counters still apply.
void BonusItem::Collect() {
  BonusItemRunner* runner = BonusItemRunner::Current();
  RaiseOnBonusItemPickup(BonusType);
  if (hasRenderer) rendererOn = false;
  if (!runner->IsTutorialMode()) runner->AddScore(Value);
  ApplyKindEffect();
  runner->CountCollected(BonusType);
  if (IsPowerUpType(BonusType)) runner->AddToGenericStat("CollectPowerups", 1.0f);
  HasBeenCollected = true;
  if (BonusType == BonusItemType::Gem) {
    // A gem stays active and is made visible again for its flight; the other kinds just go
    // inactive.
    StartGemFlight();
  } else {
    active = false;
  }
}

void BonusItem::ApplyKindEffect() {
  BonusItemRunner& runner = *BonusItemRunner::Current();
  BonusItemHud* hud = runner.Hud();
  auto label = [&](std::string_view key) {
    if (hud != nullptr) hud->ShowPickupLabel(BonusType, key, position);
  };
  switch (BonusType) {
    case BonusItemType::Coin:
    case BonusItemType::CoinDouble:
    case BonusItemType::CoinTriple:
      // Asked before the coins are added, so the first coin of a run records the distance reached
      // without one.
      if (!runner.HasCollectedCoinThisRun()) runner.SetGenericStat("DistanceWithoutCoins", runner.DistanceTraveled());
      runner.AddCoinsToScore(TypeIndex(BonusType) + 1);
      runner.PlayEffect("coin");
      if (hud != nullptr) hud->EmitCoinParticle();
      runner.QueueMeterFill(BonusItemHandle(this), true);
      break;
    case BonusItemType::Vacuum:
      runner.StartVacuum(runner.GetMagnetDuration());
      runner.PlayFX("qix_MagicMagnet_01");
      label("Upg_Powerup_4_Title");
      break;
    case BonusItemType::Boost:
      runner.StartBoost(runner.GetBoostDistance());
      runner.PlayFX("boostLoop");
      label("Upg_Powerup_3_Title");
      break;
    case BonusItemType::Gem: {
      const int gems = runner.GetGemValue();
      runner.AddGemsToScore(gems);
      runner.PlayEffect("grab");
      runner.AddToGenericStat("CollectSpecialCurrency", static_cast<float>(gems));
      if (!runner.IsOnBalloon()) runner.AddGemSpacingPenalty(GemSpacingPenaltyFor(runner.CurrentEnvironmentSetId()));
      runner.PlayFX("Gem");
      label("Pkp_Gem");
      break;
    }
    case BonusItemType::MegaCoin: {
      int value = runner.GetMegaCoinValue();
      // The roll changes value before it is used, so a lucky 50 gives 100 both to the meter and to
      // the coins.
      if (engine::GameRandom::Shared().Value() < runner.GetMegaCoinBonusChance()) value *= 2;
      runner.AddPointsToPowerMeter(static_cast<float>(value));
      runner.AddCoinsToScore(value);
      runner.PlayEffect("grab");
      runner.PlayFX("qix_MegaCoin_01");
      label("Pkp_MegaCoin");
      break;
    }
    case BonusItemType::Poof:
      runner.StartPoof(runner.GetPoofDuration());
      label("Upg_Powerup_2_Title");
      break;
    case BonusItemType::ScoreBonus:
      runner.AddScore(runner.GetScoreBonusPickupValue());
      runner.PlayEffect("scoreBonus");
      runner.PlayFX("qix_ScoreMultiplier_01");
      label("Pkp_ScoreBonus");
      break;
    case BonusItemType::TornadoToken:
      runner.AddChanceToken();
      runner.PlayEffect("grab");
      runner.PlayFX("qix_Gatcha_01");
      label("Pkp_DestinyCard");
      break;
    case BonusItemType::Shield:
    // These have no effect of their own, yet Collect still counts them and, outside the tutorial,
    // adds their Value.
    case BonusItemType::None:
      break;
  }
}

// ---------------------------------------------------------------- the gem's flight

void BonusItem::StartGemFlight() {
  BonusItemHud* hud = BonusItemRunner::Current()->Hud();
  if (hud == nullptr) {
    // Nowhere to fly: the gem is counted already, so it just goes home.
    DestroySelf();
    return;
  }
  const glm::vec3 start = hud->GemFlightStart(position);
  underHud = true;
  onUiLayer = true;
  scale = 100.0f;
  rendererOn = true;
  AnimatingPostCollection = true;
  childrenHidden = true;
  flightFrom_ = start + glm::vec3(-0.16f, 0.0f, 0.0f);
  flightTo_ = hud->GemLabelPosition();
  flightTime_ = 0.0f;
  position = flightFrom_;
}

void BonusItem::Update(float dt) {
  // The flight must be handled before the check for HasBeenCollected, which is already true for a
  // flying gem.
  if (AnimatingPostCollection && BonusType == BonusItemType::Gem && underHud) {
    flightTime_ += dt;
    const float t = std::min(flightTime_ / kGemFlightSeconds, 1.0f);
    position = flightFrom_ + (flightTo_ - flightFrom_) * t;
    if (t >= 1.0f) OnGemArrived();
    return;
  }
  if (HasBeenCollected || !logicEnabled) return;
  StepShuffle(dt);
  // At -300 degrees a second, a frame of 0.02 seconds turns a coin by -6. fmod keeps the sign, so
  // the yaw stays between -360 and 360. A disguised item does not turn.
  if (AngularVelocity != 0.0f && rendererOn && powerUpRendOn) yawDegrees = std::fmod(yawDegrees + AngularVelocity * dt, 360.0f);
}

void BonusItem::OnGemArrived() {
  AnimatingPostCollection = false;
  ParkUnderPool();
}

// Undoes the HUD placement and hides the item without giving it back to the pool.
void BonusItem::ParkUnderPool() {
  underHud = false;
  scale = 1.0f;
  yawDegrees = 0.0f;
  position = glm::vec3(0.0f);
  onUiLayer = false;
  rendererOn = false;
}

// ---------------------------------------------------------------- the pickup event

int BonusItem::RegisterForOnBonusItemPickup(OnBonusItemPickupHandler handler) {
  PickupEvent& event = Event();
  const int id = event.nextId++;
  event.handlers.push_back({id, std::move(handler)});
  return id;
}

// Blanking in place keeps the indexes of a running raise valid, and a handler removed by an
// earlier one is skipped in that same raise. An unknown id changes nothing.
void BonusItem::UnRegisterForOnBonusItemPickupEvent(int id) {
  PickupEvent& event = Event();
  for (auto& entry : event.handlers) {
    if (entry.id == id) entry.id = 0;
  }
  if (event.raising == 0) std::erase_if(event.handlers, [](const PickupHandler& h) { return h.id == 0; });
}

void BonusItem::RaiseOnBonusItemPickup(BonusItemType type) {
  PickupEvent& event = Event();
  ++event.raising;
  // Handlers added while raising wait for the next pickup.
  const std::size_t count = event.handlers.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (event.handlers[i].id == 0) continue;
    // Copied: a handler may subscribe another one and move the list.
    auto handler = event.handlers[i].handler;
    handler(type);
  }
  // Compacts once the outermost raise ends; doing it in a nested one would shift entries under the
  // loop that led to it.
  if (--event.raising == 0) std::erase_if(event.handlers, [](const PickupHandler& h) { return h.id == 0; });
}
