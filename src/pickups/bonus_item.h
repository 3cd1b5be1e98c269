#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/vec3.hpp>

#include "common/bonus_item_type.h"

class BonusItemPool;
namespace engine {
class Camera;
}

// What can see the items this frame: the scene's main camera, or without one (headless) the
// same rule the pieces cull by, distance from the eye (the runner's position).
struct BonusItemSight {
  glm::vec3 eye{0.0f};
  float showDistance = 150.0f;
  const engine::Camera* camera = nullptr;
  // The main camera if there is one, else the eye and show distance the pieces use.
  static BonusItemSight FromScene();
};

// Everything the runner can collect on the track: coins of three sizes, gems, the pickups
// that start a runner effect, the mega coin and the card token. Items are pooled; an item
// lives from `Create` until it goes back to the pool "BonusItems".
class BonusItem {
 public:
  using BonusItemType = ::BonusItemType;
  static constexpr int kTypeCount = 11;
  using OnBonusItemPickupHandler = std::function<void(BonusItemType)>;

  static bool IsCoinType(BonusItemType type) { return IsCoinItem(type); }
  static bool IsPowerUpType(BonusItemType type) { return static_cast<std::int32_t>(type) > 2; }
  static int TypeIndex(BonusItemType type) { return static_cast<int>(type); }

  // Pickup radii, squared, at the runner's chest; the balloon's wide basket catches more.
  static constexpr float kCoinPickupRadius2 = 0.5f;
  static constexpr float kItemPickupRadius2 = 1.5f;
  static constexpr float kBalloonPickupFactor = 2.5f;
  static constexpr float kEffectStopRadius2 = 10.0f;
  static constexpr float kMeterFillDelay = 0.75f;
  static constexpr float kGemFlightSeconds = 1.1f;
  // A hidden pickup shows each of its alternative looks this long.
  static constexpr float kShuffleSeconds = 0.15f;
  static float PickupRadius2(BonusItemType type, bool onBalloon);

  BonusItemType BonusType = BonusItemType::None;
  std::int32_t Value = 0;
  bool IsMagnetized = false;
  bool FaceCamera = false;
  bool effectsPlaying = false;
  // Which glow plays: the third eye's (true) or the default one.
  bool thirdEyeEffectPlaying = false;
  glm::vec3 RotationAxis{0.0f, 1.0f, 0.0f};
  float AngularVelocity = 0.0f;
  // The true look (`powerUpRend`) and the alternative looks a hidden pickup cycles through,
  // each standing for the look of the kind it names; authored per template.
  bool powerUpRendOn = true;
  std::vector<BonusItemType> shuffleRenderers;
  bool shuffleLookOn = false;  // shuffleRenderers[shuffleProgress] is shown
  int shuffleProgress = 0;
  bool HasBeenCollected = false;
  bool AnimatingPostCollection = false;

  // ---- the scene object it stands for ----
  glm::vec3 position{0.0f};
  float yawDegrees = 0.0f;
  float scale = 1.0f;
  bool active = true;
  bool rendererOn = true;
  bool hasRenderer = true;
  bool onUiLayer = false;
  bool childrenHidden = false;
  bool underHud = false;
  bool shadowOn = true;
  float shadowHeight = 0.0f;
  // The per-frame logic runs only while the item is on screen.
  bool logicEnabled = false;

  // ---- pool bookkeeping ----
  int templateSlot = -1;
  std::uint32_t generation = 0;
  bool inUse = false;

  // A ready item of `type` from the pool "BonusItems", or nothing.
  static BonusItem* Create(BonusItemType type);
  void Reset();
  void DestroySelf();
  static void ShowAllPowerUps(bool show) { bShowAll = show; }
  void SetVisibility(bool visible) { rendererOn = visible; }
  void setShadowEnabled(bool on) { shadowOn = on; }
  void setShadowLocalPosition(float height) { shadowHeight = height; }

  // Visibility to a camera switches the per-frame logic.
  void OnBecameVisible();
  void OnBecameInvisible();
  // Whether `sight` sees the item now: out of the pool and active, its renderer on, and in
  // view (a gem flying to the HUD is in the HUD camera's view).
  bool IsSeenBy(const BonusItemSight& sight) const;
  // Told once a frame whether it is seen; the first time sets the logic to match (its start),
  // later changes raise OnBecameVisible / OnBecameInvisible.
  void UpdateVisibility(bool seen);
  // The look the item shows now: its own kind, the shuffle look's kind, or None.
  BonusItemType ShownLook() const;
  bool IsShuffling() const { return shuffleRunning_; }

  // Pull and pickup, once per physics step.
  void FixedUpdate(float fixedDt);
  // The coin spin and the gem's flight to the HUD.
  void Update(float dt);
  void OnGemArrived();

  // Handlers may (un)subscribe while the event is raised; the id removes the handler.
  static int RegisterForOnBonusItemPickup(OnBonusItemPickupHandler handler);
  static void UnRegisterForOnBonusItemPickupEvent(int id);
  static void RaiseOnBonusItemPickup(BonusItemType type);

  static inline bool bShowAll = false;
  // The oldest devices keep their coins still.
  static inline bool sSpinOff = false;
  static inline int sCount = 0;
  static inline BonusItemPool* sSpawnPool = nullptr;

 private:
  void Collect();
  void ApplyKindEffect();
  void StartGemFlight();
  void ParkUnderPool();
  void StepShuffle(float dt);
  void ShuffleOnce();

  glm::vec3 flightFrom_{0.0f};
  glm::vec3 flightTo_{0.0f};
  float flightTime_ = 0.0f;
  bool visibilityKnown_ = false;
  bool seen_ = false;
  bool shuffleRunning_ = false;
  float shuffleWait_ = 0.0f;
};

using BonusItemType = BonusItem::BonusItemType;

// A reference to a pooled item that knows when the item has been recycled.
class BonusItemHandle {
 public:
  BonusItemHandle() = default;
  explicit BonusItemHandle(BonusItem* item) : item_(item), generation_(item != nullptr ? item->generation : 0) {}
  BonusItem* Get() const {
    return item_ != nullptr && item_->inUse && item_->generation == generation_ ? item_ : nullptr;
  }

 private:
  BonusItem* item_ = nullptr;
  std::uint32_t generation_ = 0;
};
