#pragma once

#include <string_view>

// How a run ended. The HUD shows a portrait per type; the values travel in saves and stats.
enum class DeathTypes : int {
  Unknown = -1,
  Fall = 0,
  Eaten = 1,
  Fire = 2,
  Mine = 3,
  MineLedge = 4,
  Fence = 5,
  Wheel = 6,
  WaterFall = 7,
  Ledge = 8,
  SceneryTree = 9,
  SceneryRock = 10,
  Baboon = 11,
};

std::string_view DeathTypeName(DeathTypes type);
