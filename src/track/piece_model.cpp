/*
 * Reads a piece model's JSON description into a flat summary of routes, piece data, colliders and
 * names. Parse takes the routes and piece data from fixed places near the root, then Walk goes
 * through the whole tree for what may sit at any depth. LoadVariation tries the candidate paths in
 * order, hands the first text it finds to Parse and remembers the outcome by variation name.
 */
#include "track/piece_model.h"

#include <algorithm>
#include <map>

#include "common/json_tools.h"
#include "common/kx.h"
#include "engine/json.h"
#include "engine/resources.h"
#include "track/piece_model_paths.h"

namespace {

using engine::Json;

// A value that is not an array, or is too short, gives 0, so a node with a partial position still
// yields a usable point.
float Number(const Json& array, std::size_t i) {
  return array.is_array() && i < array.size() ? static_cast<float>(JSONTools::ReadDouble(&array[i])) : 0.0f;
}

// Looks at direct children only and returns the first with that name, or null when there is none.
const Json* Child(const Json& node, std::string_view name) {
  const Json* children = JSONTools::Member(node, "children");
  if (children == nullptr || !children->is_array()) return nullptr;
  for (const auto& child : *children)
    if (child.is_object() && child.value("name", std::string()) == name) return &child;
  return nullptr;
}

PiecePathNode NodeOf(const Json& node) {
  PiecePathNode out;
  const Json* position = JSONTools::Member(node, "position");
  const Json* rotation = JSONTools::Member(node, "rotation");
  if (position) out = {Number(*position, 0), Number(*position, 1), Number(*position, 2), 0.0f};
  // Has to follow the position, whose assignment sets all four fields and would put the yaw back
  // to 0.
  if (rotation) out.yaw = Number(*rotation, 1);
  return out;
}

// Nodes "dummy_a", "dummy_b", ... (with the suffix) under a group, up to the first gap.
void ReadRoute(const Json& root, std::string_view group, std::string_view suffix, std::vector<PiecePathNode>& out) {
  const Json* parent = Child(root, group);
  if (parent == nullptr) return;
  // The letters limit a route to 26 nodes. Nodes are added to the end of the list, so two groups
  // can be read into the same one.
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    std::string name = "dummy_";
    name += letter;
    name += suffix;
    const Json* node = Child(*parent, name);
    if (node == nullptr) break;
    out.push_back(NodeOf(*node));
  }
}

// Visits a node before its children. The root's own name is not added to childNames, because a
// name is recorded by the parent's loop.
void Walk(const Json& node, PieceModelInfo& info) {
  const std::string layer = node.value("layer", std::string("Default"));
  const Json* components = JSONTools::Member(node, "components");
  if (components && components->is_array()) {
    for (const auto& component : *components) {
      const std::string type = component.value("type", std::string());
      // Matches part of the type name, so "BoxCollider" and "MeshCollider" both count. Layer and
      // tag are pushed together, which keeps the two lists aligned by index; an object with two
      // colliders appears twice.
      if (type.find("Collider") != std::string::npos) {
        info.colliderLayers.push_back(layer);
        info.colliderTags.push_back(node.value("tag", std::string()));
        if (layer == "obstacleColliders") info.obstacleTags.push_back(node.value("tag", std::string()));
      }
      if (type == "MeshRenderer") ++info.renderers;
      if (type == "TransitionSignDecider") info.hasSignDecider = true;
    }
  }
  const Json* children = JSONTools::Member(node, "children");
  if (children == nullptr || !children->is_array()) return;
  for (const auto& child : *children) {
    if (!child.is_object()) continue;
    info.childNames.push_back(child.value("name", std::string()));
    Walk(child, info);
  }
}

// Searches the root's own components only. Without a TrackPieceData the defaults stay, among them
// an arcStartDist of -1.
void ReadPieceData(const Json& root, PieceModelInfo& info) {
  const Json* components = JSONTools::Member(root, "components");
  if (components == nullptr || !components->is_array()) return;
  for (const auto& component : *components) {
    if (component.value("type", std::string()) != "TrackPieceData") continue;
    info.hasPieceData = true;
    info.EstimatedPathLength = static_cast<float>(JSONTools::ReadDouble(component, "EstimatedPathLength"));
    info.BoundingRadius = static_cast<float>(JSONTools::ReadDouble(component, "BoundingRadius"));
    info.VertCount = JSONTools::ReadInt(component, "VertCount");
    info.TriCount = JSONTools::ReadInt(component, "TriCount");
    info.preloadAmount = JSONTools::ReadInt(component, "preloadAmount");
    info.arcStartDist = static_cast<float>(JSONTools::ReadDouble(component, "arcStartDist"));
    const Json* offsets = JSONTools::Member(component, "CameraPositionOffsets");
    // Only the number of offsets is kept, not their values.
    info.cameraPositionOffsets = offsets && offsets->is_array() ? offsets->size() : 0;
  }
}

}  // namespace

bool PieceModelInfo::HasChild(std::string_view name) const {
  return std::find(childNames.begin(), childNames.end(), name) != childNames.end();
}

bool PieceModelInfo::HasLayer(std::string_view layer) const {
  return std::find(colliderLayers.begin(), colliderLayers.end(), layer) != colliderLayers.end();
}

bool PieceModelInfo::HasColliderTag(std::string_view tag) const {
  return std::find(colliderTags.begin(), colliderTags.end(), tag) != colliderTags.end();
}

// Returns nothing when the text does not parse or its top level is not an object. Missing routes
// or piece data are no failure and leave their fields empty.
std::optional<PieceModelInfo> PieceModelInfo::Parse(std::string_view text, std::string_view resourcePath) {
  std::string error;
  const auto root = engine::ParseJson(text, {}, &error);
  if (!root || !root->is_object()) {
    KX::ERROR("Piece model {0} is not readable: {1}", resourcePath, error);
    return std::nullopt;
  }
  PieceModelInfo info;
  info.resourcePath = std::string(resourcePath);
  // The left route is appended to the default one in the same list, so the order of these two
  // calls is the order of travel. The right route has a list of its own.
  ReadRoute(*root, "path_default", "", info.PathLocations);
  ReadRoute(*root, "path_left", "_left", info.PathLocations);
  ReadRoute(*root, "path_right", "_right", info.AltPathLocations);
  ReadPieceData(*root, info);
  Walk(*root, info);
  return info;
}

std::optional<PieceModelInfo> PieceModelInfo::LoadVariation(std::string_view variationName) {
  // Failed lookups are stored too, so a variation without a model is searched for only once.
  static std::map<std::string, std::optional<PieceModelInfo>, std::less<>> cache;
  const auto cached = cache.find(variationName);
  if (cached != cache.end()) return cached->second;
  std::optional<PieceModelInfo> found;
  for (const auto& path : PieceModelPaths::CandidatePaths(variationName)) {
    const auto text = engine::Resources::Shared().LoadText(path);
    if (!text) continue;
    found = Parse(*text, path);
    // The first path with text ends the search even if Parse rejects it; later folders are not
    // tried.
    break;
  }
  cache.emplace(std::string(variationName), found);
  return found;
}
