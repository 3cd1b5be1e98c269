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

// A ground strip along each segment of a route, so curves and hills are covered too.
void AddGround(Json& root, const std::vector<PiecePathNode>& nodes, const SetLook& look, bool gapInMiddle,
               MeshCount& count, const std::string& prefix) {
  const float mid = PathLength(nodes) * 0.5f;
  float travelled = 0.0f;
  for (std::size_t i = 1; i < nodes.size(); ++i) {
    const auto& a = nodes[i - 1];
    const auto& b = nodes[i];
    const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    const float segment = std::sqrt(dx * dx + dy * dy + dz * dz);
    const bool inGap = gapInMiddle && std::fabs(travelled + segment * 0.5f - mid) < 2.5f;
    travelled += segment;
    if (inGap) continue;
    const float yaw = std::atan2(dx, dz) * 180.0f / 3.14159265f;
    const float pitch = -std::atan2(dy, std::hypot(dx, dz)) * 180.0f / 3.14159265f;
    Json strip = Node(prefix + "ground_" + std::to_string(i), Vec((a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2));
    strip["rotation"] = Vec(pitch, yaw, 0);
    strip["components"].push_back(Renderer(std::string(look.material) + "_ground", look.ground, "box",
                                           Vec(4.0f, 0.2f, segment + 0.05f), Vec(0, -0.1f, 0), count));
    root["children"].push_back(strip);
    Json decal = Node(prefix + "decals_road_" + std::to_string(i), strip["position"]);
    decal["rotation"] = strip["rotation"];
    decal["components"].push_back(Renderer(std::string(look.material) + "_decals", look.decal, "plane",
                                           Vec(1.6f, 0.0f, segment), Vec(0, 0.01f, 0), count));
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
              const SetLook& look, const float colour[3], MeshCount& count, bool visible = true) {
  Json node = Node(name, Vec(0, 0, z), 0.0f, layer, tag);
  node["components"].push_back(Box(centre, size));
  if (visible)
    node["components"].push_back(
        Renderer(std::string(look.material) + "_extra1", colour, "box", size, centre, count));
  return node;
}

// --- enemies ---

// Where enemies stand across the track: the two coin lanes and the middle.
constexpr float kLeftLane = -0.85f;
constexpr float kRightLane = 0.85f;

enum class EnemyKind { Monkey, SnapDragon };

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
SpawnerPlan PlanFor(const TrackPieceTypeDefinition& d) {
  using K = EnemyKind;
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
      layout["prefabs"].push_back(e.kind == EnemyKind::Monkey ? "monkey" : "snap_dragon");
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
        holder["children"].push_back(Marker(name, along, 0.8f, i == 0 ? kLeftLane : kRightLane));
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
Json EnemyTemplate(EnemyKind kind) {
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
  if (d.IsJumpOver && d.IsSlideUnder)
    place(Collider("obstacle_jump_or_slide", "obstacleColliders", high, 0, Vec(0, 1.2f, 0), Vec(3.4f, 0.6f, 0.6f),
                   look, look.extra, count),
          0.5f);
  else if (d.IsJumpOver)
    place(Collider("obstacle_jump", "obstacleColliders", tag, 0, Vec(0, 0.4f, 0), Vec(3.4f, 0.8f, 0.6f), look,
                   look.extra, count),
          0.5f);
  else if (d.IsSlideUnder)
    place(Collider("obstacle_slide", "obstacleColliders", high, 0, Vec(0, 1.7f, 0), Vec(3.4f, 1.2f, 0.6f), look,
                   look.extra, count),
          0.5f);
  if (d.IsStumble)
    place(Collider("stumble_roots", "stumbleColliders", "Untagged", 0, Vec(0, 0.15f, 0), Vec(3.4f, 0.3f, 0.8f),
                   look, look.decal, count),
          d.IsJumpOver ? 0.6f : 0.5f);
  if (d.IsGap)
    place(Collider("water_gap", "waterCollider", "Untagged", 0, Vec(0, -0.6f, 0), Vec(4.0f, 0.4f, 4.0f), look,
                   look.decal, count, false),
          0.5f);
  if (d.IsAnimated && !d.IsJumpOver && !d.IsSlideUnder)
    place(Collider("obstacle_animated", "obstacleColliders", "impact_Fall", 0, Vec(0, 1.0f, 0),
                   Vec(3.4f, 2.0f, 0.6f), look, look.extra, count),
          0.5f);
  if (d.IsLedge()) {
    // The drop beside the ledge: running off it is a fall.
    const float x = d.IsLedgeLeft ? 1.9f : -1.9f;
    Json drop = Collider("water_ledge_drop", "waterCollider", "Untagged", 0, Vec(x, -0.5f, shape.length * 0.5f),
                         Vec(1.2f, 0.6f, shape.length), look, look.decal, count, false);
    drop["position"] = Vec(0, 0, 0);
    root["children"].push_back(drop);
  }
  if (d.IsEnemy) root["children"].push_back(EnemySpawner(d, shape, along));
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
  if (d.TrackType == PieceType::kTPBalloonEntrance)
    root["children"].push_back(Collider("balloon_entrance_trigger", "balloonentrance", "Untagged", 0, Vec(0, 1, 5),
                                        Vec(4, 2, 1), look, look.decal, count, false));
  if (d.TrackType == PieceType::kTPBalloonFall || d.TrackType == PieceType::kTPBalloonExit)
    root["children"].push_back(Collider("balloon_fail_trigger", "balloonfail", "Untagged", 0, Vec(0, 1, 4),
                                        Vec(6, 3, 1), look, look.decal, count, false));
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
  Json scenery = Node("extra1_scenery", Vec(d.IsSlightLeft ? 4.0f : -4.0f, 0, shape.length * 0.5f));
  scenery["components"].push_back(Renderer(std::string(look.material) + "_extra1", look.extra, "box",
                                           Vec(1.0f, 2.5f + static_cast<float>(variation), 1.0f),
                                           Vec(0, 1.25f, 0), count));
  root["children"].push_back(scenery);
  root["components"].push_back(PieceData(shape, count));
  return root;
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
  for (EnemyKind kind : {EnemyKind::Monkey, EnemyKind::SnapDragon}) {
    const auto file = out / (kind == EnemyKind::Monkey ? "Prefabs/Enemies/monkey.json" : "Prefabs/Enemies/snap_dragon.json");
    std::filesystem::create_directories(file.parent_path());
    if (!engine::Files::WriteAtomic(file, engine::WriteJson(EnemyTemplate(kind)))) ++failures;
  }
  const auto generic = out / "Prefabs/TrackPiece.json";
  std::filesystem::create_directories(generic.parent_path());
  engine::Files::WriteAtomic(generic, engine::WriteJson(Node("TrackPiece", Vec(0, 0, 0))));
  std::cout << "piece models: " << written.size() << " written\n";
  return failures == 0 ? 0 : 1;
}
