#pragma once

#include <array>
#include <string_view>

// What the scenery props need of the game's sound: their own clips on the animated-object
// source, and the shared effects (the tunnel's thunder) by name. Without one they are silent.
class PropSound {
 public:
  // The props' clips as the generated models name them; the audio manager loads them all.
  static constexpr std::array<std::string_view, 5> kClips = {
      "prop_obstacle_rise", "prop_tile_crumble", "prop_tree_fall", "prop_cliff_collapse", "prop_gate_drop"};

  virtual ~PropSound() = default;
  static PropSound* Current() { return current_; }
  static void Register(PropSound* sound) { current_ = sound; }

  // Once on the animated-object source, unless a prop's clip still plays there.
  virtual void PlayAnimatedSound(std::string_view clip) = 0;
  // A sound effect by its resource name, at a volume and pitch of its own.
  virtual void PlayEffectSound(std::string_view effect, float volume, float pitch) = 0;

 private:
  static inline PropSound* current_ = nullptr;
};
