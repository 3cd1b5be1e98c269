#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "track/piece_shape.h"

// What the track needs to know of a piece model, read from its prefab description:
// the routes (nodes in the model's frame), the piece data and the trigger layers.
struct PieceModelInfo {
  std::string resourcePath;
  std::vector<PiecePathNode> PathLocations;     // "path_default" then "path_left"
  std::vector<PiecePathNode> AltPathLocations;  // "path_right"
  bool hasPieceData = false;
  float EstimatedPathLength = 0.0f;
  float BoundingRadius = 0.0f;
  int VertCount = 0;
  int TriCount = 0;
  int preloadAmount = 0;
  float arcStartDist = -1.0f;
  std::size_t cameraPositionOffsets = 0;
  std::vector<std::string> colliderLayers;  // one entry per collider, by its object's layer
  std::vector<std::string> obstacleTags;
  std::vector<std::string> colliderTags;    // one entry per collider, by its object's tag
  std::vector<std::string> childNames;      // every descendant's name
  bool hasSignDecider = false;              // a `TransitionSignDecider` anywhere in the model
  int renderers = 0;

  bool HasChild(std::string_view name) const;
  bool HasLayer(std::string_view layer) const;
  bool HasColliderTag(std::string_view tag) const;

  // The model of a variation, found the way piece loading searches the set folders.
  static std::optional<PieceModelInfo> LoadVariation(std::string_view variationName);
  static std::optional<PieceModelInfo> Parse(std::string_view text, std::string_view resourcePath);
};
