#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation.h"
#include "engine/random.h"
#include "run/anim_type.h"

// The runner's animations: the map from animation type to clips, the character's animation
// player and the balloon basket's, and the playback rules (a random clip of the type, queued,
// blended or rewound, the balloon's clips mirrored on the basket, the run clip's rate following
// the speed). The window poses the runner's figure from the player's clips. It draws from a
// random source of its own: what the runner looks like never changes what happens in the run.
class RunnerAnimation {
 public:
  static constexpr std::uint32_t kRandomSeed = 0xa41e;
  // The clips' lengths and wraps, and the window's keyframes.
  static constexpr std::string_view kClipsResource = "Animations/RunnerClips";
  static constexpr int kTypeCount = static_cast<int>(AnimType::kAnimTypeTotal);
  // The run clip's rate is brought to the speed every this many frames.
  static constexpr int kRateFrames = 60;

  RunnerAnimation();

  float AnimationPlaybackRateMin = 0.75f;
  float AnimationPlaybackRateMax = 1.0f;

  // Fills the animation map and gives both players every clip the map names.
  void doSetupCharacter();
  // The clip names of a type; empty for types without clips and out-of-range values.
  const std::vector<std::string>& ClipsOf(AnimType type) const;
  static const std::vector<std::string>& DefaultClipsOf(AnimType type);
  // The balloon's own types (15-17, 30 and above), which the basket plays too.
  static bool IsBalloonType(AnimType type);

  void doPlayAnimation(AnimType type, bool queued = false, bool blend = true, float fadeTime = 0.2f,
                       bool rewind = true, PlayMode playMode = PlayMode::StopSameLayer);
  // A clip no type names (the chasers' carry), cross-faded on the character.
  void CrossFadeClip(std::string_view clip, float fadeTime);
  bool IsAnimPlaying(AnimType type) const;
  // The playing state of the type's clip (the first playing one); none when none plays.
  const engine::Animation::State* GetAnimState(AnimType type) const;
  // Lerp(min, max, speed / max speed), held within [min, max]: a boost above the top speed
  // plays no faster than the top rate, and no top speed plays at the top rate.
  float PlaybackRate(float speed, float maxSpeed) const;
  void doAdjustAnimationSpeed(AnimType type, float rate);
  void doStopAllAnimation();
  void doPauseAllAnimations() { paused_ = true; }
  void doUnPauseAllAnimations() { paused_ = false; }
  void doSetAnimationTime(float seconds);

  // One frame: the players advance (unless paused) and every `kRateFrames`-th frame the run
  // clip's rate follows the speed.
  void Step(float dt, float speed, float maxSpeed);
  // The run starts again on the first frame.
  void ResetFrames() { frame_ = 0; }
  // The latest clip starts, oldest first.
  const std::vector<std::string>& Started() const { return started_; }
  void ClearStarted() { started_.clear(); }

  const engine::Animation& animateObject() const { return player_; }
  const engine::Animation& Basket() const { return basket_; }
  bool Paused() const { return paused_; }

 private:
  static constexpr std::size_t kStartsKept = 32;
  void AddClips(engine::Animation& player);
  void Remember(const std::string& clip);
  void StopOtherLayers(const std::string& clip);

  std::array<std::vector<std::string>, kTypeCount> AnimTypeMap;
  engine::Animation player_;
  engine::Animation basket_;
  engine::GameRandom random_{kRandomSeed};
  std::vector<std::string> started_;
  bool paused_ = false;
  int frame_ = 0;
};
