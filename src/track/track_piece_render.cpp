/*
 * Sorts a piece model's renderers into lists by object name, then switches their materials, layers
 * and visibility. UpdateTrackPieceRenderers has to run first, since the other methods work on its
 * lists; it leaves the piece on its fade materials. UpdateMaterialFade later swaps pieces along
 * the chain between fade and opaque by camera distance, with bUsingOpaque recording which is
 * applied. RecursiveVisibility follows both branches of the chain and shows or hides each model
 * with its bonus items.
 */
#include <algorithm>
#include <cstdlib>

#include "engine/collider.h"
#include "engine/engine.h"
#include "engine/mesh_renderer.h"
#include "track/obstacle_material_switcher.h"
#include "track/track_piece.h"

#include "engine/collider.h"
#include "track/track_piece_data.h"
#include "track/track_piece_type_definition.h"

namespace {

using engine::Vector3;

// Deeper than any look-ahead; a guard against a mis-linked loop of pieces.
constexpr int kDeepestWalk = 256;

// Negative until the layer is found, so ReceiveShadow looks it up again for as long as it is
// missing.
int gShadowLayer = -1;
int gDefaultLayer = 0;

// Case counts, and the word may stand anywhere: "decals_lomesh" also contains "decals_lo" and
// "decals", which is why the order of the name tests below matters.
bool Has(const std::string& name, std::string_view word) { return name.find(word) != std::string::npos; }

struct MaterialKind {
  const TrackMaterialSet* opaque;
  const TrackMaterialSet* fade;
};

// The tunnel test comes first, so a piece that is both tunnel and balloon gets tunnel materials.
MaterialKind KindOf(const TrackPiece& piece) {
  const auto& w = TrackPieceWorld::Shared();
  if (piece.IsTransitionTunnel()) return {&w.TunnelMaterials, &w.TunnelFadeMaterials};
  if (piece.IsBalloon()) return {&w.BalloonMaterials, &w.BalloonFadeMaterials};
  return {&w.TrackMaterials, &w.TrackFadeMaterials};
}

// An empty name leaves the renderers with the material they have. The lists can outlive their
// renderers, hence the check on each entry.
void Apply(std::vector<engine::MeshRenderer*>& list, const std::string& material) {
  if (material.empty()) return;
  for (auto* renderer : list)
    if (renderer != nullptr && !renderer->IsDestroyed()) renderer->material = material;
}

// Uses the signs of the turn count in RecursiveVisibility: left is 1, and a type name without
// "Left" counts as right.
int CurveDirection(const TrackPiece& piece) {
  return PieceTypeName(piece.TrackType).find("Left") != std::string_view::npos ? 1 : -1;
}

bool IsCurve(const TrackPiece* piece) {
  return piece && piece->trackPieceDefinition && piece->trackPieceDefinition->IsCurve;
}

}  // namespace

void TrackPiece::CacheLayerInfo() {
  auto& layers = engine::Engine::Shared().layers();
  gShadowLayer = layers.NameToLayer("ReceiveShadow");
  gDefaultLayer = std::max(0, layers.NameToLayer("Default"));
}

void TrackPiece::ReceiveShadow(bool on) {
  if (IsBalloon()) return;
  if (gShadowLayer < 0) CacheLayerInfo();
  // Without a "ReceiveShadow" layer, switching on has the same result as switching off. Decals are
  // not in the two lists walked here, so they stay on their own layer.
  const int layer = on && gShadowLayer >= 0 ? gShadowLayer : gDefaultLayer;
  for (const auto* list : {&OpaqueRenderers, &OpaqueForceFadeRenderers})
    for (auto* renderer : *list) {
      if (renderer == nullptr || renderer->IsDestroyed()) continue;
      // A drawn collider keeps its layer: that is what the runner's contacts go by.
      if (renderer->gameObject().GetComponent<engine::Collider>() != nullptr) continue;
      renderer->gameObject().SetLayer(layer);
    }
}

// Rebuilds the lists from scratch and also removes the renderers that do not suit the device
// generation. Run it again after the model changes, or the lists describe the old one.
void TrackPiece::UpdateTrackPieceRenderers() {
  OpaqueRenderers.clear();
  DecalRenderers.clear();
  OpaqueForceFadeRenderers.clear();
  DecalForceFadeRenderers.clear();
  const TrackMaterialSet& fade = *KindOf(*this).fade;
  // One list per entry of extraTags, at the same index, and never fewer than two.
  ExtraRenderers.assign(std::max<std::size_t>(2, extraTags.size()), {});
  bUsingOpaque = false;
  auto& engine = engine::Engine::Shared();
  const int g = TrackPieceWorld::Shared().deviceGeneration;
  const int decalLayer = engine.layers().NameToLayer("decals");
  rendererScratch_.clear();
  gameObject().GetComponentsInChildren<engine::MeshRenderer>(rendererScratch_, true);
  for (engine::MeshRenderer* renderer : rendererScratch_) {
    engine::GameObject& object = renderer->gameObject();
    const std::string& name = object.name();
    // The first tag that is in the name and has a material in the fade set wins. With no such tag
    // the renderer is sorted as a decal or an opaque one.
    int extra = -1;
    if (Has(name, "extra"))
      for (std::size_t i = 0; i < extraTags.size() && extra < 0; ++i)
        if (i < fade.Extra.size() && Has(name, extraTags[i])) extra = static_cast<int>(i);
    bool decal = Has(name, "decals");
    // Below generation 6 "force" meshes go entirely, so the two force-fade lists fill only from 6
    // up. Skipping the rest keeps the destroyed renderer out of the lists.
    if (g < 6 && (Has(name, "force") || Has(name, "best"))) {
      engine.scene().Destroy(*renderer);
      continue;
    }
    // Generations 3 to 5 drop the "decals_hi" meshes and keep the low ones, with "decals_lomesh"
    // treated as opaque. The others drop every decal with "decals_lo" in its name, so
    // "decals_lomesh" is opaque at 4 and gone at 7.
    if (g >= 3 && g <= 5) {
      if (Has(name, "decals_hi")) {
        engine.scene().Destroy(*renderer);
        continue;
      }
      if (decal && Has(name, "decals_lomesh")) decal = false;
    } else if (decal && Has(name, "decals_lo")) {
      engine.scene().Destroy(*renderer);
      continue;
    }
    // Set before the tag test, so a decal that keeps its own material still moves to the decal
    // layer.
    if (decal && decalLayer >= 0) object.SetLayer(decalLayer);
    if (object.CompareTag("DontChangeMat")) continue;
    // An obstacle with its own switcher fades by its own distance.
    if (object.GetComponentInParent<ObstacleMaterialSwitcher>() != nullptr) continue;
    // An extra tag outranks "decals" and "force" when a name holds several.
    if (extra >= 0) ExtraRenderers[static_cast<std::size_t>(extra)].push_back(renderer);
    else if (decal) (Has(name, "force") ? DecalForceFadeRenderers : DecalRenderers).push_back(renderer);
    else (Has(name, "force") ? OpaqueForceFadeRenderers : OpaqueRenderers).push_back(renderer);
  }
  UpdateRendererMaterials(false);
}

// Leaves the two force-fade lists alone. The flag set at the end is what UpdateMaterialFade
// compares against, so materials changed elsewhere would not be noticed there.
void TrackPiece::UpdateRendererMaterials(bool useOpaque) {
  const MaterialKind kind = KindOf(*this);
  const TrackMaterialSet& set = useOpaque ? *kind.opaque : *kind.fade;
  Apply(OpaqueRenderers, set.Opaque);
  Apply(DecalRenderers, set.Decal);
  for (std::size_t i = 0; i < ExtraRenderers.size() && i < set.Extra.size(); ++i) Apply(ExtraRenderers[i], set.Extra[i]);
  bUsingOpaque = useOpaque;
}

// Goes by names alone and needs no sorted lists, so it suits objects outside the model. It uses
// the track materials whatever the piece's kind and does not touch bUsingOpaque.
void TrackPiece::UpdateRendererMaterials(engine::GameObject& rendererParent, bool useOpaque) {
  const auto& w = TrackPieceWorld::Shared();
  const TrackMaterialSet& set = useOpaque ? w.TrackMaterials : w.TrackFadeMaterials;
  static const std::string kTags[] = {"extra1", "extra2", "extra3", "extra4", "extra5"};
  for (engine::MeshRenderer* renderer : rendererParent.GetComponentsInChildren<engine::MeshRenderer>(true)) {
    const std::string& name = renderer->gameObject().name();
    const std::string* material = Has(name, "decals") ? &set.Decal : &set.Opaque;
    for (std::size_t i = 0; i < 5 && Has(name, "extra"); ++i)
      if (i < set.Extra.size() && Has(name, kTags[i])) {
        material = &set.Extra[i];
        break;
      }
    if (!material->empty()) renderer->material = *material;
  }
}

// Asks only listed renderers, and of the extras only the first two lists; one skipped for its
// "DontChangeMat" tag does not count.
bool TrackPiece::isVisible() const {
  for (const auto* list : {&OpaqueRenderers, &DecalRenderers, &OpaqueForceFadeRenderers, &DecalForceFadeRenderers})
    for (const auto* renderer : *list)
      if (renderer && !renderer->IsDestroyed() && renderer->isVisible()) return true;
  for (std::size_t i = 0; i < 2 && i < ExtraRenderers.size(); ++i)
    for (const auto* renderer : ExtraRenderers[i])
      if (renderer && !renderer->IsDestroyed() && renderer->isVisible()) return true;
  return false;
}

// Bonus items are switched even when the model handle is empty, as they are handled apart from the
// model.
void TrackPiece::SetRendering(bool enable, bool forceBonusItemsOff) {
  if (engine::GameObject* model = modelHandle_.Get()) model->SetActive(enable);
  auto& maker = TrackPieceWorld::Shared().Items();
  for (auto& item : BonusItems) maker.SetVisible(item, enable && !forceBonusItemsOff);
  LastRenderState = enable ? RenderState::Enabled : RenderState::Disabled;
}

// The count is the net number of turns since the root, left up and right down. Left then right
// returns to 0 and stays in view; two lefts make 2 and hide the piece. A hidden piece passes false
// on, so all pieces after it are hidden too, yet still visited so that they are switched off.
void TrackPiece::RecursiveVisibility(bool activeFlag, bool isRootNode, int turnCount, bool forceOff, int depth) {
  if (depth > kDeepestWalk) return;
  const auto& world = TrackPieceWorld::Shared();
  int count = turnCount;
  // A junction is not counted itself; its branches start one apart in each direction instead.
  // Curves count only from depth 4, and only when the piece before is a curve as well.
  if (!isRootNode && !IsJunction()) {
    if (IsTurnLeft()) ++count;
    else if (IsTurnRight()) --count;
    else if (depth >= 4 && IsCurve(this) && IsCurve(PreviousTrackPiece())) count += CurveDirection(*this);
  }
  const float radius = trackPieceData ? trackPieceData->BoundingRadius : 0.0f;
  // The radius lets a large piece show while its origin is still out of reach: with a cull
  // distance of 100 and a radius of 20, a piece at 115 is shown. Both sides are squared to save a
  // root.
  const float reach = world.ShowCullDistance + radius;
  const bool near = engine::SqrMagnitude(transform().position() - world.cameraPosition) < reach * reach;
  const bool show = !forceOff && activeFlag && near && std::abs(count) < 2;
  SetRendering(show);
  const bool split = IsJunction() && !isRootNode;
  if (TrackPiece* next = NextTrackPiece()) next->RecursiveVisibility(show, false, split ? count + 1 : count, forceOff, depth + 1);
  if (TrackPiece* alternate = Alternate_NextTrackPiece())
    alternate->RecursiveVisibility(show, false, split ? count - 1 : count, forceOff, depth + 1);
}

// Follows the main links only; pieces on an alternative branch are not updated by this walk.
void TrackPiece::UpdateMaterialFade(const Vector3& cameraPosition) {
  const auto& world = TrackPieceWorld::Shared();
  TrackPiece* piece = this;
  for (int steps = 0; piece != nullptr && steps < kDeepestWalk; ++steps, piece = piece->NextTrackPiece()) {
    // Long pieces turn opaque later: at a cull distance of 80, a piece of length 30 has to be
    // nearer than 50. The runner's piece is opaque at any distance.
    const float allowance = world.fadeWithoutLength ? 0.0f : piece->EstimatedPathLength;
    const float limit = world.AlphaCullDistance - allowance;
    const bool opaque = piece == world.runnerPiece ||
                        engine::Distance(piece->transform().position(), cameraPosition) < limit;
    // Materials are assigned only on a change, so a settled chain costs one comparison per piece.
    if (opaque != piece->bUsingOpaque) piece->UpdateRendererMaterials(opaque);
  }
}
