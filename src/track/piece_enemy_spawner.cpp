/*
 * Turns the node paths and template names written in a piece model into the positions and template
 * ids that the inner spawner works with. ReadFields fills the layouts with names only;
 * RefreshFromModel then looks each path up under this component and writes the results into the
 * spawner. It has to run after the model has been placed, since the points it stores are world
 * positions. WriteFields saves the names again, so resolved positions never reach the saved data.
 */
#include "track/piece_enemy_spawner.h"

#include "common/json_tools.h"
#include "common/kx.h"
#include "engine/game_object.h"
#include "engine/json_fields.h"
#include "engine/transform.h"
#include "track/scene_enemy_pool.h"
#include "track/track_enemy.h"
#include "track/track_piece.h"

namespace {

// Serves both directions, so a name written by PermissionName reads back as the same permission.
constexpr struct {
  CoinLanePermission permission;
  const char* name;
} kPermissions[] = {{CoinLanePermission::None, "None"},
                    {CoinLanePermission::All, "All"},
                    {CoinLanePermission::LeftOnly, "LeftOnly"},
                    {CoinLanePermission::RightOnly, "RightOnly"}};

// A missing key or a value that is not an array gives an empty list, and entries that are not
// strings are dropped.
std::vector<std::string> ReadNames(const engine::Json& object, std::string_view key) {
  std::vector<std::string> out;
  const auto it = object.find(key);
  if (it == object.end() || !it->is_array()) return out;
  for (const auto& entry : *it)
    if (entry.is_string()) out.push_back(entry.get<std::string>());
  return out;
}

engine::Json WriteNames(const std::vector<std::string>& names) {
  engine::Json out = engine::Json::array();
  for (const auto& name : names) out.push_back(name);
  return out;
}

}  // namespace

const char* PieceEnemySpawner::PermissionName(CoinLanePermission permission) {
  for (const auto& entry : kPermissions)
    if (entry.permission == permission) return entry.name;
  return "All";
}

CoinLanePermission PieceEnemySpawner::PermissionFromName(std::string_view name) {
  for (const auto& entry : kPermissions)
    if (name == entry.name) return entry.permission;
  KX::WARN("Unknown coin lane permission '{0}', coins stay on every lane", name);
  return CoinLanePermission::All;
}

// An empty path counts as absent, which is how a layout without coin markers is told apart from
// one that has them.
bool PieceEnemySpawner::Has(std::string_view path) const {
  return !path.empty() && transform().Find(path) != nullptr;
}

// Falls back to the spawner's own place when the node is missing. RefreshFromModel asks Has first,
// so there the fallback is not reached.
SpawnPoint PieceEnemySpawner::PointAt(std::string_view path) const {
  const engine::Transform* node = transform().Find(path);
  if (node == nullptr) return SpawnPoint{transform().position(), transform().eulerAngles().y};
  return SpawnPoint{node->position(), node->eulerAngles().y};
}

// Rebuilds everything that depends on placement. The enemy pool is installed here if none exists
// yet, because the template ids below are asked of it.
void PieceEnemySpawner::RefreshFromModel() {
  spawner.piece = gameObject().GetComponentInParent<TrackPiece>();
  if (EnemyPool::Shared() == nullptr) SceneEnemyPool::Install();
  // A pooled model is placed again and again: its layouts are refilled in place, keeping
  // their lists' room, and only the points move with the placement.
  spawner.SpawnPointLists.resize(layouts.size());
  for (std::size_t k = 0; k < layouts.size(); ++k) {
    const LayoutNames& names = layouts[k];
    SpList& layout = spawner.SpawnPointLists[k];
    layout.list.clear();
    layout.prefabs.clear();
    // The markers are assigned further down only when their node exists, so without this reset a
    // marker from the previous placement would remain.
    layout.CoinStart.reset();
    layout.CoinEnd.reset();
    layout.CoinSplineFull.clear();
    layout.GemSpawns.clear();
    // Points and templates pair up by index and the shorter list sets the end: three points with
    // two templates give two enemies.
    for (std::size_t i = 0; i < names.list.size() && i < names.prefabs.size(); ++i) {
      // Skipping the point skips its template as well, which keeps the two resolved lists in step.
      if (!Has(names.list[i])) {
        KX::WARN("Enemy spawn point '{0}' is missing on {1}", names.list[i], gameObject().name());
        continue;
      }
      layout.list.push_back(PointAt(names.list[i]));
      layout.prefabs.push_back(SceneEnemyPool::TemplateId(names.prefabs[i]));
    }
    if (Has(names.CoinStart)) layout.CoinStart = PointAt(names.CoinStart);
    if (Has(names.CoinEnd)) layout.CoinEnd = PointAt(names.CoinEnd);
    for (const auto& marker : names.CoinSplineFull)
      if (Has(marker)) layout.CoinSplineFull.push_back(PointAt(marker));
    for (const auto& spot : names.GemSpawns)
      if (Has(spot)) layout.GemSpawns.push_back(PointAt(spot));
    layout.Difficulty = names.Difficulty;
    layout.coinLanes = names.coinLanes;
    layout.CoinArcs = names.CoinArcs;
  }
  // The curve starts each placement from its authored nodes; a full-curve layout adds more.
  spawner.coinSpline = nullptr;
  // Counts the nodes actually found. With paths a, b and c where b is missing, a is joined
  // straight to c and the count ends at 2.
  std::size_t used = 0;
  for (const auto& path : coinNodes) {
    if (!Has(path)) continue;
    // Each node is held by its own pointer, so the address given to Connect stays valid when the
    // vector grows.
    if (used == spawner.splineNodes.size()) spawner.splineNodes.push_back(std::make_unique<LayoutSplineNode>());
    LayoutSplineNode& node = *spawner.splineNodes[used];
    // A reused node still holds the values of the last placement, so it is set back to its
    // defaults before it is filled.
    node = LayoutSplineNode{};
    const SpawnPoint at = PointAt(path);
    node.position = at.position;
    node.yawDegrees = at.yawDegrees;
    // Authored nodes hand the curve on along their own heading.
    node.cpNext = glm::vec3(0.0f, 0.0f, 1.0f);
    node.cpLast = glm::vec3(0.0f, 0.0f, -1.0f);
    if (used > 0) spawner.splineNodes[used - 1]->Connect(&node);
    ++used;
  }
  // Drops nodes beyond the authored ones, such as those left over from an earlier placement.
  spawner.splineNodes.resize(used);
}

// The scene is going away with the enemies in it: they are not handed back.
void PieceEnemySpawner::OnDestroy() { spawner.spawnedObjects.reset(); }

// The two flags keep their current value when their key is missing, while the coin nodes and
// layouts are replaced outright. Without a SpawnPointLists array the component ends up with no
// layouts.
void PieceEnemySpawner::ReadFields(const engine::Json& fields) {
  using engine::JsonFields;
  spawner.WaitToEnable = JsonFields::Bool(fields, "WaitToEnable", spawner.WaitToEnable);
  spawner.ParentToPiece = JsonFields::Bool(fields, "ParentToPiece", spawner.ParentToPiece);
  coinNodes = ReadNames(fields, "coinNodes");
  layouts.clear();
  const auto it = fields.find("SpawnPointLists");
  if (it == fields.end() || !it->is_array()) return;
  for (const auto& entry : *it) {
    if (!entry.is_object()) continue;
    LayoutNames names;
    names.list = ReadNames(entry, "list");
    names.prefabs = ReadNames(entry, "prefabs");
    names.CoinStart = JsonFields::String(entry, "CoinStart", "");
    names.CoinEnd = JsonFields::String(entry, "CoinEnd", "");
    names.CoinSplineFull = ReadNames(entry, "CoinSplineFull");
    names.GemSpawns = ReadNames(entry, "GemSpawns");
    names.Difficulty = JsonFields::Int(entry, "Difficulty", 0);
    // A missing key reads as "All" without a warning; only an unknown name is reported.
    names.coinLanes = PermissionFromName(JsonFields::String(entry, "coinLanes", "All"));
    if (const auto arcs = entry.find("CoinArcs"); arcs != entry.end() && arcs->is_array())
      for (const auto& arc : *arcs) {
        if (arc.is_number()) names.CoinArcs.push_back(static_cast<float>(JSONTools::ReadDouble(&arc)));
      }
    layouts.push_back(std::move(names));
  }
}

// Uses the same keys as ReadFields, so a key renamed in one must be renamed in the other.
void PieceEnemySpawner::WriteFields(engine::Json& fields) const {
  using engine::JsonFields;
  fields["WaitToEnable"] = spawner.WaitToEnable;
  fields["ParentToPiece"] = spawner.ParentToPiece;
  fields["coinNodes"] = WriteNames(coinNodes);
  engine::Json lists = engine::Json::array();
  for (const LayoutNames& names : layouts) {
    engine::Json arcs = engine::Json::array();
    for (float arc : names.CoinArcs) arcs.push_back(JsonFields::Number(arc));
    lists.push_back(engine::Json{{"list", WriteNames(names.list)},
                                 {"prefabs", WriteNames(names.prefabs)},
                                 {"CoinStart", names.CoinStart},
                                 {"CoinEnd", names.CoinEnd},
                                 {"CoinSplineFull", WriteNames(names.CoinSplineFull)},
                                 {"GemSpawns", WriteNames(names.GemSpawns)},
                                 {"Difficulty", names.Difficulty},
                                 {"coinLanes", PermissionName(names.coinLanes)},
                                 {"CoinArcs", arcs}});
  }
  fields["SpawnPointLists"] = lists;
}
