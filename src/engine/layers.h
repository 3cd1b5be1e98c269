#pragma once

#include <array>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// The 32 object layers, named by the data table "engine/layers" (data/engine/layers.json).
class Layers {
 public:
  static constexpr int kCount = 32;
  static Layers& Current();  // the running engine's table

  Layers();
  // Reads the table from the resource; a missing or broken table logs and keeps the
  // built-in names.
  void Load();
  // -1 for an unknown name.
  int NameToLayer(std::string_view name) const;
  // "" for an unnamed layer or one out of range.
  const std::string& LayerToName(int layer) const;
  void SetName(int layer, std::string name);

  // Bit mask of the named layers (unknown names add nothing).
  static int GetMask(std::initializer_list<std::string_view> names);
  static constexpr int kAllLayers = -1;

 private:
  void LoadBuiltIn();
  std::array<std::string, kCount> names_;
  bool loaded_ = false;
};

}  // namespace engine
