/*
 * Fills a piece model's data component from its child transforms and from JSON fields, writes
 * those fields back, and registers the track's component types by name. Awake runs the route
 * collection, which appends to the path lists, measures the first of them and gathers the
 * invincibility fillers; the coin curve is worked out apart from that, at its first request. Each
 * of the two is guarded by its own flag, so a repeated call adds no duplicates. A length measured
 * from path nodes replaces one read from JSON if the collection runs after the read.
 */
#include "track/track_piece_data.h"
#include "track/transition_sign_decider.h"

#include <algorithm>
#include <cctype>

#include "common/kx.h"
#include "engine/component_registry.h"
#include "engine/game_object.h"
#include "engine/json_fields.h"
#include "engine/mesh_renderer.h"
#include "track/animated_tile.h"
#include "track/balloon_entrance.h"
#include "track/balloon_pre_piece.h"
#include "track/catacomb_jun_anim.h"
#include "track/enemy_object.h"
#include "track/fh_cliff_collapse.h"
#include "track/fh_tree_collapse.h"
#include "track/generic_animated_attatchment.h"
#include "track/obstacle_material_switcher.h"
#include "track/piece_enemy_spawner.h"
#include "track/prop_monkey.h"
#include "track/skybox_materials.h"
#include "track/trigger_balloon_animation.h"
#include "track/tt_animated_tile.h"
#include "track/spline_node.h"
#include "track/track_piece.h"

namespace {

// Children named "dummy_a", "dummy_b", ... (with the suffix), up to the first missing one.
void ReadRoute(engine::Transform& root, std::string_view group, std::string_view suffix,
               std::vector<engine::Transform*>& out) {
  // Nodes are appended and a missing group adds none, so two calls with the same list join their
  // routes in call order.
  engine::Transform* parent = root.Find(group);
  if (parent == nullptr) return;
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    std::string name = "dummy_";
    name += letter;
    name += suffix;
    engine::Transform* node = parent->Find(name);
    if (node == nullptr) break;
    out.push_back(node);
  }
}

// Only the text is lowered, so the word has to be given in lower case: "Inv_Fill_01" matches
// "inv_fill", but nothing matches "INV_FILL".
bool ContainsNoCase(std::string_view text, std::string_view word) {
  auto it = std::search(text.begin(), text.end(), word.begin(), word.end(),
                        [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
  return it != text.end();
}

// Goes depth first through the whole subtree. A match does not stop the descent, so a matching
// child of a matching node is listed too, after its parent. The node passed in at the top is not
// tested itself.
void CollectInvincible(engine::Transform& node, TrackPieceData& data) {
  for (engine::Transform* child : node.children()) {
    if (ContainsNoCase(child->gameObject().name(), "inv_fill")) data.InvincibleObjects.push_back(child);
    CollectInvincible(*child, data);
  }
}

// Gives one vector per array entry, so indices stay those of the JSON array. A missing key or a
// value that is not an array gives an empty list.
std::vector<engine::Vector3> ReadVectors(const engine::Json& fields, std::string_view key) {
  std::vector<engine::Vector3> out;
  const auto it = fields.find(key);
  if (it == fields.end() || !it->is_array()) return out;
  // Vec3 looks its value up by key, so each bare array entry is placed under a temporary key
  // first.
  engine::Json holder = engine::Json::object();
  for (const auto& entry : *it) {
    holder["v"] = entry;
    out.push_back(engine::JsonFields::Vec3(holder, "v", engine::Vector3(0.0f)));
  }
  return out;
}

}  // namespace

void TrackPieceData::CollectFromModel() {
  // The lists are only appended to, so a second run would double the routes.
  if (collected_) return;
  collected_ = true;
  engine::Transform& root = transform();
  // The default and left routes share one list, so a model with only left and right branches has
  // its left branch as the main path and the right one as the alternative.
  ReadRoute(root, "path_default", "", PathLocations);
  ReadRoute(root, "path_left", "_left", PathLocations);
  ReadRoute(root, "path_right", "_right", AltPathLocations);
  float length = 0.0f;
  for (std::size_t i = 1; i < PathLocations.size(); ++i) {
    const float step = engine::Distance(PathLocations[i - 1]->position(), PathLocations[i]->position());
    // The doubled node is reported but stays in the list; it adds 0 to the length.
    if (step <= 0.0f)
      KX::ERROR("ERROR! Two path locations on '{0}' are in the same place! This will cause a runtime crash, please fix!",
                gameObject().name());
    length += step;
  }
  // Nodes at 0, 10 and 25 on a line give 25. With no node at all, the length already held is kept.
  if (!PathLocations.empty()) EstimatedPathLength = length;
  CollectInvincible(root, *this);
}

SplineNode* TrackPieceData::CoinCurveStart() {
  // The flag is set before the search, so a model without nodes is searched once and gives null
  // from then on.
  if (curveLinked_) return coinCurve_;
  curveLinked_ = true;
  auto nodes = gameObject().GetComponentsInChildren<SplineNode>(true);
  if (nodes.empty()) return nullptr;
  // One link on any node counts as a curve linked already, and no links are added. Otherwise the
  // nodes are chained in the order the search returned them.
  const bool linked = std::any_of(nodes.begin(), nodes.end(), [](SplineNode* n) { return n->next || n->last; });
  if (!linked)
    for (std::size_t i = 1; i < nodes.size(); ++i) nodes[i - 1]->Connect(*nodes[i]);
  coinCurve_ = nodes.front();
  // The curve starts at the first node with nothing before it. A closed loop has no such node, and
  // then the first one found stays the start.
  for (SplineNode* node : nodes)
    if (node->last == nullptr) {
      coinCurve_ = node;
      break;
    }
  return coinCurve_;
}

// Scalars pass their present value as the fallback, while the two vector lists are replaced
// outright and end up empty when their key is missing.
void TrackPieceData::ReadFields(const engine::Json& fields) {
  using engine::JsonFields;
  EstimatedPathLength = JsonFields::Float(fields, "EstimatedPathLength", EstimatedPathLength);
  BoundingRadius = JsonFields::Float(fields, "BoundingRadius", BoundingRadius);
  VertCount = JsonFields::Int(fields, "VertCount", VertCount);
  TriCount = JsonFields::Int(fields, "TriCount", TriCount);
  arcStartDist = JsonFields::Float(fields, "arcStartDist", arcStartDist);
  preloadAmount = JsonFields::Int(fields, "preloadAmount", preloadAmount);
  CameraDirectionVectors = ReadVectors(fields, "CameraDirectionVectors");
  CameraPositionOffsets = ReadVectors(fields, "CameraPositionOffsets");
}

// Writes the same keys that ReadFields reads; a key renamed in one must be renamed in the other.
// The routes are left out because CollectFromModel takes them from the model.
void TrackPieceData::WriteFields(engine::Json& fields) const {
  using engine::JsonFields;
  fields["EstimatedPathLength"] = JsonFields::Number(EstimatedPathLength);
  fields["BoundingRadius"] = JsonFields::Number(BoundingRadius);
  fields["VertCount"] = VertCount;
  fields["TriCount"] = TriCount;
  fields["arcStartDist"] = JsonFields::Number(arcStartDist);
  fields["preloadAmount"] = preloadAmount;
  auto vectors = [](const std::vector<engine::Vector3>& list) {
    engine::Json out = engine::Json::array();
    for (const auto& v : list) out.push_back(JsonFields::Array(v));
    return out;
  };
  fields["CameraDirectionVectors"] = vectors(CameraDirectionVectors);
  fields["CameraPositionOffsets"] = vectors(CameraPositionOffsets);
}

// The strings are the registered names and need not equal the class name: PieceEnemySpawner goes
// by "SpawnEnemyFromPiece".
void RegisterTrackComponents() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  auto& registry = engine::ComponentRegistry::Shared();
  registry.Register<TrackPieceData>("TrackPieceData");
  registry.Register<SplineNode>("SplineNode");
  registry.Register<TrackPiece>("TrackPiece");
  registry.Register<PieceEnemySpawner>("SpawnEnemyFromPiece");
  registry.Register<EnemyObject>("EnemyObject");
  registry.Register<TransitionSignDecider>("TransitionSignDecider");
  registry.Register<GenericAnimatedAttatchment>("GenericAnimatedAttatchment");
  registry.Register<AnimatedTile>("AnimatedTile");
  registry.Register<CatacombJunAnim>("CatacombJunAnim");
  registry.Register<FHTreeCollapse>("FHTreeCollapse");
  registry.Register<FHCliffCollapse>("FHCliffCollapse");
  registry.Register<PropMonkey>("PropMonkey");
  registry.Register<TTAnimatedTile>("TTAnimatedTile");
  registry.Register<BalloonPrePiece>("BalloonPrePiece");
  registry.Register<BalloonEntrance>("BalloonEntrance");
  registry.Register<ObstacleMaterialSwitcher>("ObstacleMaterialSwitcher");
  registry.Register<TriggerBalloonAnimation>("TriggerBalloonAnimation");
  registry.Register<SkyboxMaterials>("SkyboxMaterials");
}
