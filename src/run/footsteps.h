#pragma once

class AudioManager;
class GamePlayer;

// The footstep event of the run animation: two steps a run cycle, the cycle played faster
// as the runner speeds up (the run clip's rate, 0.75 to 1.0). Only on the ground, neither
// jumping nor sliding; the audio manager decides whether a step is heard.
class Footsteps {
 public:
  // Seconds between two steps at the run clip's normal rate.
  static constexpr float kStepSeconds = 0.34f;
  // The run clip's playback rate from standing to the run maximum.
  static constexpr float kRateMin = 0.75f;
  static constexpr float kRateMax = 1.0f;

  void Step(float dt, const GamePlayer& player, AudioManager& audio);
  void Reset() { clock_ = 0.0f; }

 private:
  float clock_ = 0.0f;
};
