/*
 * Switches an obstacle's renderers between a solid and a fading set of materials as the camera
 * comes nearer or goes away. The first LateUpdate after the component is enabled gathers the
 * renderers and the position, and later frames reuse both. Apply runs again only when the distance
 * test changes its answer, so a steady frame touches no material.
 */
#include "track/obstacle_material_switcher.h"

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/json_fields.h"
#include "engine/layers.h"
#include "engine/mesh_renderer.h"
#include "engine/transform.h"
#include "track/track_piece_world.h"

// The position is taken once, so an obstacle moved afterwards is still judged by its old place
// until it is enabled again.
void ObstacleMaterialSwitcher::Cache() {
  CachedPosition = transform().position();
  OpaqueRenderers.clear();
  DecalRenderers.clear();
  const int decalLayer = engine::Engine::Shared().layers().NameToLayer("decals");
  for (engine::MeshRenderer* renderer : gameObject().GetComponentsInChildren<engine::MeshRenderer>(true)) {
    engine::GameObject& object = renderer->gameObject();
    if (object.name().find("decals") != std::string::npos) {
      // Without a "decals" layer the object keeps its own layer but still gets decal materials.
      if (decalLayer >= 0) object.SetLayer(decalLayer);
      DecalRenderers.push_back(renderer);
    } else {
      OpaqueRenderers.push_back(renderer);
    }
  }
  // Called without a comparison because bUsingOpaque may still be true from an earlier use of this
  // object.
  dataCached_ = true;
  Apply(false);
}

void ObstacleMaterialSwitcher::LateUpdate() {
  if (!dataCached_) Cache();
  const TrackPieceWorld& world = TrackPieceWorld::Shared();
  // An AlphaCullDistance of 60 turns the obstacle solid below 55; at 5 or less it never turns
  // solid.
  const bool useOpaque = world.AlphaCullDistance > kNearMargin &&
                         engine::Distance(world.cameraPosition, CachedPosition) < world.AlphaCullDistance - kNearMargin;
  if (useOpaque != bUsingOpaque) Apply(useOpaque);
}

void ObstacleMaterialSwitcher::Apply(bool useOpaque) {
  const TrackPieceWorld& world = TrackPieceWorld::Shared();
  const TrackMaterialSet& track = useOpaque ? world.TrackMaterials : world.TrackFadeMaterials;
  const std::string& solid = useOpaque ? opaque : opaque_fade;
  const std::string& flat = useOpaque ? decal : decal_fade;
  // The obstacle's own name wins over the track's; if both are empty the renderer keeps its
  // material.
  const std::string& opaqueMaterial = !solid.empty() ? solid : track.Opaque;
  const std::string& decalMaterial = !flat.empty() ? flat : track.Decal;
  for (engine::MeshRenderer* renderer : OpaqueRenderers)
    if (!renderer->IsDestroyed() && !opaqueMaterial.empty()) renderer->material = opaqueMaterial;
  for (engine::MeshRenderer* renderer : DecalRenderers)
    if (!renderer->IsDestroyed() && !decalMaterial.empty()) renderer->material = decalMaterial;
  bUsingOpaque = useOpaque;
}

void ObstacleMaterialSwitcher::ReadFields(const engine::Json& fields) {
  using engine::JsonFields;
  opaque = JsonFields::String(fields, "opaque", opaque);
  opaque_fade = JsonFields::String(fields, "opaque_fade", opaque_fade);
  decal = JsonFields::String(fields, "decal", decal);
  decal_fade = JsonFields::String(fields, "decal_fade", decal_fade);
}

void ObstacleMaterialSwitcher::WriteFields(engine::Json& fields) const {
  fields["opaque"] = opaque;
  fields["opaque_fade"] = opaque_fade;
  fields["decal"] = decal;
  fields["decal_fade"] = decal_fade;
}
