/*
 * Mirrors a pool of bonus items into scene objects, one slot per pool index, each a root with a
 * fixed set of mesh parts and a glow disc beneath. Follow is the driver: it hides slots whose item
 * is not on the track, builds a slot's objects the first time they are needed, dresses them from a
 * table of looks when the kind changes, updates the glow, then places the root. Slots are hidden
 * and reused rather than destroyed, and the destructor hands the roots back to the scene. The
 * index lookups at the end can return null for a slot that has not been built yet.
 */
#include "game/bonus_item_scene_view.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/material.h"
#include "engine/mesh_renderer.h"
#include "pickups/bonus_item_pool.h"

namespace {

// One mesh of a pickup, placed and tilted relative to the root, so the tilt survives when the root
// yaws.
struct PartLook {
  const char* shape = nullptr;  // none: the part is not used
  engine::Vector3 size{1.0f};
  engine::Vector3 at{0.0f};
  engine::Vector3 tiltDegrees{0.0f};
  engine::Color color{1.0f};
};

// Everything Dress needs for one kind. Parts a table row leaves out keep a null shape, which Dress
// takes as "switch this child off".
struct ItemLook {
  const char* material;
  // Written to the material's "_Emission" value.
  float glow;
  std::array<PartLook, BonusItemSceneView::kMaxParts> parts;
};

// Coins stand on edge and spin about the up axis; the face turns to the runner half the time.
constexpr engine::Vector3 kOnEdge{90.0f, 0.0f, 0.0f};
constexpr engine::Vector3 kDiamond{45.0f, 0.0f, 45.0f};
constexpr engine::Color kGold{1.0f, 0.8f, 0.15f, 1.0f};
// Darker gold, used for the inner disc of the second coin: 0.1 thick against the outer disc's
// 0.09, so its faces stand proud of the larger disc instead of coinciding with them.
constexpr engine::Color kRim{0.85f, 0.55f, 0.08f, 1.0f};

// One look per kind, in the kinds' order (Coin 0 … TornadoToken 10).
const ItemLook kLooks[BonusItem::kTypeCount] = {
    {"bonus_coin", 0.45f, {{{"cylinder", {0.5f, 0.08f, 0.5f}, {0, 0, 0}, kOnEdge, kGold}}}},
    {"bonus_coin", 0.45f,
     {{{"cylinder", {0.58f, 0.09f, 0.58f}, {0, 0, 0}, kOnEdge, kGold},
       {"cylinder", {0.34f, 0.1f, 0.34f}, {0, 0, 0}, kOnEdge, kRim}}}},
    {"bonus_coin", 0.45f,
     {{{"cylinder", {0.66f, 0.1f, 0.66f}, {0, 0, 0}, kOnEdge, kRim},
       {"cylinder", {0.42f, 0.11f, 0.42f}, {0, 0, 0}, kOnEdge, {1.0f, 0.35f, 0.1f, 1.0f}}}}},
    // The magnet: a red bar with a grey tip.
    {"bonus_pickup", 0.3f,
     {{{"box", {0.7f, 0.25f, 0.25f}, {0, 0.1f, 0}, {0, 0, 0}, {0.9f, 0.15f, 0.12f, 1.0f}},
       {"box", {0.26f, 0.26f, 0.26f}, {0.36f, 0.1f, 0}, {0, 0, 0}, {0.8f, 0.82f, 0.86f, 1.0f}}}}},
    // The boost: an orange wedge pointing down the track.
    {"bonus_pickup", 0.3f, {{{"ramp", {0.6f, 0.45f, 0.8f}, {0, 0, 0}, {0, 0, 0}, {1.0f, 0.5f, 0.1f, 1.0f}}}}},
    {"bonus_gem", 0.55f, {{{"box", {0.34f, 0.34f, 0.34f}, {0, 0.05f, 0}, kDiamond, {0.3f, 0.9f, 1.0f, 1.0f}}}}},
    {"bonus_coin", 0.5f,
     {{{"cylinder", {1.0f, 0.14f, 1.0f}, {0, 0.25f, 0}, kOnEdge, kGold},
       {"cylinder", {0.6f, 0.15f, 0.6f}, {0, 0.25f, 0}, kOnEdge, kRim}}}},
    // The poof: a violet puff.
    {"bonus_pickup", 0.3f,
     {{{"box", {0.5f, 0.5f, 0.5f}, {0, 0.1f, 0}, kDiamond, {0.65f, 0.35f, 0.95f, 1.0f}},
       {"box", {0.32f, 0.32f, 0.32f}, {0, 0.45f, 0}, {0, 45.0f, 0}, {0.85f, 0.7f, 1.0f, 1.0f}}}}},
    // The shield: a blue disc facing the runner.
    {"bonus_pickup", 0.3f,
     {{{"cylinder", {0.7f, 0.12f, 0.7f}, {0, 0.1f, 0}, kOnEdge, {0.25f, 0.5f, 1.0f, 1.0f}},
       {"box", {0.2f, 0.45f, 0.14f}, {0, 0.1f, 0}, {0, 0, 0}, {0.9f, 0.95f, 1.0f, 1.0f}}}}},
    // The score bonus: a green star-ish block.
    {"bonus_pickup", 0.3f,
     {{{"box", {0.45f, 0.45f, 0.45f}, {0, 0.1f, 0}, kDiamond, {0.3f, 0.85f, 0.35f, 1.0f}},
       {"box", {0.45f, 0.45f, 0.45f}, {0, 0.1f, 0}, {0, 45.0f, 0}, {0.55f, 1.0f, 0.5f, 1.0f}}}}},
    // The card token: a pale card standing up.
    {"bonus_pickup", 0.3f, {{{"box", {0.45f, 0.62f, 0.05f}, {0, 0.15f, 0}, {0, 0, 0}, {0.95f, 0.92f, 0.8f, 1.0f}}}}},
};

// The glow a pickup's effect shows under it: the default one, and the third eye's.
struct GlowLook {
  engine::Color color;
};
// Indexed by the value Glow computes: 0 for the default, 1 for the third eye. Reordering the rows
// swaps the colours.
constexpr GlowLook kGlows[] = {
    {{1.0f, 0.92f, 0.55f, 1.0f}},
    {{0.75f, 0.35f, 1.0f, 1.0f}},
};
constexpr engine::Vector3 kGlowSize{0.95f, 0.02f, 0.95f};
// Local to the root, so the disc follows the item, 0.42 below its origin.
constexpr engine::Vector3 kGlowAt{0.0f, -0.42f, 0.0f};

}  // namespace

BonusItemSceneView::~BonusItemSceneView() {
  for (Shown& shown : objects_) {
    // The handle gives null for a slot that was never built, so those are skipped.
    if (engine::GameObject* object = shown.root.Get()) engine::Engine::Shared().scene().Destroy(*object);
  }
}

// All conditions must hold together; an item that is in use but has moved under the HUD or onto
// the UI layer loses its track object.
bool BonusItemSceneView::IsOnTrack(const BonusItem& item) {
  return item.inUse && item.active && item.rendererOn && !item.underHud && !item.onUiLayer &&
         item.BonusType != BonusItemType::None;
}

// Builds a slot once, with no look yet. Root and glow start inactive, and Follow switches the root
// on only after dressing it.
void BonusItemSceneView::Make(Shown& shown) {
  auto& scene = engine::Engine::Shared().scene();
  engine::GameObject& root = scene.CreateObject("BonusItem");
  for (auto& part : shown.parts) {
    engine::GameObject& child = scene.CreateObject("part");
    child.SetParent(&root, false);
    child.AddComponent<engine::MeshRenderer>().castShadows = false;
    part = &child;
  }
  engine::GameObject& glow = scene.CreateObject("glow");
  glow.SetParent(&root, false);
  auto& glowRenderer = glow.AddComponent<engine::MeshRenderer>();
  glowRenderer.castShadows = false;
  glowRenderer.material = "bonus_glow";
  glowRenderer.sharedMaterial().SetFloat("_Emission", 0.9f);
  glowRenderer.mesh.shape = "cylinder";
  glowRenderer.mesh.size = kGlowSize;
  glow.transform().SetLocalPosition(kGlowAt);
  glow.SetActive(false);
  shown.glow = &glow;
  // Matches the inactive glow above: -1 means off, so the first Glow call acts only if a glow is
  // wanted.
  shown.glowLook = -1;
  root.SetActive(false);
  shown.root = &root;
  // Differs from every real kind, which forces Dress on the first look that Follow passes.
  shown.kind = BonusItemType::None;
}

// The kind must have a row in the look table; Follow filters out None before calling.
void BonusItemSceneView::Dress(Shown& shown, BonusItemType kind) {
  shown.kind = kind;
  const ItemLook& look = kLooks[static_cast<std::size_t>(BonusItem::TypeIndex(kind))];
  for (std::size_t i = 0; i < shown.parts.size(); ++i) {
    engine::GameObject* child = shown.parts[i].Get();
    if (child == nullptr) continue;
    const PartLook& part = look.parts[i];
    // Switched both ways, since a slot going from a two-part kind to a one-part kind must drop its
    // second mesh, and the reverse must bring it back.
    child->SetActive(part.shape != nullptr);
    if (part.shape == nullptr) continue;
    child->transform().SetLocalPosition(part.at);
    child->transform().SetLocalRotation(engine::EulerToQuat(part.tiltDegrees));
    auto* renderer = child->GetComponent<engine::MeshRenderer>();
    renderer->material = look.material;
    renderer->sharedMaterial().SetFloat("_Emission", look.glow);
    renderer->color = part.color;
    renderer->mesh.shape = part.shape;
    renderer->mesh.size = part.size;
  }
}

void BonusItemSceneView::Follow(const BonusItemPool& pool) {
  const auto& items = pool.Items();
  // Grows only. If the pool had 12 items and now has 9, slots 9 to 11 stay and are hidden by the
  // loop below.
  if (objects_.size() < items.size()) objects_.resize(items.size());
  shown_ = 0;
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    Shown& shown = objects_[i];
    const BonusItem* item = i < items.size() ? items[i].get() : nullptr;
    const bool onTrack = item != nullptr && IsOnTrack(*item);
    engine::GameObject* root = shown.root.Get();
    if (!onTrack) {
      // The slot keeps its kind while hidden, so an item returning with the same look needs no new
      // dressing.
      if (root != nullptr && root->activeSelf()) root->SetActive(false);
      continue;
    }
    if (root == nullptr) {
      Make(shown);
      root = shown.root.Get();
    }
    const BonusItemType look = item->ShownLook();
    // Dressing is skipped while the look is unchanged; a look of None leaves the previous one in
    // place.
    if (look != BonusItemType::None && shown.kind != look) Dress(shown, look);
    Glow(shown, *item);
    if (!root->activeSelf()) root->SetActive(true);
    root->transform().SetPositionAndRotation(item->position, engine::AngleAxis(item->yawDegrees, engine::kUp));
    ++shown_;
  }
}

// Touches the scene only when the wanted state differs from the cached one, so it is cheap to call
// for each visible item every time.
void BonusItemSceneView::Glow(Shown& shown, const BonusItem& item) {
  const bool on = BonusItem::IsPowerUpType(item.BonusType) && item.effectsPlaying;
  // The third eye's flag matters only while the glow is on; alone it still gives -1.
  const int wanted = on ? (item.thirdEyeEffectPlaying ? 1 : 0) : -1;
  if (wanted == shown.glowLook) return;
  shown.glowLook = wanted;
  engine::GameObject* glow = shown.glow.Get();
  if (glow == nullptr) return;
  glow->SetActive(on);
  if (on) glow->GetComponent<engine::MeshRenderer>()->color = kGlows[wanted].color;
}

engine::GameObject* BonusItemSceneView::GlowAt(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= objects_.size()) return nullptr;
  return objects_[static_cast<std::size_t>(index)].glow.Get();
}

// Reports the look last dressed, which a hidden slot still keeps; None also covers an index out of
// range.
BonusItemType BonusItemSceneView::LookAt(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= objects_.size()) return BonusItemType::None;
  return objects_[static_cast<std::size_t>(index)].kind;
}

engine::GameObject* BonusItemSceneView::ObjectAt(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= objects_.size()) return nullptr;
  return objects_[static_cast<std::size_t>(index)].root.Get();
}
