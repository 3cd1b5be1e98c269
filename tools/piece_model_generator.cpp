// Writes a simple model for every variation of every piece table: path nodes, piece
// data, colliders on the layers the runner reacts to, and primitive meshes named by
// material class. Deterministic: the same tables always give the same files.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>

#include "engine/files.h"
#include "engine/json.h"
#include "engine/resources.h"
#include "track/piece_model_paths.h"
#include "track/piece_shape.h"
#include "track/track_piece_table.h"

namespace {

using engine::Json;

struct SetLook {
  const char* material;
  float ground[3];
  float decal[3];
  float extra[3];
};

SetLook LookFor(int table) {
  switch (table) {
    case 0: return {"zuvaz", {0.55f, 0.45f, 0.3f}, {0.7f, 0.6f, 0.4f}, {0.3f, 0.5f, 0.25f}};
    case 1: return {"fernholt", {0.35f, 0.5f, 0.25f}, {0.5f, 0.4f, 0.25f}, {0.2f, 0.4f, 0.15f}};
    case 2: return {"darkforest", {0.2f, 0.22f, 0.25f}, {0.35f, 0.3f, 0.35f}, {0.15f, 0.25f, 0.2f}};
    case 3: return {"ambertrail", {0.75f, 0.6f, 0.3f}, {0.85f, 0.75f, 0.45f}, {0.55f, 0.65f, 0.3f}};
    case 4: return {"corvale", {0.5f, 0.5f, 0.55f}, {0.65f, 0.6f, 0.55f}, {0.4f, 0.45f, 0.5f}};
    case 9: return {"balloon", {0.85f, 0.9f, 0.95f}, {0.95f, 0.95f, 1.0f}, {0.9f, 0.5f, 0.4f}};
    default: return {"tunnel", {0.3f, 0.28f, 0.26f}, {0.45f, 0.4f, 0.35f}, {0.6f, 0.55f, 0.3f}};
  }
}

// How far under the balloon's path its clouds drift.
constexpr float kCloudsBelowPath = 2.5f;

struct MeshCount {
  int verts = 0, tris = 0;
};

Json Vec(float x, float y, float z) { return Json::array({x, y, z}); }
Json Colour(const float c[3]) { return Json::array({c[0], c[1], c[2], 1.0f}); }

Json Node(const std::string& name, Json position, float yaw = 0.0f, const char* layer = "Default",
          const char* tag = "Untagged") {
  return Json{{"name", name},       {"tag", tag},
              {"layer", layer},     {"active", true},
              {"position", position}, {"rotation", Vec(0, yaw, 0)},
              {"scale", Vec(1, 1, 1)}, {"components", Json::array()},
              {"children", Json::array()}};
}

Json Renderer(const std::string& material, const float colour[3], const char* shape, Json size, Json offset,
              MeshCount& count) {
  const std::string kind = shape;
  count.verts += kind == "box" || kind == "ramp" ? 24 : kind == "cylinder" ? 48 : 4;
  count.tris += kind == "box" || kind == "ramp" ? 12 : kind == "cylinder" ? 32 : 2;
  return Json{{"type", "MeshRenderer"},
              {"enabled", true},
              {"material", material},
              {"color", Colour(colour)},
              {"mesh", Json{{"shape", shape}, {"size", size}, {"offset", offset}}}};
}

Json Box(Json centre, Json size) {
  return Json{{"type", "BoxCollider"}, {"enabled", true}, {"isTrigger", true}, {"center", centre}, {"size", size}};
}

Json PathGroup(const char* group, const std::vector<PiecePathNode>& nodes, const char* suffix) {
  Json parent = Node(group, Vec(0, 0, 0));
  for (std::size_t i = 0; i < nodes.size(); ++i) {
    std::string name = "dummy_";
    name += static_cast<char>('a' + i);
    name += suffix;
    parent["children"].push_back(Node(name, Vec(nodes[i].x, nodes[i].y, nodes[i].z), nodes[i].yaw));
  }
  return parent;
}

// The hole a gap piece leaves in its ground, centred on its middle: the water below shows
// through it, so the gap to jump is seen before it is reached.
constexpr float kGapHalfLength = 2.0f;

// A ground strip along each segment of a route, so curves and hills are covered too. On a gap
// piece the strips stop at the hole. The mesh budget counts a strip per segment whose middle
// lies off the gap, however it is cut, so the track a seed grows stays the same.
void AddGround(Json& root, const std::vector<PiecePathNode>& nodes, const SetLook& look, bool gapInMiddle,
               MeshCount& count, const std::string& prefix) {
  const float mid = PathLength(nodes) * 0.5f;
  float travelled = 0.0f;
  for (std::size_t i = 1; i < nodes.size(); ++i) {
    const auto& a = nodes[i - 1];
    const auto& b = nodes[i];
    const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    const float segment = std::sqrt(dx * dx + dy * dy + dz * dz);
    const bool counted = !(gapInMiddle && std::fabs(travelled + segment * 0.5f - mid) < 2.5f);
    const float from = travelled;
    travelled += segment;
    // The parts of the segment outside the hole, as (start, end) along it.
    std::vector<std::pair<float, float>> parts;
    if (!gapInMiddle || from >= mid + kGapHalfLength || from + segment <= mid - kGapHalfLength) {
      parts.push_back({0.0f, segment});
    } else {
      if (mid - kGapHalfLength > from) parts.push_back({0.0f, mid - kGapHalfLength - from});
      if (mid + kGapHalfLength < from + segment) parts.push_back({mid + kGapHalfLength - from, segment});
    }
    MeshCount uncounted;
    if (counted && parts.empty()) {
      Renderer("", look.ground, "box", Vec(0, 0, 0), Vec(0, 0, 0), count);
      Renderer("", look.decal, "plane", Vec(0, 0, 0), Vec(0, 0, 0), count);
    }
    if (parts.empty()) continue;
    const float yaw = std::atan2(dx, dz) * 180.0f / 3.14159265f;
    const float pitch = -std::atan2(dy, std::hypot(dx, dz)) * 180.0f / 3.14159265f;
    Json strip = Node(prefix + "ground_" + std::to_string(i), Vec((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2));
    strip["rotation"] = Vec(pitch, yaw, 0);
    // The clouds lie below the balloon and reach as far as the basket sways; no road in the sky.
    if (std::string_view(look.material) == "balloon") {
      strip["components"].push_back(Renderer(std::string(look.material) + "_ground", look.ground, "box",
                                             Vec(16.0f, 0.2f, segment + 0.05f), Vec(0, -kCloudsBelowPath, 0), count));
      root["children"].push_back(strip);
      continue;
    }
    Json decal = Node(prefix + "decals_road_" + std::to_string(i), strip["position"]);
    decal["rotation"] = strip["rotation"];
    const bool whole = parts.size() == 1 && parts[0].first == 0.0f && parts[0].second == segment;
    for (std::size_t k = 0; k < parts.size(); ++k) {
      MeshCount& tally = counted && k == 0 ? count : uncounted;
      const float length = parts[k].second - parts[k].first;
      const float centre = (parts[k].first + parts[k].second) * 0.5f - segment * 0.5f;
      strip["components"].push_back(Renderer(std::string(look.material) + "_ground", look.ground, "box",
                                             Vec(4.0f, 0.2f, length + (whole ? 0.05f : 0.0f)),
                                             Vec(0, -0.1f, centre), tally));
      decal["components"].push_back(Renderer(std::string(look.material) + "_decals", look.decal, "plane",
                                             Vec(1.6f, 0.0f, length), Vec(0, 0.01f, centre), tally));
    }
    root["children"].push_back(strip);
    root["children"].push_back(decal);
  }
}

const char* ObstacleTag(const TrackPieceTypeDefinition& d, int variation) {
  static const char* kTags[] = {"impact_Rock", "impact_Tree", "impact_Fence"};
  if (d.IsAnimated) return "impact_Fall";
  if (d.IsEnemy && !d.IsAttackingBaboon) return "impact_Crystal";
  return kTags[(static_cast<int>(d.TrackType) + variation) % 3];
}

Json Collider(const std::string& name, const char* layer, const char* tag, float z, Json centre, Json size,
              const SetLook& look, const float colour[3], MeshCount& count, bool visible = true,
              const char* material = nullptr) {
  Json node = Node(name, Vec(0, 0, z), 0.0f, layer, tag);
  node["components"].push_back(Box(centre, size));
  if (visible)
    node["components"].push_back(Renderer(material ? std::string(material) : std::string(look.material) + "_extra1",
                                          colour, "box", size, centre, count));
  return node;
}

// --- hazard dressing ---
// What the runner must jump, slide under, step over or avoid wears its own colours and parts,
// unlike the set's scenery, so it reads from the distance a swipe needs. The dressing is drawn
// only: the piece's mesh budget (which decides how far ahead track is grown) counts the
// piece's body, so dressing a piece never changes the track a seed grows.
struct HazardLook {
  const char* material;
  float colour[3];
  float trim[3];  // posts and stripes
};

constexpr HazardLook kJumpLook{"hazard_jump", {0.86f, 0.16f, 0.12f}, {0.96f, 0.94f, 0.9f}};
constexpr HazardLook kSlideLook{"hazard_slide", {0.98f, 0.78f, 0.08f}, {0.12f, 0.12f, 0.14f}};
constexpr HazardLook kJumpOrSlideLook{"hazard_jump_or_slide", {1.0f, 0.5f, 0.08f}, {0.96f, 0.94f, 0.9f}};
constexpr HazardLook kStumbleLook{"hazard_stumble", {0.36f, 0.2f, 0.09f}, {0.55f, 0.34f, 0.16f}};
constexpr HazardLook kAvoidLook{"hazard_avoid", {0.62f, 0.16f, 0.52f}, {0.96f, 0.94f, 0.9f}};
constexpr HazardLook kTurnLook{"hazard_turn", {0.96f, 0.96f, 0.98f}, {0.1f, 0.3f, 0.75f}};
constexpr float kWater[3] = {0.18f, 0.42f, 0.72f};
constexpr float kTrunk[3] = {0.38f, 0.25f, 0.14f};

Json Dress(const std::string& name, const char* material, const float colour[3], const char* shape, Json size,
           Json offset, Json rotation = Vec(0, 0, 0)) {
  MeshCount uncounted;
  Json node = Node(name, Vec(0, 0, 0));
  node["rotation"] = rotation;
  node["components"].push_back(Renderer(material, colour, shape, size, offset, uncounted));
  return node;
}

// Posts from the ground up to a bar's top at both ends, outside the runner's lanes, and a
// stripe along the bar's top: a bar across the path that plainly stands on its own.
void AddPostsAndStripe(Json& collider, const HazardLook& look, float top, float barHeight) {
  for (float x : {-1.85f, 1.85f})
    collider["children"].push_back(Dress(x < 0 ? "post_left" : "post_right", look.material, look.trim, "box",
                                         Vec(0.22f, top + 0.1f, 0.22f), Vec(x, (top + 0.1f) * 0.5f, 0)));
  collider["children"].push_back(Dress("stripe", look.material, look.trim, "box", Vec(3.42f, barHeight * 0.22f, 0.62f),
                                       Vec(0, top - barHeight * 0.5f, 0)));
}

enum class TurnWay { Left, Right, Both };

// A chevron board past a corner, pointing the way (or, at a junction, both ways) the path turns.
Json TurnBoard(float z, TurnWay way) {
  Json board = Node("turn_board", Vec(0, 0, z));
  board["children"].push_back(Dress("board", kTurnLook.material, kTurnLook.trim, "box", Vec(4.2f, 1.3f, 0.15f),
                                    Vec(0, 1.25f, 0)));
  for (int i = 0; i < 3; ++i) {
    if (way == TurnWay::Both && i == 1) continue;
    const bool left = way == TurnWay::Left || (way == TurnWay::Both && i == 0);
    const float lean = left ? 35.0f : -35.0f;
    const float x = (static_cast<float>(i) - 1.0f) * 1.2f;
    for (int half = 0; half < 2; ++half) {
      const float y = half == 0 ? 1.5f : 1.0f;
      const float roll = half == 0 ? lean : -lean;
      Json chevron = Dress("chevron_" + std::to_string(i * 2 + half), kTurnLook.material, kTurnLook.colour, "box",
                           Vec(0.7f, 0.2f, 0.05f), Vec(0, 0, 0), Vec(0, 0, roll));
      chevron["position"] = Vec(x, y, -0.1f);
      board["children"].push_back(chevron);
    }
  }
  for (float x : {-1.9f, 1.9f})
    board["children"].push_back(
        Dress("leg", kTurnLook.material, kTurnLook.trim, "box", Vec(0.15f, 0.7f, 0.15f), Vec(x, 0.3f, 0)));
  return board;
}

// --- enemies ---

// Where enemies stand across the track: the two coin lanes and the middle.
constexpr float kLeftLane = -0.85f;
constexpr float kRightLane = 0.85f;

enum class EnemyKind { Monkey, SnapDragon, Crystal };

struct Placement {
  EnemyKind kind;
  float fraction;  // of the main route
  float lateral;
};

// One layout as the generator authors it; markers are named after the layout.
struct LayoutPlan {
  int difficulty;
  const char* coinLanes;
  std::vector<Placement> enemies;
  bool coinLine = false;      // coins on a two-node curve in `lineLane`
  float lineLane = 0.0f;
  bool coinWeave = false;     // coins on a full curve weaving between the enemies
  bool arcOverEnemy = false;  // coins hop over the obstacle
  bool gemSpots = false;
};

// A spawner's authored coin curve takes every coin of the piece, so pieces whose coins hop
// over their enemies along the path have none, and every coin-bearing layout of the others
// shapes the curve.
struct SpawnerPlan {
  bool curveNodes;
  std::vector<LayoutPlan> layouts;
};

// Easy layouts leave a clear lane with coins on it; harder ones close lanes and take coins away.
// The crystals of the balloon ride, across the basket's reach (+-5.5 m): the first rides
// leave wide gaps, later ones close them until one narrow way is left. Coins lie along the
// way through; some layouts hide a gem.
SpawnerPlan BalloonPlanFor(const TrackPieceTypeDefinition& d) {
  using K = EnemyKind;
  if (d.TrackType == PieceType::kTPBalloonStraightShort)
    return {true,
            {{1, "All", {}, true, 0.0f},
             {1, "All", {{K::Crystal, 0.5f, -3.0f}}, true, 2.0f},
             {2, "All", {{K::Crystal, 0.5f, 3.0f}}, true, -2.0f},
             {3, "All", {{K::Crystal, 0.5f, 0.0f}}, true, 3.5f}}};
  return {true,
          {{1, "All", {{K::Crystal, 0.5f, 0.0f}}, true, -3.0f},
           {1, "All", {{K::Crystal, 0.35f, -3.0f}, {K::Crystal, 0.7f, 3.0f}}, true, 0.0f, false, false, true},
           {2, "All", {{K::Crystal, 0.3f, -2.5f}, {K::Crystal, 0.3f, 2.5f}, {K::Crystal, 0.7f, 0.0f}}, true, -4.0f},
           {3, "All", {{K::Crystal, 0.3f, 0.0f}, {K::Crystal, 0.55f, -3.5f}, {K::Crystal, 0.55f, 3.5f},
                       {K::Crystal, 0.8f, 0.0f}}, true, 2.0f, false, false, true},
           {4, "All", {{K::Crystal, 0.4f, -4.0f}, {K::Crystal, 0.4f, -1.5f}, {K::Crystal, 0.4f, 1.5f},
                       {K::Crystal, 0.75f, 1.5f}, {K::Crystal, 0.75f, 4.0f}}, true, 4.2f}}};
}

SpawnerPlan PlanFor(const TrackPieceTypeDefinition& d) {
  using K = EnemyKind;
  if (d.IsBalloon) return BalloonPlanFor(d);
  const std::string type(PieceTypeName(d.TrackType));
  if (type.find("Monkey") != std::string::npos)
    return {true,
            {{0, "All", {{K::Monkey, 0.6f, 0.0f}}, true, 0.0f},
             {1, "RightOnly", {{K::Monkey, 0.55f, kLeftLane}}, true, kRightLane},
             {2, "None", {{K::Monkey, 0.5f, kLeftLane}, {K::Monkey, 0.65f, kRightLane}}, false, 0.0f, false, false, true},
             {3, "All", {{K::Monkey, 0.4f, kLeftLane}, {K::Monkey, 0.55f, kRightLane}, {K::Monkey, 0.7f, 0.0f}},
              false, 0.0f, true}}};
  if (type.find("SnapDragon") != std::string::npos)
    return {false,
            {{0, "All", {{K::SnapDragon, 0.5f, 0.0f}}, false, 0.0f, false, true},
             {1, "All", {{K::SnapDragon, 0.5f, kLeftLane}, {K::SnapDragon, 0.5f, kRightLane}}, false, 0.0f, false, true},
             {2, "RightOnly", {{K::SnapDragon, 0.5f, 0.0f}, {K::SnapDragon, 0.7f, kLeftLane}}, false, 0.0f, false, true},
             {3, "None", {{K::SnapDragon, 0.45f, kLeftLane}, {K::SnapDragon, 0.5f, 0.0f}, {K::SnapDragon, 0.55f, kRightLane}}}}};
  return {false,
          {{0, "All", {{K::SnapDragon, 0.5f, 0.0f}}, false, 0.0f, false, true},
           {1, "LeftOnly", {{K::SnapDragon, 0.5f, kRightLane}}, false, 0.0f, false, true},
           {2, "RightOnly", {{K::Monkey, 0.6f, kLeftLane}, {K::SnapDragon, 0.4f, kLeftLane}}, false, 0.0f, false, true,
            true}}};
}

const char* EnemyTemplateName(EnemyKind kind) {
  switch (kind) {
    case EnemyKind::Monkey: return "monkey";
    case EnemyKind::SnapDragon: return "snap_dragon";
    case EnemyKind::Crystal: return "balloon_crystal";
  }
  return "monkey";
}

template <typename Along>
Json Marker(const std::string& name, Along&& along, float fraction, float lateral, float lift = 0.0f) {
  const auto at = along(fraction);
  return Node(name, Vec(at.x + lateral, at.y + lift, at.z));
}

// The spawner with every layout of the piece: spawn points, template names, coin markers,
// gem spots, permitted lanes and arc starts.
template <typename Along>
Json EnemySpawner(const TrackPieceTypeDefinition& d, const PieceShape& shape, Along&& along) {
  Json spawner = Node("enemy_spawner", Vec(0, 0, 0));
  const SpawnerPlan plan = PlanFor(d);
  Json curveNodes = Json::array();
  if (plan.curveNodes) {
    Json curve = Node("coin_curve", Vec(0, 0, 0));
    curve["children"].push_back(Marker("node_0", along, 0.1f, 0.0f));
    curve["children"].push_back(Marker("node_1", along, 0.3f, 0.0f));
    spawner["children"].push_back(curve);
    curveNodes = Json::array({"coin_curve/node_0", "coin_curve/node_1"});
  }
  const float obstacle = shape.obstacleCentre >= 0.0f ? shape.obstacleCentre : shape.length * 0.5f;
  Json layouts = Json::array();
  for (std::size_t l = 0; l < plan.layouts.size(); ++l) {
    const LayoutPlan& layoutPlan = plan.layouts[l];
    const std::string group = "layout_" + std::to_string(l);
    Json holder = Node(group, Vec(0, 0, 0));
    Json layout{{"list", Json::array()},     {"prefabs", Json::array()}, {"CoinStart", ""},
                {"CoinEnd", ""},             {"CoinSplineFull", Json::array()}, {"GemSpawns", Json::array()},
                {"Difficulty", layoutPlan.difficulty}, {"coinLanes", layoutPlan.coinLanes}, {"CoinArcs", Json::array()}};
    for (std::size_t i = 0; i < layoutPlan.enemies.size(); ++i) {
      const Placement& e = layoutPlan.enemies[i];
      const std::string name = "spawn_" + std::to_string(i);
      // Monkeys hover above the path; plants root beside it.
      holder["children"].push_back(Marker(name, along, e.fraction, e.lateral, e.kind == EnemyKind::Monkey ? 1.5f : 0.0f));
      layout["list"].push_back(group + "/" + name);
      layout["prefabs"].push_back(EnemyTemplateName(e.kind));
    }
    if (layoutPlan.coinLine) {
      holder["children"].push_back(Marker("coin_start", along, 0.1f, layoutPlan.lineLane));
      holder["children"].push_back(Marker("coin_end", along, 0.9f, layoutPlan.lineLane));
      layout["CoinStart"] = group + "/coin_start";
      layout["CoinEnd"] = group + "/coin_end";
    }
    if (layoutPlan.coinWeave) {
      static constexpr float kWeave[][2] = {{0.1f, 0.0f}, {0.3f, kRightLane}, {0.5f, kLeftLane}, {0.8f, 0.0f}};
      for (std::size_t i = 0; i < std::size(kWeave); ++i) {
        const std::string name = "coin_" + std::to_string(i);
        holder["children"].push_back(Marker(name, along, kWeave[i][0], kWeave[i][1]));
        layout["CoinSplineFull"].push_back(group + "/" + name);
      }
    }
    if (layoutPlan.gemSpots)
      for (int i = 0; i < 2; ++i) {
        const std::string name = "gem_" + std::to_string(i);
        const float lane = d.IsBalloon ? layoutPlan.lineLane : (i == 0 ? kLeftLane : kRightLane);
        holder["children"].push_back(Marker(name, along, d.IsBalloon ? 0.45f + 0.1f * i : 0.8f, lane));
        layout["GemSpawns"].push_back(group + "/" + name);
      }
    if (layoutPlan.arcOverEnemy) layout["CoinArcs"].push_back(std::max(0.0f, obstacle - 4.0f));
    spawner["children"].push_back(holder);
    layouts.push_back(layout);
  }
  spawner["components"].push_back(Json{{"type", "SpawnEnemyFromPiece"},
                                       {"enabled", true},
                                       {"WaitToEnable", false},
                                       {"ParentToPiece", true},
                                       {"coinNodes", curveNodes},
                                       {"SpawnPointLists", layouts}});
  return spawner;
}

Json Part(const std::string& name, Json position, const char* material, const float colour[3], const char* shape,
          Json size) {
  MeshCount ignored;
  Json node = Node(name, position);
  node["components"].push_back(Renderer(material, colour, shape, size, Vec(0, 0, 0), ignored));
  return node;
}

// The templates of the pool "Enemies": primitive bodies the front-end can draw, the enemy
// logic, and the trigger the runner meets.
// A crystal floating in the balloon's way: the basket hitting it takes a hit.
Json CrystalTemplate() {
  static constexpr float kCrystal[3] = {0.55f, 0.35f, 0.85f};
  static constexpr float kGlow[3] = {0.8f, 0.7f, 1.0f};
  Json root = Node("balloon_crystal", Vec(0, 0, 0), 0.0f, "balloonfail", "Untagged");
  root["components"].push_back(Json{{"type", "EnemyObject"}, {"enabled", true}, {"kind", "Crystal"}});
  root["components"].push_back(Box(Vec(0, 1.0f, 0), Vec(1.4f, 2.0f, 1.0f)));
  Json body = Part("crystal", Vec(0, 1.0f, 0), "enemy_crystal", kCrystal, "box", Vec(1.0f, 2.0f, 1.0f));
  body["rotation"] = Vec(0, 45.0f, 0);
  root["children"].push_back(body);
  root["children"].push_back(Part("crystal_tip", Vec(0, 2.2f, 0), "enemy_crystal", kGlow, "box", Vec(0.5f, 0.5f, 0.5f)));
  return root;
}

Json EnemyTemplate(EnemyKind kind) {
  if (kind == EnemyKind::Crystal) return CrystalTemplate();
  static constexpr float kFur[3] = {0.45f, 0.3f, 0.2f};
  static constexpr float kWing[3] = {0.55f, 0.55f, 0.6f};
  static constexpr float kStem[3] = {0.2f, 0.55f, 0.2f};
  static constexpr float kJaws[3] = {0.8f, 0.2f, 0.25f};
  const bool monkey = kind == EnemyKind::Monkey;
  Json root = Node(monkey ? "monkey" : "snap_dragon", Vec(0, 0, 0), 0.0f, monkey ? "Default" : "obstacleColliders",
                   monkey ? "Monkey" : "impact_Crystal");
  root["components"].push_back(Json{{"type", "EnemyObject"},
                                    {"enabled", true},
                                    {"kind", monkey ? "Monkey" : "SnapDragon"},
                                    {"GemChance", 0.3f},
                                    {"CoinChance", 1.0f}});
  Json trigger = Box(monkey ? Vec(0, 0, 0) : Vec(0, 0.6f, 0), monkey ? Vec(1.2f, 1.2f, 1.2f) : Vec(1.0f, 1.2f, 0.8f));
  root["components"].push_back(trigger);
  if (monkey) {
    root["children"].push_back(Part("body", Vec(0, 0, 0), "enemy_monkey", kFur, "box", Vec(0.6f, 0.8f, 0.5f)));
    root["children"].push_back(Part("head", Vec(0, 0.6f, 0.05f), "enemy_monkey", kFur, "box", Vec(0.45f, 0.4f, 0.4f)));
    root["children"].push_back(Part("wing_left", Vec(-0.7f, 0.2f, 0), "enemy_wing", kWing, "plane", Vec(0.9f, 0, 0.5f)));
    root["children"].push_back(Part("wing_right", Vec(0.7f, 0.2f, 0), "enemy_wing", kWing, "plane", Vec(0.9f, 0, 0.5f)));
  } else {
    root["children"].push_back(Part("stem", Vec(0, 0.4f, 0), "enemy_plant", kStem, "cylinder", Vec(0.15f, 0.8f, 0.15f)));
    root["children"].push_back(Part("head", Vec(0, 1.0f, 0.1f), "enemy_plant_jaws", kJaws, "box", Vec(0.6f, 0.4f, 0.5f)));
  }
  return root;
}

void AddObstacles(Json& root, const TrackPieceTypeDefinition& d, const PieceShape& shape, int variation,
                  const SetLook& look, MeshCount& count) {
  const auto& path = shape.main;
  auto along = [&](float fraction) {
    // The point of the main route at a fraction of its nodes (straight pieces are even).
    const float f = fraction * static_cast<float>(path.size() - 1);
    const auto i = std::min(static_cast<std::size_t>(f), path.size() - 2);
    const float t = f - static_cast<float>(i);
    return PiecePathNode{path[i].x + (path[i + 1].x - path[i].x) * t, path[i].y + (path[i + 1].y - path[i].y) * t,
                         path[i].z + (path[i + 1].z - path[i].z) * t, 0.0f};
  };
  auto place = [&](Json node, float fraction) {
    const auto at = along(fraction);
    node["position"] = Vec(at.x, at.y, at.z);
    root["children"].push_back(node);
  };
  const char* tag = ObstacleTag(d, variation);
  const char* high = d.IsAttackingBaboon ? "impact_Tree" : tag;
  // A piece that may be jumped or slid carries one bar at chest height: a slide passes under
  // it and a jump over it. A low bar and a high bar one after the other would ask for a jump
  // and a slide a few metres apart, which a jump lasting a second never leaves room for.
  auto bar = [&](const char* name, const char* barTag, float centre, float height, const HazardLook& hazard) {
    Json node = Collider(name, "obstacleColliders", barTag, 0, Vec(0, centre, 0), Vec(3.4f, height, 0.6f), look,
                         hazard.colour, count, true, hazard.material);
    AddPostsAndStripe(node, hazard, centre + height * 0.5f, height);
    return node;
  };
  if (d.IsJumpOver && d.IsSlideUnder)
    place(bar("obstacle_jump_or_slide", high, 1.2f, 0.6f, kJumpOrSlideLook), 0.5f);
  else if (d.IsJumpOver)
    place(bar("obstacle_jump", tag, 0.4f, 0.8f, kJumpLook), 0.5f);
  else if (d.IsSlideUnder)
    place(bar("obstacle_slide", high, 1.7f, 1.2f, kSlideLook), 0.5f);
  if (d.IsStumble) {
    Json roots = Collider("stumble_roots", "stumbleColliders", "Untagged", 0, Vec(0, 0.15f, 0), Vec(3.4f, 0.3f, 0.8f),
                          look, kStumbleLook.colour, count, true, kStumbleLook.material);
    // Knotted roots lying across the path.
    for (int i = 0; i < 3; ++i)
      roots["children"].push_back(Dress("root_" + std::to_string(i), kStumbleLook.material, kStumbleLook.trim,
                                        "cylinder", Vec(0.22f, 3.6f, 0.22f),
                                        Vec(0, 0, 0), Vec(0, 10.0f * static_cast<float>(i - 1), 90.0f)));
    for (std::size_t i = 0; i < roots["children"].size(); ++i)
      roots["children"][i]["position"] = Vec(0, 0.3f, -0.3f + 0.3f * static_cast<float>(i));
    place(roots, d.IsJumpOver ? 0.6f : 0.5f);
  }
  if (d.IsGap) {
    Json gap = Collider("water_gap", "waterCollider", "Untagged", 0, Vec(0, -0.6f, 0), Vec(4.0f, 0.4f, 4.0f), look,
                        look.decal, count, false);
    gap["children"].push_back(Dress("water", "hazard_water", kWater, "plane",
                                    Vec(4.2f, 0.0f, 2.0f * kGapHalfLength + 0.2f), Vec(0, -1.1f, 0)));
    place(gap, 0.5f);
  }
  if (d.IsAnimated && !d.IsJumpOver && !d.IsSlideUnder) {
    Json wall = Collider("obstacle_animated", "obstacleColliders", "impact_Fall", 0, Vec(0, 1.0f, 0),
                         Vec(3.4f, 2.0f, 0.6f), look, kAvoidLook.colour, count, true, kAvoidLook.material);
    AddPostsAndStripe(wall, kAvoidLook, 2.0f, 2.0f);
    place(wall, 0.5f);
  }
  if (d.IsLedge()) {
    // The drop beside the ledge: running off it is a fall.
    const float x = d.IsLedgeLeft ? 1.9f : -1.9f;
    Json drop = Collider("water_ledge_drop", "waterCollider", "Untagged", 0, Vec(x, -0.5f, shape.length * 0.5f),
                         Vec(1.2f, 0.6f, shape.length), look, look.decal, count, false);
    drop["position"] = Vec(0, 0, 0);
    root["children"].push_back(drop);
  }
  const bool balloonStraight =
      d.TrackType == PieceType::kTPBalloonStraight || d.TrackType == PieceType::kTPBalloonStraightShort;
  if (d.IsEnemy || balloonStraight) root["children"].push_back(EnemySpawner(d, shape, along));
  if (d.IsZipLine) {
    Json wire = Node("extra2_zipline_wire", Vec(0, 4.0f, shape.length * 0.5f));
    wire["components"].push_back(Renderer(std::string(look.material) + "_extra2", look.extra, "cylinder",
                                          Vec(0.05f, 0.05f, shape.length), Vec(0, 0, 0), count));
    root["children"].push_back(wire);
    root["children"].push_back(Collider("water_zipline_drop", "waterCollider", "Untagged", 0,
                                        Vec(0, -6.0f, shape.length * 0.5f), Vec(6.0f, 1.0f, shape.length - 8.0f),
                                        look, look.decal, count, false));
  }
}

void AddTurnColliders(Json& root, const PieceShape& shape, const SetLook& look, MeshCount& count) {
  if (shape.shapeClass != PieceShapeClass::Turn && shape.shapeClass != PieceShapeClass::Junction) return;
  // Straight on past the corner is over the edge.
  root["children"].push_back(Collider("turncollider_ahead", "turncolliders", "Untagged", 0,
                                      Vec(0, 0.5f, shape.length + 3.0f), Vec(8.0f, 2.0f, 1.0f), look, look.decal,
                                      count, false));
  const TurnWay way = shape.shapeClass == PieceShapeClass::Junction ? TurnWay::Both
                      : shape.exitYaw < 0                            ? TurnWay::Left
                                                                     : TurnWay::Right;
  root["children"].push_back(TurnBoard(shape.length + 3.6f, way));
  if (shape.shapeClass == PieceShapeClass::Turn) {
    const float away = shape.exitYaw < 0 ? 5.0f : -5.0f;
    root["children"].push_back(Collider("turncollider_side", "turncolliders", "Untagged", 0,
                                        Vec(away, 0.5f, shape.length), Vec(1.0f, 2.0f, 6.0f), look, look.decal,
                                        count, false));
  }
}

void AddSpecialChildren(Json& root, const TrackPieceTypeDefinition& d, const SetLook& look, MeshCount& count) {
  if (d.TrackType == PieceType::kTPEnvSetJunction) {
    Json lettering = Node("lettering", Vec(0, 3.0f, 8.0f));
    static const char* kCodes[] = {"fh", "df", "amb", "cv"};
    for (const char* from : kCodes)
      for (const char* to : kCodes) {
        if (std::string(from) == to) continue;
        Json sign = Node(std::string(from) + "_to_" + to, Vec(0, 0, 0));
        sign["components"].push_back(Renderer(std::string(look.material) + "_extra3", look.extra, "plane",
                                              Vec(2.0f, 0.0f, 0.6f), Vec(0, 0, 0), count));
        lettering["children"].push_back(sign);
      }
    root["children"].push_back(lettering);
    Json post = Node("qix_tt_sign_a", Vec(0, 0, 8.0f));
    post["components"].push_back(
        Renderer(std::string(look.material) + "_extra3", look.extra, "box", Vec(0.2f, 3.0f, 0.2f), Vec(0, 1.5f, 0), count));
    root["children"].push_back(post);
    root["components"].push_back(Json{{"type", "TransitionSignDecider"}});
  }
  if (d.TrackType == PieceType::kTPPreBalloon) {
    Json balloon = Node("balloon", Vec(0, 4.0f, 6.0f));
    balloon["components"].push_back(Renderer(std::string(look.material) + "_extra4", look.extra, "cylinder",
                                             Vec(2.5f, 3.0f, 2.5f), Vec(0, 0, 0), count));
    root["children"].push_back(balloon);
  }
  // Under the catacombs the sky goes dark from the piece's mouth to its end, and the pack
  // presses closer (the runner is in the catacombs) over the same stretch.
  if (d.TrackType == PieceType::kTPCVCatacombs) {
    const float length = PieceShape::For(d).length;
    root["children"].push_back(Collider("catacombs_sky_start", "Shadowbox", "CatacombsSkyboxStart", 0, Vec(0, 1, 1.5f),
                                        Vec(8, 4, 1), look, look.decal, count, false));
    root["children"].push_back(Collider("catacombs_sky_end", "Shadowbox", "CatacombsSkyboxEnd", 0,
                                        Vec(0, 1, length - 1.5f), Vec(8, 4, 1), look, look.decal, count, false));
    root["children"].push_back(Collider("catacombs_pressure_on", "Shadowbox", "MonkeyPressureOn", 0, Vec(0, 1, 2.0f),
                                        Vec(8, 4, 1), look, look.decal, count, false));
    root["children"].push_back(Collider("catacombs_pressure_off", "Shadowbox", "MonkeyPressureOff", 0,
                                        Vec(0, 1, length - 1.0f), Vec(8, 4, 1), look, look.decal, count, false));
  }
  // The ride begins at the entrance's trigger and ends at the next one it meets: near the end
  // of the exit, or where a failed ride's basket lands on the fall piece. They reach across
  // the basket's whole sway, and bring the balloon's fog in and out.
  const float rideEnd = d.TrackType == PieceType::kTPBalloonExit ? PieceShape::For(d).length - 4.0f : 3.0f;
  if (d.TrackType == PieceType::kTPBalloonEntrance)
    root["children"].push_back(Collider("balloon_entrance_trigger", "balloonentrance", "balloonfogstart", 0,
                                        Vec(0, 1, 5), Vec(4, 2, 1), look, look.decal, count, false));
  if (d.TrackType == PieceType::kTPBalloonFall || d.TrackType == PieceType::kTPBalloonExit)
    root["children"].push_back(Collider("balloon_entrance_trigger", "balloonentrance", "balloonfogend", 0,
                                        Vec(0, 1, rideEnd), Vec(14, 4, 1), look, look.decal, count, false));
}

// --- animated obstacles and scenery props ---

struct Key {
  float t;
  float position[3];
  float euler[3];
};

Json Track(const std::string& path, std::initializer_list<Key> keys) {
  Json out = Json::array();
  for (const Key& k : keys)
    out.push_back(Json{{"t", k.t},
                       {"position", Vec(k.position[0], k.position[1], k.position[2])},
                       {"euler", Vec(k.euler[0], k.euler[1], k.euler[2])}});
  return Json{{"path", path}, {"keys", out}};
}

Json Clip(const char* name, float length, const char* wrap, Json tracks) {
  return Json{{"name", name}, {"length", length}, {"wrap", wrap}, {"layer", 0}, {"tracks", tracks}};
}

// Clips are started by the props themselves, never on their own.
Json Player(Json clips) {
  return Json{{"type", "Animation"}, {"enabled", true}, {"defaultClip", ""}, {"playAutomatically", false}, {"clips", clips}};
}

Json Trigger(Json centre, Json size) { return Box(centre, size); }

// How a prop's particle effect looks: a burst of `burst` particles (or a stream while `rate`)
// thrown out at `spread`, falling with `gravity`, in one colour fading out.
struct Puff {
  int burst;
  float rate;
  float duration;
  float lifetime;
  float radius;
  float spread;
  float rise;
  float gravity;
  float startSize;
  float endSize;
  float colour[4];
};

// A particle effect of a prop, on its own node so the prop names it by path.
Json Particles(const std::string& name, Json position, const Puff& p) {
  Json node = Node(name, position);
  const Json start = Json::array({p.colour[0], p.colour[1], p.colour[2], p.colour[3]});
  const Json end = Json::array({p.colour[0], p.colour[1], p.colour[2], 0.0f});
  node["components"].push_back(Json{{"type", "ParticleSystem"}, {"enabled", true},  {"burst", p.burst},
                                    {"rate", p.rate},           {"duration", p.duration}, {"lifetime", p.lifetime},
                                    {"radius", p.radius},       {"spread", p.spread},  {"velocity", Vec(0, p.rise, 0)},
                                    {"gravity", p.gravity},     {"drag", 1.0f},        {"startSize", p.startSize},
                                    {"endSize", p.endSize},     {"startColor", start}, {"endColor", end},
                                    {"maxParticles", std::max(p.burst, 8) * 2}});
  return node;
}

// The props' effects. A burst's duration is short: it emits its particles and stops.
constexpr Puff kObstacleDebris{26, 0, 0.01f, 0.9f, 0.6f, 3.2f, 2.0f, 6.0f, 0.35f, 0.1f, {0.95f, 0.55f, 0.25f, 0.95f}};
constexpr Puff kCrumbleDust{22, 12, 0.5f, 0.9f, 0.8f, 1.4f, 0.6f, 1.5f, 0.4f, 0.9f, {0.72f, 0.62f, 0.48f, 0.8f}};
constexpr Puff kFallingLeaves{30, 10, 0.8f, 1.6f, 1.2f, 1.6f, 0.2f, 1.2f, 0.3f, 0.2f, {0.35f, 0.75f, 0.25f, 0.95f}};
constexpr Puff kTreeDust{18, 0, 0.01f, 1.0f, 0.6f, 2.2f, 0.8f, 1.0f, 0.5f, 1.2f, {0.7f, 0.6f, 0.45f, 0.75f}};
constexpr Puff kCliffDirt{30, 20, 0.7f, 1.1f, 1.5f, 2.0f, 0.5f, 5.0f, 0.45f, 0.25f, {0.55f, 0.42f, 0.3f, 0.9f}};
constexpr Puff kGateDust{24, 0, 0.01f, 0.8f, 1.4f, 2.4f, 0.4f, 2.0f, 0.45f, 1.0f, {0.6f, 0.58f, 0.55f, 0.85f}};
constexpr Puff kBolt{18, 0, 0.01f, 0.35f, 0.2f, 7.0f, -12.0f, 0.0f, 0.55f, 0.15f, {0.85f, 0.92f, 1.0f, 1.0f}};

bool HasWord(const TrackPieceTypeDefinition& d, std::string_view word) {
  return PieceTypeName(d.TrackType).find(word) != std::string_view::npos;
}

// The way an animated obstacle springs into place, by variation: it rises out of the ground,
// swings up from lying flat, or drops from above.
Json ObstacleClips(int variation) {
  const std::string part = "anim_parent/anim_root";
  static const Key kHidden[] = {{0, {0, -2.6f, 0}, {0, 0, 0}}, {0, {0, 0, 0}, {-88, 0, 0}}, {0, {0, 5.0f, 0}, {0, 0, 0}}};
  const Key hidden = kHidden[variation % 3];
  const Key placed{1.5f, {0, 0, 0}, {0, 0, 0}};
  Json clips = Json::array();
  clips.push_back(Clip("idle", 1.0f, "loop", Json::array({Track(part, {hidden})})));
  clips.push_back(Clip("attack", 1.5f, "once", Json::array({Track(part, {hidden, {1.1f, {0, 0.15f, 0}, {4, 0, 0}}, placed})})));
  clips.push_back(Clip("attack_idle", 1.2f, "loop",
                       Json::array({Track(part, {{0, {0, 0, 0}, {0, 0, 0}}, {0.6f, {0, 0.05f, 0}, {0, 0, 2}},
                                                 {1.2f, {0, 0, 0}, {0, 0, 0}}})})));
  clips.push_back(Clip("fall", 0.8f, "once",
                       Json::array({Track(part, {{0, {0, 0, 0}, {0, 0, 0}}, {0.8f, {0, -0.4f, 0.6f}, {84, 0, 0}}})})));
  return Player(clips);
}

// An animated piece's obstacle comes alive as the runner nears: its collider keeps its place,
// and its look moves under "anim_parent/anim_root".
void MakeObstacleAnimated(Json& node, int variation, const std::string& tile) {
  // Moving obstacles are painted apart from the still scenery around them.
  static constexpr float kMoving[3] = {0.7f, 0.36f, 0.18f};
  Json look = Json::array();
  Json kept = Json::array();
  for (auto& component : node["components"]) (component["type"] == "MeshRenderer" ? look : kept).push_back(component);
  for (auto& renderer : look) renderer["color"] = Colour(kMoving);
  node["components"] = kept;
  Json parent = Node("anim_parent", Vec(0, 0, 0));
  Json root = Node("anim_root", Vec(0, 0, 0));
  root["components"] = look;
  parent["children"].push_back(root);
  node["children"].push_back(parent);
  node["children"].push_back(Particles("kill_debris", Vec(0, 1.0f, 0), kObstacleDebris));
  node["components"].push_back(ObstacleClips(variation));
  node["components"].push_back(Json{{"type", "GenericAnimatedAttatchment"},
                                    {"enabled", true},
                                    {"KillParticle", "kill_debris"},
                                    {"sfx", "prop_obstacle_rise"},
                                    {"colliderRef", "."},
                                    {"myRenderer", "anim_parent"},
                                    {"animRoot", "anim_parent/anim_root"},
                                    {"animParent", "anim_parent"},
                                    {"OnlyDisableColliderIfThisHasntPlayed", tile}});
}

// The crumbling edge of an animated ledge: it breaks away as the runner comes onto the piece.
Json LedgeTile(const TrackPieceTypeDefinition& d, const PieceShape& shape, const SetLook& look, MeshCount& count) {
  const float side = HasWord(d, "Left") ? -2.6f : 2.6f;
  Json tile = Node("ledge_tile", Vec(side, 0, shape.length * 0.4f));
  Json slab = Node("slab", Vec(0, 0, 0));
  slab["components"].push_back(Renderer(std::string(look.material) + "_ground", look.ground, "box", Vec(1.2f, 0.3f, 3.0f),
                                        Vec(0, -0.15f, 0), count));
  tile["children"].push_back(slab);
  tile["children"].push_back(Particles("crumble", Vec(0, 0, 0), kCrumbleDust));
  tile["components"].push_back(Trigger(Vec(-side, 1.0f, 3.0f - shape.length * 0.4f), Vec(4.0f, 2.0f, 1.0f)));
  tile["components"].push_back(Player(Json::array({Clip(
      "tilefall", 1.2f, "clampForever",
      Json::array({Track("slab", {{0, {0, 0, 0}, {0, 0, 0}}, {0.3f, {0, -0.3f, 0}, {0, 0, side < 0 ? 8.0f : -8.0f}},
                                  {1.2f, {side * 0.4f, -7.0f, 0}, {0, 0, side < 0 ? 50.0f : -50.0f}}})}))})));
  tile["components"].push_back(Json{{"type", "AnimatedTile"},
                                    {"enabled", true},
                                    {"animationString", "tilefall"},
                                    {"DontPlayIfThisIsDead", "../obstacle_animated"},
                                    {"particle01", "crumble"},
                                    {"sfx", "prop_tile_crumble"},
                                    {"SoundDelay", 0.15f}});
  return tile;
}

// A tree beside the track that topples away from it as the runner comes up.
Json FallingTree(const TrackPieceTypeDefinition& d, const PieceShape& shape, const SetLook& look, MeshCount& count) {
  const float side = d.IsSlightLeft ? -3.6f : 3.6f;
  Json tree = Node("tree_collapse", Vec(side, 0, shape.length * 0.6f));
  Json trunk = Node("trunk", Vec(0, 0, 0));
  static constexpr float kBark[3] = {0.35f, 0.25f, 0.15f};
  trunk["components"].push_back(Renderer(std::string(look.material) + "_extra1", kBark, "cylinder", Vec(0.35f, 4.5f, 0.35f),
                                         Vec(0, 2.25f, 0), count));
  Json crown = Node("crown", Vec(0, 4.6f, 0));
  crown["components"].push_back(Renderer(std::string(look.material) + "_extra1", look.extra, "box", Vec(1.8f, 1.6f, 1.8f),
                                         Vec(0, 0, 0), count));
  trunk["children"].push_back(crown);
  tree["children"].push_back(trunk);
  tree["children"].push_back(Particles("leaves", Vec(0, 4.6f, 0), kFallingLeaves));
  tree["children"].push_back(Particles("dust", Vec(0, 0.2f, 0), kTreeDust));
  tree["components"].push_back(Trigger(Vec(-side, 1.0f, -6.0f), Vec(4.0f, 2.0f, 1.0f)));
  const float lean = side > 0 ? -84.0f : 84.0f;
  tree["components"].push_back(Player(Json::array({Clip(
      "treefall", 1.6f, "clampForever",
      Json::array({Track("trunk", {{0, {0, 0, 0}, {0, 0, 0}}, {0.5f, {0, 0, 0}, {0, 0, lean * 0.15f}},
                                   {1.6f, {0, 0, 0}, {0, 0, lean}}})}))})));
  tree["components"].push_back(Json{{"type", "FHTreeCollapse"},
                                    {"enabled", true},
                                    {"animationString", "treefall"},
                                    {"effects", Json::array({"leaves", "dust"})},
                                    {"sfx", "prop_tree_fall"}});
  return tree;
}

// The edge of a collapsing ledge breaks off and drops as the runner reaches the piece before.
Json CollapsingCliff(const TrackPieceTypeDefinition& d, const PieceShape& shape, const SetLook& look, MeshCount& count) {
  const float side = HasWord(d, "Left") ? -2.8f : 2.8f;
  Json cliff = Node("cliff_collapse", Vec(side, 0, shape.length * 0.5f));
  Json rock = Node("rock", Vec(0, 0, 0));
  rock["components"].push_back(Renderer(std::string(look.material) + "_ground", look.ground, "box", Vec(1.6f, 1.2f, 6.0f),
                                        Vec(0, -0.6f, 0), count));
  cliff["children"].push_back(rock);
  cliff["children"].push_back(Particles("dirt", Vec(0, -0.3f, 0), kCliffDirt));
  cliff["components"].push_back(Player(Json::array({Clip(
      "collapse", 1.4f, "clampForever",
      Json::array({Track("rock", {{0, {0, 0, 0}, {0, 0, 0}}, {0.4f, {0, -0.4f, 0}, {0, 0, side < 0 ? 6.0f : -6.0f}},
                                  {1.4f, {side * 0.5f, -9.0f, 0}, {0, 0, side < 0 ? 30.0f : -30.0f}}})}))})));
  cliff["components"].push_back(
      Json{{"type", "FHCliffCollapse"}, {"enabled", true}, {"dirt01", "dirt"}, {"sfx", "prop_cliff_collapse"}});
  return cliff;
}

// The catacomb junction: a gate stands ready over each exit and may drop across one of them.
Json CatacombGates(const SetLook& look, MeshCount& count) {
  static constexpr float kIron[3] = {0.3f, 0.3f, 0.32f};
  Json junction = Node("catacomb_junction", Vec(0, 0, 0));
  for (float side : {-1.0f, 1.0f}) {
    Json block = Node(side < 0 ? "block_left" : "block_right", Vec(side * 4.0f, 0, 10.0f), 0.0f, "obstacleColliders",
                      "impact_Rock");
    block["components"].push_back(Box(Vec(0, 1.5f, 0), Vec(0.5f, 3.0f, 3.6f)));
    Json gate = Node("gate", Vec(0, 0, 0));
    gate["components"].push_back(
        Renderer(std::string(look.material) + "_extra2", kIron, "box", Vec(0.3f, 3.0f, 3.6f), Vec(0, 1.5f, 0), count));
    block["children"].push_back(gate);
    junction["children"].push_back(block);
    junction["children"].push_back(Particles(side < 0 ? "dust_left" : "dust_right", Vec(side * 4.0f, 0.3f, 10.0f), kGateDust));
  }
  auto drop = [](const char* path) {
    return Json::array({Track(path, {{0, {0, 4.5f, 0}, {0, 0, 0}}, {0.5f, {0, 0, 0}, {0, 0, 0}}})});
  };
  junction["components"].push_back(Trigger(Vec(0, 1.0f, 1.0f), Vec(4.0f, 2.0f, 1.0f)));
  junction["components"].push_back(Player(Json::array({Clip("blockleft", 0.5f, "clampForever", drop("block_left/gate")),
                                                       Clip("blockright", 0.5f, "clampForever", drop("block_right/gate"))})));
  junction["components"].push_back(Json{{"type", "CatacombJunAnim"},
                                        {"enabled", true},
                                        {"animationString", "blockleft"},
                                        {"animationString02", "blockright"},
                                        {"ColliderLeft", "block_left"},
                                        {"ColliderRight", "block_right"},
                                        {"particle01", "dust_left"},
                                        {"particle02", "dust_right"},
                                        {"sfx", "prop_gate_drop"},
                                        {"SoundDelay", 0.3f}});
  return junction;
}

// A monkey sitting on a scenery pillar, bobbing and looking about.
Json SceneryMonkey(float top) {
  static constexpr float kFur[3] = {0.45f, 0.3f, 0.2f};
  Json monkey = Node("prop_monkey", Vec(0, top, 0));
  Json body = Node("body", Vec(0, 0, 0));
  MeshCount ignored;
  body["components"].push_back(Renderer("enemy_monkey", kFur, "box", Vec(0.5f, 0.6f, 0.4f), Vec(0, 0.3f, 0), ignored));
  Json head = Node("head", Vec(0, 0.75f, 0));
  head["components"].push_back(Renderer("enemy_monkey", kFur, "box", Vec(0.36f, 0.32f, 0.32f), Vec(0, 0, 0), ignored));
  body["children"].push_back(head);
  monkey["children"].push_back(body);
  monkey["components"].push_back(Player(Json::array({Clip(
      "monkeyidle", 2.0f, "loop",
      Json::array({Track("body", {{0, {0, 0, 0}, {0, 0, 0}}, {0.5f, {0, 0.25f, 0}, {0, 25, 0}}, {1.0f, {0, 0, 0}, {0, 0, 0}},
                                  {1.5f, {0, 0.25f, 0}, {0, -25, 0}}, {2.0f, {0, 0, 0}, {0, 0, 0}}})}))})));
  monkey["components"].push_back(Json{{"type", "PropMonkey"}, {"enabled", true}, {"animationString", "monkeyidle"}});
  return monkey;
}

// A balloon beside the ride: at the entrance it rises ready and is gone once the runner took
// it; by the junction it sways on its tether as the runner passes.
Json BalloonProp(bool entrance, const SetLook& look) {
  static constexpr float kSilk[3] = {0.9f, 0.45f, 0.35f};
  MeshCount ignored;
  Json prop = Node(entrance ? "entrance_balloon" : "junction_balloon", Vec(entrance ? -3.5f : 4.0f, 0, 4.0f));
  Json balloon = Node("balloon", Vec(0, 3.5f, 0));
  balloon["components"].push_back(Renderer(std::string(look.material) + "_extra4", kSilk, "cylinder",
                                           Vec(1.6f, 2.0f, 1.6f), Vec(0, 0, 0), ignored));
  prop["children"].push_back(balloon);
  Json clip = entrance ? Clip("balloonready", 2.0f, "clampForever",
                              Json::array({Track("balloon", {{0, {0, 3.5f, 0}, {0, 0, 0}}, {2.0f, {0, 5.0f, 0}, {0, 0, 0}}})}))
                       : Clip("balloonanim", 3.0f, "loop",
                              Json::array({Track("balloon", {{0, {0, 3.5f, 0}, {0, 0, 0}}, {1.0f, {0.3f, 3.7f, 0}, {0, 0, 8}},
                                                             {2.0f, {-0.3f, 3.6f, 0}, {0, 0, -8}}, {3.0f, {0, 3.5f, 0}, {0, 0, 0}}})}));
  prop["components"].push_back(Player(Json::array({clip})));
  if (entrance) {
    prop["components"].push_back(Json{{"type", "BalloonEntrance"}, {"enabled", true}, {"balloon", "balloon"}});
  } else {
    prop["components"].push_back(Trigger(Vec(-4.0f, 1.0f, -2.0f), Vec(4.0f, 2.0f, 1.0f)));
    prop["components"].push_back(Json{{"type", "TriggerBalloonAnimation"}, {"enabled", true}});
  }
  return prop;
}

void AddProps(Json& root, const TrackPieceTypeDefinition& d, const PieceShape& shape, int table, int variation,
              const SetLook& look, MeshCount& count) {
  const bool animatedLedge = d.IsAnimated && !d.IsEnemy && HasWord(d, "Ledge") && shape.shapeClass != PieceShapeClass::Turn;
  if (animatedLedge) root["children"].push_back(LedgeTile(d, shape, look, count));
  for (auto& child : root["children"]) {
    const std::string name = child["name"];
    if (name.rfind("obstacle_", 0) != 0) continue;
    if (d.IsAnimated && !d.IsEnemy) MakeObstacleAnimated(child, variation, animatedLedge ? "../ledge_tile" : "");
    // Obstacles turn solid by their own distance from the camera.
    child["components"].push_back(Json{{"type", "ObstacleMaterialSwitcher"}, {"enabled", true}});
  }
  const bool forest = (table == 1 || table == 2) && HasWord(d, "Forest");
  if (forest && !d.IsTurn() && !d.IsGap && shape.shapeClass != PieceShapeClass::Turn)
    root["children"].push_back(FallingTree(d, shape, look, count));
  if (HasWord(d, "Collapse")) root["children"].push_back(CollapsingCliff(d, shape, look, count));
  if (table == 4 && d.TrackType == PieceType::kTPForestJunction) root["children"].push_back(CatacombGates(look, count));
  if (d.TrackType == PieceType::kTPBalloonEntrance || d.TrackType == PieceType::kTPBalloonJunction)
    root["children"].push_back(BalloonProp(d.TrackType == PieceType::kTPBalloonEntrance, look));
  if (d.TrackType == PieceType::kTPPreBalloon)
    root["components"].push_back(Json{{"type", "BalloonPrePiece"}, {"enabled", true}, {"balloon", "balloon"}});
  if (d.TrackType == PieceType::kTPTransitionTunnelMiddle || d.TrackType == PieceType::kTPTransitionTunnelMiddle2) {
    // Lightning flashes through the tunnel's fog as the runner passes.
    Json lightning = Node("tt_lightning", Vec(0, 0, 0));
    lightning["components"].push_back(Trigger(Vec(0, 1.0f, 2.0f), Vec(4.0f, 2.0f, 1.0f)));
    Json bolts = Json::array();
    static constexpr float kBoltAt[3][2] = {{-3.0f, 10.0f}, {2.5f, 16.0f}, {0.0f, 24.0f}};
    for (int i = 0; i < 3; ++i) {
      const std::string name = "bolt_" + std::string(1, static_cast<char>('a' + i));
      lightning["children"].push_back(Particles(name, Vec(kBoltAt[i][0], 7.0f, kBoltAt[i][1]), kBolt));
      bolts.push_back(name);
    }
    lightning["components"].push_back(Json{{"type", "TTAnimatedTile"}, {"enabled", true}, {"effects", bolts}});
    root["children"].push_back(lightning);
  }
}

Json PieceData(const PieceShape& shape, const MeshCount& count) {
  float radius = 0.0f;
  for (const auto* route : {&shape.main, &shape.right})
    for (const auto& n : *route) radius = std::max(radius, std::hypot(n.x, n.y, n.z));
  Json offsets = Json::array();
  // The camera adds a node's offset to its running follow height (y) and distance (z): plain
  // pieces keep the running view.
  for (std::size_t i = 0; i < shape.main.size(); ++i) offsets.push_back(Vec(0.0f, 0.0f, 0.0f));
  return Json{{"type", "TrackPieceData"},
              {"enabled", true},
              {"EstimatedPathLength", PathLength(shape.main)},
              {"BoundingRadius", radius + 3.0f},
              {"VertCount", count.verts},
              {"TriCount", count.tris},
              {"CameraPositionOffsets", offsets},
              {"CameraDirectionVectors", Json::array()},
              {"preloadAmount", 2},
              {"arcStartDist", shape.obstacleCentre >= 0.0f ? shape.obstacleCentre - 4.0f : -1.0f}};
}

Json BuildModel(const std::string& name, const TrackPieceTypeDefinition& d, int table, int variation) {
  const PieceShape shape = PieceShape::For(d);
  const SetLook look = LookFor(table);
  MeshCount count;
  Json root = Node(name, Vec(0, 0, 0));
  const std::vector<PiecePathNode> defaultPart(shape.main.begin(), shape.main.end() - shape.leftExtra.size());
  root["children"].push_back(PathGroup("path_default", defaultPart, ""));
  if (!shape.leftExtra.empty()) root["children"].push_back(PathGroup("path_left", shape.leftExtra, "_left"));
  if (!shape.right.empty()) root["children"].push_back(PathGroup("path_right", shape.right, "_right"));
  AddGround(root, shape.main, look, d.IsGap, count, "");
  if (!shape.right.empty()) AddGround(root, {shape.right.end() - 2, shape.right.end()}, look, false, count, "right_");
  AddObstacles(root, d, shape, variation, look, count);
  AddTurnColliders(root, shape, look, count);
  AddSpecialChildren(root, d, look, count);
  AddProps(root, d, shape, table, variation, look, count);
  // Beside the balloon's path the basket sways: its scenery stands beyond the sway.
  const float sceneryX = d.IsBalloon ? 9.0f : 4.0f;
  Json scenery = Node("extra1_scenery", Vec(d.IsSlightLeft ? sceneryX : -sceneryX, d.IsBalloon ? -kCloudsBelowPath : 0.0f,
                                            shape.length * 0.5f));
  // A tree: the counted crown and a trunk under it, so scenery never looks like a bar.
  const float crown = 2.5f + static_cast<float>(variation);
  scenery["components"].push_back(Renderer(std::string(look.material) + "_extra1", look.extra, "box",
                                           Vec(1.4f, crown, 1.4f), Vec(0, 1.2f + crown * 0.5f, 0), count));
  scenery["children"].push_back(Dress("trunk", "scenery_trunk", kTrunk, "cylinder", Vec(0.35f, 1.3f, 0.35f),
                                      Vec(0, 0.65f, 0)));
  if (table == 3) scenery["children"].push_back(SceneryMonkey(1.2f + crown));
  root["children"].push_back(scenery);
  root["components"].push_back(PieceData(shape, count));
  return root;
}

// A set's sky object: its tint, and over the castle fireworks in three colours, each a burst
// under its own node, parked far below until the sky launches it.
Json SkyObject(const std::string& code) {
  Json sky = Node("sky_" + code, Vec(0, 0, 0));
  sky["components"].push_back(
      Json{{"type", "SkyboxMaterials"}, {"enabled", true}, {"tintFadeInTime", 0.5f}, {"tintFadeOutTime", 0.5f}});
  if (code != "cv") return sky;
  static constexpr struct {
    const char* name;
    float colour[4];
  } kFireworks[] = {{"firework_gold", {1.0f, 0.8f, 0.3f, 1.0f}},
                    {"firework_rose", {1.0f, 0.4f, 0.6f, 1.0f}},
                    {"firework_blue", {0.5f, 0.75f, 1.0f, 1.0f}}};
  Json names = Json::array();
  for (const auto& f : kFireworks) {
    Json firework = Node(f.name, Vec(0, -1000.0f, 0));
    const Puff burst{60, 0, 0.01f, 1.6f, 0.3f, 9.0f, 0.0f, 2.5f, 1.4f, 0.5f,
                     {f.colour[0], f.colour[1], f.colour[2], f.colour[3]}};
    firework["children"].push_back(Particles("burst", Vec(0, 0, 0), burst));
    sky["children"].push_back(firework);
    names.push_back(f.name);
  }
  sky["components"].push_back(Json{{"type", "CVSkyboxFireWorks"},
                                   {"enabled", true},
                                   {"MinTime", 0.8f},
                                   {"MaxTime", 2.0f},
                                   {"GetOutOfTheWay", Vec(0, -1000.0f, 0)},
                                   {"FireWorks", names}});
  return sky;
}

int TableId(std::string_view path) {
  if (path == TrackPieceTableReader::kTunnel) return 10;
  if (path == TrackPieceTableReader::kBalloon) return 9;
  return path.back() - '0';
}

}  // namespace

// Models of a table that a bundle delivers go into that bundle's folder instead of the
// built-in one; the bundle's own resources (its piece table among them) are read from its
// source folder.
struct BundleOutput {
  int table;
  std::filesystem::path sources;
  std::filesystem::path out;
};

int main(int argc, char** argv) {
  if (argc < 2 || (argc - 2) % 3 != 0) {
    std::cerr << "usage: piece_model_generator <generated folder> [<table> <bundle sources> <bundle folder>]...\n";
    return 2;
  }
  const std::filesystem::path out = argv[1];
  std::vector<BundleOutput> bundles;
  std::vector<std::filesystem::path> roots = engine::Resources::Shared().Roots();
  for (int i = 2; i + 2 < argc; i += 3) {
    bundles.push_back({std::atoi(argv[i]), argv[i + 1], argv[i + 2]});
    roots.push_back(argv[i + 1]);
  }
  engine::Resources::Shared().SetRoots(roots);
  const auto folderFor = [&](int table) {
    for (const auto& bundle : bundles)
      if (bundle.table == table) return bundle.out;
    return out;
  };
  std::vector<std::string> tables = {std::string(TrackPieceTableReader::kTunnel),
                                     std::string(TrackPieceTableReader::kBalloon)};
  for (int set = 0; set <= 4; ++set) tables.push_back(TrackPieceTableReader::SetTablePath(set));
  std::set<std::string> written;
  int failures = 0;
  for (const auto& tablePath : tables) {
    const auto& table = TrackPieceTableReader::Load(tablePath);
    failures += static_cast<int>(table.problems.size());
    const int id = TableId(tablePath);
    for (const auto& row : table.rows) {
      int variation = 0;
      for (const auto& [name, weight] : row.definition.Variations) {
        const auto resource = PieceModelPaths::Fill(PieceModelPaths::TemplateForTable(id), name);
        if (!written.insert(resource).second) continue;
        const auto file = folderFor(id) / (resource + ".json");
        std::filesystem::create_directories(file.parent_path());
        if (!engine::Files::WriteAtomic(file, engine::WriteJson(BuildModel(name, row.definition, id, variation)))) {
          std::cerr << "could not write " << file << "\n";
          ++failures;
        }
        ++variation;
      }
    }
  }
  for (EnemyKind kind : {EnemyKind::Monkey, EnemyKind::SnapDragon, EnemyKind::Crystal}) {
    const auto file = out / (std::string("Prefabs/Enemies/") + EnemyTemplateName(kind) + ".json");
    std::filesystem::create_directories(file.parent_path());
    if (!engine::Files::WriteAtomic(file, engine::WriteJson(EnemyTemplate(kind)))) ++failures;
  }
  static const char* kSkyCodes[] = {"fh", "df", "amb", "cv"};
  for (int set = 1; set <= 4; ++set) {
    const auto sky = folderFor(set) / (std::string("Prefabs/Skies/") + kSkyCodes[set - 1] + ".json");
    std::filesystem::create_directories(sky.parent_path());
    if (!engine::Files::WriteAtomic(sky, engine::WriteJson(SkyObject(kSkyCodes[set - 1])))) ++failures;
  }
  const auto generic = out / "Prefabs/TrackPiece.json";
  std::filesystem::create_directories(generic.parent_path());
  engine::Files::WriteAtomic(generic, engine::WriteJson(Node("TrackPiece", Vec(0, 0, 0))));
  std::cout << "piece models: " << written.size() << " written\n";
  return failures == 0 ? 0 : 1;
}
