#pragma once

class AudioManager;
class GamePlayer;

// The footstep event of the run animation: two steps a run cycle, where the run clip puts
// each foot down (its start and its middle), the cycle played faster as the runner speeds up
// (the run clip's rate, 0.75 to 1.0). A runner without animations steps on a clock at the same
// rate. Only on the ground, neither jumping nor sliding, and with the run clip leading the
// blend; the audio manager decides whether a step is heard.
class Footsteps {
 public:
  // Seconds between two steps at the run clip's normal rate.
  static constexpr float kStepSeconds = 0.34f;
  // The run clip's playback rate from standing to the run maximum.
  static constexpr float kRateMin = 0.75f;
  static constexpr float kRateMax = 1.0f;
  // The run clip, and where in its cycle each foot comes down.
  static constexpr const char* kRunClip = "Run01";
  static constexpr float kFootDown[2] = {0.0f, 0.5f};

  void Step(float dt, const GamePlayer& player, AudioManager& audio);
  void Reset() {
    clock_ = 0.0f;
    lastPhase_ = -1.0f;
  }

 private:
  // Whether the run clip passed a foot-down point since the last frame.
  bool RunClipStepped(const GamePlayer& player);

  float clock_ = 0.0f;
  float lastPhase_ = -1.0f;  // the run clip's place in its cycle last frame; -1 not running
};
