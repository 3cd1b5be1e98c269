#pragma once

#include <array>

#include "engine/handle.h"

class Enemy;
namespace engine {
class GameObject;
}

// The chasing pack as the scene shows it: one object per model (left, middle, right) with
// primitive meshes, put where the pack's models are after every chase step. The front-end
// only draws the scene, so this is all it needs to see the pack behind the runner.
class ChaserPackView {
 public:
  static constexpr const char* kNames[3] = {"Chaser_L", "Chaser_M", "Chaser_R"};

  ChaserPackView() = default;
  ~ChaserPackView();
  ChaserPackView(const ChaserPackView&) = delete;
  ChaserPackView& operator=(const ChaserPackView&) = delete;

  // Poses and shows the three objects from the pack (made on first use, and again after the
  // scene was cleared). A pack switched off, or a model off, hides its object.
  void Follow(const Enemy& pack);
  engine::GameObject* Model(int index) const;

 private:
  void MakeModels();
  std::array<engine::Handle<engine::GameObject>, 3> models_;
};
