/*
 * Turns a material path and device generation into the name to load, asking the shared resources
 * for each candidate in order of preference.
 */
#include "run/material_quality.h"

#include "engine/resources.h"

namespace {
constexpr std::string_view kFallbackSuffix = "_lo";
}  // namespace

std::string_view MaterialQuality::SuffixFor(int generation) {
  if ((generation >= 0 && generation <= 2) || generation == 9) return "_lo";
  if (generation >= 3 && generation <= 5) return "_opt";
  return "_hi";
}

std::string MaterialQuality::Resolve(const std::string& path, int generation) {
  const engine::Resources& resources = engine::Resources::Shared();
  // For low generations both suffixes are the same, which merely repeats the lookup.
  for (std::string_view suffix : {SuffixFor(generation), kFallbackSuffix}) {
    std::string candidate = path + std::string(suffix);
    if (resources.Exists(candidate)) return candidate;
  }
  return path;
}
