#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class Transform;

enum class WrapMode { Once, Loop, ClampForever, PingPong };

// Clip playback facts for posing a model: which clips play, their weights during
// cross-fades, their time and a queue. No skinning here.
class Animation : public Component {
 public:
  // One key of a node's pose: local position and Euler angles at a time of the clip.
  struct PoseKey {
    float time = 0.0f;
    Vector3 position{0.0f};
    Vector3 euler{0.0f};
  };
  // A node under the animation's object (by path) posed by a clip, keys in time order.
  struct PoseTrack {
    std::string path;
    std::vector<PoseKey> keys;
  };

  struct State {
    std::string name;
    float length = 1.0f;
    WrapMode wrap = WrapMode::Once;
    float time = 0.0f;
    float speed = 1.0f;
    float weight = 0.0f;
    float targetWeight = 0.0f;
    float fadeSpeed = 0.0f;  // weight per second toward the target
    int layer = 0;
    bool enabled = false;
    std::vector<PoseTrack> tracks;
    // Every track holds one pose: once written at full weight it needs no writing again.
    bool still = true;
    bool settled = false;

    float normalizedTime() const { return length > 0.0f ? time / length : 0.0f; }
  };

  void AddClip(std::string name, float length, WrapMode wrap = WrapMode::Once);
  bool HasClip(std::string_view name) const;
  State* GetState(std::string_view name);
  const State* GetState(std::string_view name) const;

  // Each returns false (and changes nothing) for an unknown clip.
  bool Play(std::string_view name);
  bool CrossFade(std::string_view name, float fadeLength = 0.3f);
  // Plays after the current clips of the layer end (or at once when nothing plays).
  bool PlayQueued(std::string_view name);
  bool CrossFadeQueued(std::string_view name, float fadeLength = 0.3f);
  void Stop();
  void Stop(std::string_view name);
  void Rewind(std::string_view name);
  bool SetSpeed(std::string_view name, float speed);
  bool SetLayer(std::string_view name, int layer);

  bool IsPlaying(std::string_view name) const;
  bool isPlaying() const;
  // The clip with the largest weight among the playing ones ("" when none).
  const std::string& currentClip() const;
  float NormalizedTime(std::string_view name) const;
  const std::vector<State>& states() const { return states_; }
  // Clip names waiting to play, in order.
  std::vector<std::string> queuedClips() const;
  // Forgets the clips waiting to play.
  void ClearQueue() { queued_.clear(); }

  // Pose keys for a clip (the clip must exist); nodes are found under this object.
  bool SetTracks(std::string_view name, std::vector<PoseTrack> tracks);
  // Poses the nodes from the playing clips now, blended by weight, without advancing.
  void Sample();

  // Advances with the scaled frame time.
  void Update() override;
  // Advances by `seconds` (Update uses the frame's delta).
  void Advance(float seconds);

  void ReadFields(const Json& fields) override;
  void WriteFields(Json& fields) const override;

  std::string defaultClip;
  bool playAutomatically = true;

  void Start() override;

 private:
  struct Queued {
    std::string name;
    float fade;
  };
  void StartState(State& state, float fade, bool stopOthersOfLayer);
  bool LayerBusy(int layer) const;

  void Pose(State& state, float weight, float time);
  void ApplyPoses();
  Transform* NodeAt(const std::string& path);

  struct PosedNode {
    Transform* node;
    Vector3 position;
    Vector3 euler;
    float weight;
  };
  std::vector<State> states_;
  std::vector<Queued> queued_;
  // Nodes posed this frame and the sum of what the clips gave them; reused every frame.
  std::vector<PosedNode> posed_;
  std::vector<std::pair<std::string, Transform*>> nodes_;
};

}  // namespace engine
