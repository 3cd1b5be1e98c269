#pragma once

#include <string_view>

#include "run/runner_effects.h"

class AudioManager;

// What the runner's effects sound like: each cue the effects raise (the boost, the magnet,
// the poof, the bubble, the stumble-proof state) looked up in one table and played on the
// audio manager. Cues that are only seen (textures, particles, animations) play nothing.
class RunnerEffectsSound : public RunnerEffectsView {
 public:
  explicit RunnerEffectsSound(AudioManager& audio) : audio_(audio) {}
  void Show(std::string_view cue) override;
  // Whether the cue is one the effects raise (heard or only seen).
  static bool IsKnownCue(std::string_view cue);

 private:
  AudioManager& audio_;
};
