/*
 * Validates the track's authored content and returns what it finds as readable messages, an empty
 * list meaning that no check failed. The full pass loads the piece tables, tests that the types
 * their definitions name are defined, then loads the model behind each listed variation and holds
 * it against the flags of its definition. After the tables it reads the environment sets' JSON
 * records and tests their numbers and sound names. Checks append to a list rather than stop at the
 * first failure, returning early where later tests would have nothing to work on.
 */
#include "track/track_content_check.h"

#include <cmath>
#include <set>

#include "engine/json.h"
#include "engine/resources.h"
#include "engine/text_format.h"
#include "track/environment_set_manager.h"
#include "track/piece_model.h"
#include "track/piece_shape.h"

namespace {

// Gathers the types a definition names in its lists and in the fields its flags bring into play.
// Repeats are kept, so an undefined type named both before and after a piece is reported twice.
std::vector<PieceType> Links(const TrackPieceTypeDefinition& d) {
  std::vector<PieceType> links(d.PrePieces.begin(), d.PrePieces.end());
  links.insert(links.end(), d.PostPieces.begin(), d.PostPieces.end());
  if (d.IsCompoundStart()) {
    links.push_back(d.CompoundPieceMiddleType);
    links.push_back(d.CompoundPieceEndType);
  }
  // The after-junction fields count only under these flags; on other pieces their values are
  // ignored, so a leftover there raises no problem.
  if (d.IsJunction || d.IsBalloonJunction) links.push_back(d.AfterJunctionPiece);
  if (d.IsBalloonJunction) links.push_back(d.AlternateAfterJunctionPiece);
  // For a clouds junction, the balloon entrance as alternate is not treated as a link, so this
  // field alone does not require that type to be defined.
  if (d.IsCloudsJunction && d.AlternateAfterJunctionPiece != PieceType::kTPBalloonEntrance)
    links.push_back(d.AlternateAfterJunctionPiece);
  return links;
}

// The tolerance is absolute and angles are not wrapped: -90 and 270 differ here, so headings must
// be stored signed, left negative and right positive.
bool Near(float a, float b) { return std::fabs(a - b) < 1e-3f; }
bool SamePlace(const PiecePathNode& a, const PiecePathNode& b) { return Near(a.x, b.x) && Near(a.y, b.y) && Near(a.z, b.z); }

// Holds a reference to the caller's list, so it must not outlive that list. Add takes the
// condition that should hold and writes a message when it does not.
struct Problems {
  std::string label;
  std::vector<std::string>& out;
  void Add(bool ok, std::string_view what) {
    if (!ok) out.push_back(label + ": " + std::string(what));
  }
};

// An empty route passes, which lets a piece without a right route go through; callers that need a
// route must test its size themselves.
void CheckRoute(Problems& p, const std::vector<PiecePathNode>& nodes, std::string_view route) {
  if (nodes.empty()) return;
  p.Add(SamePlace(nodes.front(), PiecePathNode{}) && Near(nodes.front().yaw, 0.0f),
        engine::Format("{0} does not start at the origin heading forward", route));
  // Compares neighbours only, so a route may return to an earlier spot. Nodes 0.0005 apart on each
  // axis count as the same place; 0.002 apart on one axis is enough to differ.
  for (std::size_t i = 1; i < nodes.size(); ++i)
    p.Add(!SamePlace(nodes[i], nodes[i - 1]), engine::Format("{0} has two path locations in the same place", route));
}

}  // namespace

std::vector<std::string> TrackContentCheck::CheckLinks(const std::string& label,
                                                       const std::vector<const TrackPieceTable*>& tables) {
  // Types are collected from all the tables before any link is tested, so a piece may name one
  // from another table, whatever the order of the tables.
  std::set<PieceType> defined;
  for (const auto* table : tables)
    for (const auto& row : table->rows) defined.insert(row.definition.TrackType);
  std::vector<std::string> problems;
  for (const auto* table : tables) {
    // Problems stored with a table are passed on under this label, so a table given in several
    // calls repeats them once per call.
    for (const auto& problem : table->problems) problems.push_back(label + ": " + problem);
    for (const auto& row : table->rows)
      for (PieceType link : Links(row.definition))
        if (!defined.contains(link))
          problems.push_back(engine::Format("{0}: {1} names {2}, which is not defined", label,
                                            PieceTypeName(row.definition.TrackType), PieceTypeName(link)));
  }
  return problems;
}

std::vector<std::string> TrackContentCheck::CheckModel(const TrackPieceTypeDefinition& d, const std::string& variation) {
  std::vector<std::string> problems;
  Problems p{engine::Format("{0} '{1}'", PieceTypeName(d.TrackType), variation), problems};
  const auto model = PieceModelInfo::LoadVariation(variation);
  if (!model) {
    p.Add(false, "has no model");
    return problems;
  }
  const auto& main = model->PathLocations;
  const auto& alt = model->AltPathLocations;
  p.Add(main.size() >= 2, "has fewer than two path locations");
  // The tests below read the second node and the last one's heading, so a shorter path ends the
  // check here.
  if (main.size() < 2) return problems;
  CheckRoute(p, main, "path_default");
  CheckRoute(p, alt, "path_right");
  const float exitYaw = main.back().yaw;
  const auto shape = PieceShape::For(d);
  // The first matching kind decides: a piece flagged both junction and turn is held to the
  // junction rules alone.
  if (d.IsJunction) {
    // The size test must come first, as it guards the indexing of the right route; the main route
    // is already known to have two nodes.
    p.Add(alt.size() >= 3 && SamePlace(alt[0], main[0]) && SamePlace(alt[1], main[1]),
          "junction's right route does not share the first two nodes");
    // The default path is the left exit and the alternate path the right one.
    p.Add(Near(exitYaw, -90.0f) && !alt.empty() && Near(alt.back().yaw, 90.0f), "junction exits are not left and right");
  } else if (d.IsTurnLeft || d.IsTurnRight) {
    p.Add(main.size() == 3, "turn does not have exactly 3 path locations");
    p.Add(Near(exitYaw, d.IsTurnLeft ? -90.0f : 90.0f), "turn's last node does not face the exit");
  } else if (d.IsSlight() || d.IsCurve) {
    // The sign of the exit heading must agree with the left flag: -30 passes with IsSlightLeft
    // set, 30 passes without it. Curves are judged by the same flag.
    p.Add(!Near(exitYaw, 0.0f) && (exitYaw < 0.0f) == d.IsSlightLeft, "bend does not change heading its way");
  }
  if (d.IsZipLine) p.Add(main.size() >= 13, "zip line has fewer than 13 path locations");
  if (d.TrackType == PieceType::kTPEnvSetJunction)
    p.Add(model->HasChild("lettering") && model->HasChild("qix_tt_sign_a") && model->hasSignDecider,
          "environment-set junction has no sign (lettering, post and TransitionSignDecider)");
  const bool smoothed = shape.shapeClass == PieceShapeClass::Undulate || shape.shapeClass == PieceShapeClass::Stairs ||
                        shape.shapeClass == PieceShapeClass::Ledge || shape.shapeClass == PieceShapeClass::Tunnel ||
                        (d.IsMine && d.IsCurve);
  if (smoothed) p.Add(main.size() >= 3, "too few path locations to be smoothed");
  p.Add(model->hasPieceData, "has no piece data");
  // The allowed error grows with the path: a length of 99 tolerates 0.1, while the added 1 keeps a
  // tolerance of 0.001 for lengths near zero.
  p.Add(std::fabs(model->EstimatedPathLength - PathLength(main)) <= 1e-3f * (1.0f + PathLength(main)) &&
            model->EstimatedPathLength > 0.0f,
        "estimated path length does not match its path");
  p.Add(model->BoundingRadius > 0.0f && model->VertCount > 0 && model->TriCount > 0, "mesh sizes are missing");
  p.Add(model->cameraPositionOffsets > 0 && model->preloadAmount > 0, "camera offsets or preload amount missing");
  p.Add(model->renderers > 0, "has nothing to draw");
  // A negative centre skips the test. Otherwise the coin arc must begin 4 units before the centre:
  // a centre at 10 needs a start at 6.
  if (shape.obstacleCentre >= 0.0f) p.Add(Near(model->arcStartDist, shape.obstacleCentre - 4.0f), "coin arc start is off");
  if (d.IsJumpOver || d.IsSlideUnder) p.Add(model->HasLayer("obstacleColliders"), "obstacle has no obstacle collider");
  static const std::set<std::string> kTags = {"impact_Rock", "impact_Tree", "impact_Fall", "impact_Fence",
                                              "impact_Crystal"};
  for (const auto& tag : model->obstacleTags) p.Add(kTags.contains(tag), "obstacle collider with an unknown tag");
  if (d.IsStumble) p.Add(model->HasLayer("stumbleColliders"), "stumble has no stumble collider");
  if (d.IsTurn()) p.Add(model->HasLayer("turncolliders"), "turn has no turn collider");
  if (d.IsGap || d.IsLedge()) p.Add(model->HasLayer("waterCollider"), "gap or ledge has no water collider");
  // The ride starts at the entrance's trigger and ends at the exit's, or at the fall piece's
  // when it failed: without them a ride could never end.
  static constexpr PieceType kRideEnds[] = {PieceType::kTPBalloonEntrance, PieceType::kTPBalloonExit,
                                            PieceType::kTPBalloonFall};
  for (PieceType end : kRideEnds)
    if (d.TrackType == end) p.Add(model->HasLayer("balloonentrance"), "no balloon entrance trigger");
  // Under the catacombs the sky darkens as the runner goes in and clears as it comes out, and
  // the pack presses closer while the runner is inside.
  if (d.TrackType == PieceType::kTPCVCatacombs) {
    p.Add(model->HasColliderTag("CatacombsSkyboxStart") && model->HasColliderTag("CatacombsSkyboxEnd"),
          "catacomb has no sky triggers");
    p.Add(model->HasColliderTag("MonkeyPressureOn") && model->HasColliderTag("MonkeyPressureOff"),
          "catacomb has no pack-pressure triggers");
  }
  // The route check accepts an empty alternate path, so a missing fall route is caught here.
  if (d.TrackType == PieceType::kTPBalloonStraight || d.TrackType == PieceType::kTPBalloonStraightShort)
    p.Add(model->AltPathLocations.size() >= 2, "balloon straight has no fall route");
  if (d.TrackType == PieceType::kTPEnvSetJunction)
    p.Add(model->HasChild("lettering") && model->HasChild("qix_tt_sign_a"), "junction sign is missing");
  if (d.TrackType == PieceType::kTPPreBalloon) p.Add(model->HasChild("balloon"), "balloon prop is missing");
  if (d.IsEnemy) p.Add(model->HasChild("enemy_spawner"), "enemy spawner is missing");
  return problems;
}

std::vector<std::string> TrackContentCheck::Run() {
  std::vector<std::string> problems;
  const auto& tunnel = TrackPieceTableReader::Load(TrackPieceTableReader::kTunnel);
  const auto& balloon = TrackPieceTableReader::Load(TrackPieceTableReader::kBalloon);
  for (int set = 0; set <= 4; ++set) {
    const auto& table = TrackPieceTableReader::Load(TrackPieceTableReader::SetTablePath(set));
    // The tunnel and balloon tables join every set's check, so their links must resolve within
    // each set on its own; a broken one is reported under every set that lacks the type.
    const auto found = CheckLinks(engine::Format("set {0}", set), {&tunnel, &balloon, &table});
    problems.insert(problems.end(), found.begin(), found.end());
    for (const auto& row : table.rows)
      for (const auto& [name, weight] : row.definition.Variations) {
        const auto more = CheckModel(row.definition, name);
        problems.insert(problems.end(), more.begin(), more.end());
      }
  }
  // The shared tables' models are checked outside the set loop, which spares loading and reporting
  // them again for each of the five sets.
  for (const auto* table : {&tunnel, &balloon})
    for (const auto& row : table->rows)
      for (const auto& [name, weight] : row.definition.Variations) {
        const auto more = CheckModel(row.definition, name);
        problems.insert(problems.end(), more.begin(), more.end());
      }
  for (const auto& entry : EnvironmentSetManager::SharedInstance().BootstrapList()) {
    const std::string path = std::string(EnvironmentSetManager::kFolder) + entry.SetCode;
    const auto text = engine::Resources::Shared().LoadText(path);
    const auto json = text ? engine::ParseJson(*text) : std::nullopt;
    // A record that is absent or does not parse is passed on as a default Json value, which gets
    // reported as not being an object; its sounds are then skipped.
    const auto more = CheckSetRecord(path, json ? *json : engine::Json());
    problems.insert(problems.end(), more.begin(), more.end());
    if (json) {
      const auto sounds = CheckSetSounds(path, *json);
      problems.insert(problems.end(), sounds.begin(), sounds.end());
    }
  }
  return problems;
}

namespace {

// Walks the value depth first, extending the path as it goes: key "a" holding {"b": [1, 2.5]} is
// reported as a.b[1]. The test is on the stored number type, not the value, so a whole number held
// as a float is reported too. Strings, booleans and nulls pass.
void FindFractions(const std::string& where, const engine::Json& value, std::vector<std::string>& out) {
  if (value.is_number_float()) {
    out.push_back(engine::Format("{0} is {1}, a fraction: the set's fields take whole numbers only", where,
                                 value.get<double>()));
  } else if (value.is_object()) {
    for (const auto& [key, member] : value.items()) FindFractions(where + "." + key, member, out);
  } else if (value.is_array()) {
    for (std::size_t i = 0; i < value.size(); ++i) FindFractions(engine::Format("{0}[{1}]", where, i), value[i], out);
  }
}

}  // namespace

std::vector<std::string> TrackContentCheck::CheckSetRecord(const std::string& label, const engine::Json& record) {
  std::vector<std::string> problems;
  if (!record.is_object()) {
    problems.push_back(label + ": not a JSON object");
    return problems;
  }
  // No field is required here: an empty object gives no problems.
  for (const auto& [key, member] : record.items()) FindFractions(label + ": " + key, member, problems);
  return problems;
}

// The set's music and footsteps as its record names them must be on hand: built in, or in a
// mounted bundle (validate-content mounts the build's).
std::vector<std::string> TrackContentCheck::CheckSetSounds(const std::string& label, const engine::Json& record) {
  static constexpr std::string_view kSoundFields[] = {"MusicFile", "FootstepFile1", "FootstepFile2",
                                                      "FootstepFile3", "FootstepFile4", "FootstepFile5"};
  std::vector<std::string> problems;
  // Returns nothing for a non-object, since the record check already reports that.
  if (!record.is_object()) return problems;
  for (std::string_view field : kSoundFields) {
    const auto it = record.find(std::string(field));
    // A field that is absent, not a string or empty is passed over, so a set may leave any of its
    // sounds out.
    if (it == record.end() || !it->is_string() || it->get<std::string>().empty()) continue;
    const std::string name = it->get<std::string>();
    // Records give bare names without folder or extension: "steps" is looked up as steps.wav in
    // the sound folder.
    if (!engine::Resources::Shared().Exists(std::string(kSoundFolder) + name + ".wav")) {
      problems.push_back(engine::Format("{0}: {1} names \"{2}\", a sound neither built in nor in a mounted bundle", label, field, name));
    }
  }
  return problems;
}
