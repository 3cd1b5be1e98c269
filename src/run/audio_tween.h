#pragma once

#include <functional>

// A value moved from one level to another over real seconds, for the music's and the loops'
// fades: they run while the game is paused (time scale 0). Each step hands the value on; the
// last step lands exactly on the target and then the completion runs. Starting again
// replaces the fade in progress, whose completion never runs.
class AudioTween {
 public:
  using Step = std::function<void(float value)>;
  using Done = std::function<void()>;

  // A fade of no length lands at once, completion included.
  void Start(float from, float to, float seconds, Step step, Done done = {});
  void Cancel() { running_ = false; }
  bool Running() const { return running_; }
  float Target() const { return to_; }
  void Update(float unscaledDt);

 private:
  void Finish();

  float from_ = 0.0f;
  float to_ = 0.0f;
  float seconds_ = 0.0f;
  float elapsed_ = 0.0f;
  bool running_ = false;
  Step step_;
  Done done_;
};
