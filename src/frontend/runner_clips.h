#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace frontend {

// The joint angles of the runner's figure at one moment, in degrees, and where its hips are.
struct JointAngles {
  float hip[2] = {0.0f, 0.0f};       // forward swing (+ lifts the leg forward); left, right
  float knee[2] = {10.0f, 10.0f};    // bend (+ folds the shin back)
  float shoulder[2] = {10.0f, 10.0f};  // forward swing of the arm
  float elbow[2] = {60.0f, 60.0f};   // bend
  float armOut[2] = {8.0f, 8.0f};    // the arm raised out to its side
  float legOut[2] = {0.0f, 0.0f};    // the leg spread out to its side
  float bodyPitch = 5.0f;            // + leans the body forward
  float roll = 0.0f;                 // + tips the body to the right
  float yaw = 0.0f;                  // + turns the body to the right
  float hipHeight = 0.92f;           // metres above the feet's ground
  float lift = 0.0f;                 // the whole figure raised (carried, floating)

  // Linear mix: `weight` of `other` into this.
  void Add(const JointAngles& other, float weight);
  void Scale(float factor);
};

// One clip playing on the figure, as the animation player reports it.
struct ClipSample {
  std::string_view clip;
  float time = 0.0f;    // seconds into the clip
  float weight = 0.0f;  // its share of the blend
};

// The runner's clips as keyframes of joint angles ("Animations/RunnerClips": each clip a
// name, a length, a wrap and keys at times in seconds, each key naming the angles it sets;
// the others keep the standing pose). Poses are sampled by clip and time and blended by weight.
class RunnerClips {
 public:
  static constexpr std::string_view kResource = "Animations/RunnerClips";

  // From the game's resources; false (and no clips) when the data is missing or broken.
  bool Load();
  bool LoadText(std::string_view text);
  bool Has(std::string_view clip) const;
  bool empty() const { return clips_.empty(); }
  // The pose `seconds` into the clip (looped clips wrap, others hold their ends).
  JointAngles Sample(std::string_view clip, float seconds) const;
  // The weighted mix of the samples of known clips; false when none is known.
  bool Blend(const ClipSample* samples, int count, JointAngles& out) const;

 private:
  struct Key {
    float time = 0.0f;
    JointAngles angles;
  };
  struct Clip {
    std::string name;
    float length = 1.0f;
    bool loop = false;
    std::vector<Key> keys;
  };
  const Clip* Find(std::string_view clip) const;

  std::vector<Clip> clips_;
};

}  // namespace frontend
