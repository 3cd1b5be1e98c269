/*
 * Loads keyframed joint poses from JSON and samples them by clip name and time. Loading drops
 * clips without a name or keys and sorts the keys by time, and sampling relies on both. Blend
 * samples several clips and averages the poses by weight. Reading, scaling and adding poses all
 * walk the same two channel tables, so a joint angle missing from them would be neither loaded nor
 * blended.
 */
#include "frontend/runner_clips.h"

#include <algorithm>
#include <cmath>

#include "engine/json.h"
#include "engine/json_fields.h"
#include "engine/log.h"
#include "engine/resources.h"

namespace frontend {
namespace {

struct Channel {
  std::string_view name;
  float JointAngles::*field;
};

// A pair of JSON names for one two-element field: left goes to index 0, right to index 1.
struct SidedChannel {
  std::string_view left;
  std::string_view right;
  float (JointAngles::*field)[2];
};

constexpr Channel kChannels[] = {
    {"pitch", &JointAngles::bodyPitch}, {"roll", &JointAngles::roll},       {"yaw", &JointAngles::yaw},
    {"height", &JointAngles::hipHeight}, {"lift", &JointAngles::lift},
};

constexpr SidedChannel kSided[] = {
    {"hipL", "hipR", &JointAngles::hip},
    {"kneeL", "kneeR", &JointAngles::knee},
    {"shoulderL", "shoulderR", &JointAngles::shoulder},
    {"elbowL", "elbowR", &JointAngles::elbow},
    {"armOutL", "armOutR", &JointAngles::armOut},
    {"legOutL", "legOutR", &JointAngles::legOut},
};

// A channel the key leaves out keeps the value of a fresh JointAngles.
JointAngles ReadKey(const engine::Json& key) {
  JointAngles a;
  for (const Channel& c : kChannels) a.*c.field = engine::JsonFields::Float(key, c.name, a.*c.field);
  for (const SidedChannel& c : kSided) {
    (a.*c.field)[0] = engine::JsonFields::Float(key, c.left, (a.*c.field)[0]);
    (a.*c.field)[1] = engine::JsonFields::Float(key, c.right, (a.*c.field)[1]);
  }
  return a;
}

// Linear from a to b: t = 0.25 gives three quarters of a and one quarter of b.
JointAngles Mix(const JointAngles& a, const JointAngles& b, float t) {
  JointAngles out = a;
  out.Scale(1.0f - t);
  out.Add(b, t);
  return out;
}

}  // namespace

void JointAngles::Add(const JointAngles& other, float weight) {
  for (const Channel& c : kChannels) this->*c.field += other.*c.field * weight;
  for (const SidedChannel& c : kSided) {
    (this->*c.field)[0] += (other.*c.field)[0] * weight;
    (this->*c.field)[1] += (other.*c.field)[1] * weight;
  }
}

void JointAngles::Scale(float factor) {
  for (const Channel& c : kChannels) this->*c.field *= factor;
  for (const SidedChannel& c : kSided) {
    (this->*c.field)[0] *= factor;
    (this->*c.field)[1] *= factor;
  }
}

bool RunnerClips::Load() {
  const auto text = engine::Resources::Shared().LoadText(kResource);
  if (!text) {
    engine::LogSink::Write(engine::LogLevel::Warning, "runner clips: no clip data at " + std::string(kResource));
    return false;
  }
  return LoadText(*text);
}

// The old clips go first, so text that fails to parse leaves no clips at all.
bool RunnerClips::LoadText(std::string_view text) {
  clips_.clear();
  const auto json = engine::ParseJson(text);
  if (!json || !json->is_object() || !json->contains("clips") || !(*json)["clips"].is_array()) return false;
  for (const engine::Json& entry : (*json)["clips"]) {
    if (!entry.is_object()) continue;
    Clip clip;
    clip.name = engine::JsonFields::String(entry, "name", "");
    clip.length = engine::JsonFields::Float(entry, "length", 1.0f);
    // Written as a negation so that NaN is caught too. Sample divides time by the length through
    // fmod, which needs it finite and above zero.
    if (!(clip.length > 0.0f) || !std::isfinite(clip.length)) clip.length = 1.0f;
    clip.loop = engine::JsonFields::String(entry, "wrap", "once") == "loop";
    const auto keys = entry.find("keys");
    if (keys != entry.end() && keys->is_array()) {
      for (const engine::Json& key : *keys) {
        if (key.is_object()) clip.keys.push_back({engine::JsonFields::Float(key, "t", 0.0f), ReadKey(key)});
      }
    }
    std::sort(clip.keys.begin(), clip.keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    if (!clip.name.empty() && !clip.keys.empty()) clips_.push_back(std::move(clip));
  }
  return !clips_.empty();
}

const RunnerClips::Clip* RunnerClips::Find(std::string_view name) const {
  for (const Clip& clip : clips_) {
    if (clip.name == name) return &clip;
  }
  return nullptr;
}

bool RunnerClips::Has(std::string_view clip) const { return Find(clip) != nullptr; }

// An unknown clip gives a default pose, so a caller that must tell the difference asks Has first.
JointAngles RunnerClips::Sample(std::string_view name, float seconds) const {
  const Clip* clip = Find(name);
  if (clip == nullptr) return {};
  float t = std::isfinite(seconds) ? seconds : 0.0f;
  if (clip->loop) {
    t = std::fmod(t, clip->length);
    // fmod keeps the sign of its input: in a 2 second loop, -0.5 stays -0.5 and is moved to 1.5.
    if (t < 0.0f) t += clip->length;
  } else {
    t = std::clamp(t, 0.0f, clip->length);
  }
  const std::vector<Key>& keys = clip->keys;
  if (t <= keys.front().time) return keys.front().angles;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      const float span = keys[i].time - keys[i - 1].time;
      return Mix(keys[i - 1].angles, keys[i].angles, span > 0.0f ? (t - keys[i - 1].time) / span : 1.0f);
    }
  }
  // A loop closes back onto its first key; a clip that ends holds its last.
  if (!clip->loop) return keys.back().angles;
  // The stretch from the last key to the clip's end blends towards the first key. With length 1
  // and a last key at 0.8, t = 0.9 is halfway there.
  const float span = clip->length - keys.back().time;
  return Mix(keys.back().angles, keys.front().angles, span > 0.0f ? (t - keys.back().time) / span : 1.0f);
}

bool RunnerClips::Blend(const ClipSample* samples, int count, JointAngles& out) const {
  float total = 0.0f;
  JointAngles sum;
  // Clears whatever values a fresh pose starts with, so only the samples count in the sum.
  sum.Scale(0.0f);
  for (int i = 0; i < count; ++i) {
    // A skipped sample adds nothing to the total either, so the remaining ones share the full
    // weight.
    if (!(samples[i].weight > 0.0f) || !Has(samples[i].clip)) continue;
    sum.Add(Sample(samples[i].clip, samples[i].time), samples[i].weight);
    total += samples[i].weight;
  }
  if (!(total > 0.0f)) return false;
  // Weights need not add up to 1: 1 and 3 count as 0.25 and 0.75. When no sample counts, the
  // return above leaves `out` untouched.
  sum.Scale(1.0f / total);
  out = sum;
  return true;
}

}  // namespace frontend
