/*
 * Plays named clips on layers and turns their keys into local positions and Euler angles of nodes.
 * The play calls only set up a clip's state through StartState; Advance then moves times and fades
 * each frame. Pose adds each clip's weighted share to posed_, and ApplyPoses divides the sums by
 * their weights and writes the transforms. Queued clips start after the posing loop, when their
 * layer has gone quiet.
 */
#include "engine/animation.h"

#include <algorithm>
#include <array>

#include "engine/json_fields.h"
#include "engine/time.h"
#include "engine/transform.h"

namespace engine {

namespace {
// Serves both reading and writing, so a mode missing here would be saved as "once" and lose its
// wrap.
constexpr std::array<std::pair<WrapMode, const char*>, 4> kWrapNames{{
    {WrapMode::Once, "once"},
    {WrapMode::Loop, "loop"},
    {WrapMode::ClampForever, "clampForever"},
    {WrapMode::PingPong, "pingPong"},
}};

const char* WrapName(WrapMode mode) {
  for (const auto& [wrap, name] : kWrapNames) {
    if (wrap == mode) return name;
  }
  return "once";
}

WrapMode WrapFromName(const std::string& text) {
  for (const auto& [wrap, name] : kWrapNames) {
    if (text == name) return wrap;
  }
  return WrapMode::Once;
}

// currentClip returns a reference, so its "none" answer needs storage that outlives the call.
const std::string kNoClip;
}  // namespace

void Animation::AddClip(std::string name, float length, WrapMode wrap) {
  // Adding a known name changes length and wrap only; its time, weight, layer and tracks stay. A
  // new name may move the vector's storage, so State pointers taken earlier must not be kept
  // across this call.
  if (State* existing = GetState(name)) {
    existing->length = length;
    existing->wrap = wrap;
    return;
  }
  State state;
  state.name = std::move(name);
  state.length = length;
  state.wrap = wrap;
  states_.push_back(std::move(state));
}

bool Animation::HasClip(std::string_view name) const { return GetState(name) != nullptr; }

Animation::State* Animation::GetState(std::string_view name) {
  for (auto& state : states_) {
    if (state.name == name) return &state;
  }
  return nullptr;
}

const Animation::State* Animation::GetState(std::string_view name) const {
  return const_cast<Animation*>(this)->GetState(name);
}

void Animation::StartState(State& state, float fade, bool stopOthersOfLayer) {
  // A clip that is already playing, even one fading out, goes on from its current time; Play alone
  // does not restart it.
  if (!state.enabled) state.time = 0.0f;
  state.settled = false;
  state.enabled = true;
  state.targetWeight = 1.0f;
  if (fade <= 0.0f) {
    state.weight = 1.0f;
    state.fadeSpeed = 0.0f;
  } else {
    // A fade of 0.25 gives 4 weight units a second. The weight climbs from where it stands, so a
    // clip caught at 0.5 while fading out is back at 1 in half the fade.
    state.fadeSpeed = 1.0f / fade;
  }
  if (!stopOthersOfLayer) return;
  for (auto& other : states_) {
    if (&other == &state || other.layer != state.layer || !other.enabled) continue;
    if (fade <= 0.0f) {
      other.enabled = false;
      other.weight = 0.0f;
      other.targetWeight = 0.0f;
    } else {
      // Stays enabled while it fades; Advance switches it off once the weight reaches 0.
      other.targetWeight = 0.0f;
      other.fadeSpeed = 1.0f / fade;
    }
  }
}

bool Animation::Play(std::string_view name) {
  State* state = GetState(name);
  if (!state) return false;
  StartState(*state, 0.0f, true);
  return true;
}

bool Animation::CrossFade(std::string_view name, float fadeLength) {
  State* state = GetState(name);
  if (!state) return false;
  StartState(*state, fadeLength, true);
  return true;
}

// Looping, ping-pong and clamped clips do not end on their own, so a clip queued behind one waits
// until it is stopped or faded out.
bool Animation::LayerBusy(int layer) const {
  return std::any_of(states_.begin(), states_.end(), [layer](const State& s) { return s.enabled && s.layer == layer; });
}

bool Animation::PlayQueued(std::string_view name) { return CrossFadeQueued(name, 0.0f); }

bool Animation::CrossFadeQueued(std::string_view name, float fadeLength) {
  State* state = GetState(name);
  if (!state) return false;
  if (!LayerBusy(state->layer)) {
    StartState(*state, fadeLength, true);
    return true;
  }
  // Kept by name and looked up again at its start, so AddClip may move the states meanwhile.
  queued_.push_back(Queued{state->name, fadeLength});
  return true;
}

// Also drops the queue, which stopping a single clip does not. Neither form touches the nodes,
// which stay in the pose last written.
void Animation::Stop() {
  for (auto& state : states_) {
    state.enabled = false;
    state.weight = state.targetWeight = 0.0f;
    state.time = 0.0f;
  }
  queued_.clear();
}

void Animation::Stop(std::string_view name) {
  if (State* state = GetState(name)) {
    state->enabled = false;
    state->weight = state->targetWeight = 0.0f;
    state->time = 0.0f;
  }
}

void Animation::Rewind(std::string_view name) {
  if (State* state = GetState(name)) state->time = 0.0f;
}

bool Animation::SetSpeed(std::string_view name, float speed) {
  State* state = GetState(name);
  if (!state) return false;
  // At speed 0 the clip stands still but stays enabled, so its layer still counts as busy.
  state->speed = speed;
  return true;
}

bool Animation::SetLayer(std::string_view name, int layer) {
  State* state = GetState(name);
  if (!state) return false;
  state->layer = layer;
  return true;
}

bool Animation::IsPlaying(std::string_view name) const {
  const State* state = GetState(name);
  return state && state->enabled;
}

bool Animation::isPlaying() const {
  return std::any_of(states_.begin(), states_.end(), [](const State& s) { return s.enabled; });
}

// The target weight decides first: during a cross-fade the incoming clip at 0.1 (target 1) wins
// over the outgoing one at 0.9 (target 0). Current weight breaks a tie, then the order of adding.
const std::string& Animation::currentClip() const {
  const State* best = nullptr;
  for (const auto& state : states_) {
    if (state.enabled && (!best || state.targetWeight > best->targetWeight ||
                          (state.targetWeight == best->targetWeight && state.weight > best->weight))) {
      best = &state;
    }
  }
  return best ? best->name : kNoClip;
}

// Can exceed 1 for a ping-pong clip, whose time is not wrapped: time 5 of length 2 gives 2.5.
float Animation::NormalizedTime(std::string_view name) const {
  const State* state = GetState(name);
  return state ? state->normalizedTime() : 0.0f;
}

std::vector<std::string> Animation::queuedClips() const {
  std::vector<std::string> names;
  for (const auto& entry : queued_) names.push_back(entry.name);
  return names;
}

void Animation::Start() {
  if (playAutomatically && !defaultClip.empty()) Play(defaultClip);
}

void Animation::Update() { Advance(Time::Current().deltaTime()); }

void Animation::Advance(float seconds) {
  posed_.clear();
  for (auto& state : states_) {
    if (!state.enabled) continue;
    state.time += seconds * state.speed;
    if (state.fadeSpeed > 0.0f) {
      // Fades run on plain seconds, not scaled by the clip's speed. The exact comparison below
      // needs the weight to land on its target without overshooting.
      state.weight = MoveTowards(state.weight, state.targetWeight, state.fadeSpeed * seconds);
      if (state.weight == state.targetWeight) state.fadeSpeed = 0.0f;
    }
    if (state.targetWeight == 0.0f && state.weight == 0.0f) {
      state.enabled = false;  // faded out
      continue;
    }
    // A clip without a positive length has no end to reach: it is posed at its raw time and plays
    // until stopped or faded out, whatever its wrap mode.
    if (state.length <= 0.0f || state.time < state.length) {
      Pose(state, state.weight, state.time);
      continue;
    }
    switch (state.wrap) {
      case WrapMode::Loop:
        state.time = Repeat(state.time, state.length);
        Pose(state, state.weight, state.time);
        break;
      case WrapMode::ClampForever:
        // Remains enabled at its end, so it keeps its share in the blend and holds up its layer's
        // queue.
        state.time = state.length;
        Pose(state, state.weight, state.time);
        break;
      // The time itself keeps growing, because the direction of travel is worked out from it.
      case WrapMode::PingPong: Pose(state, state.weight, PingPong(state.time, state.length)); break;
      case WrapMode::Once:
        // The clip leaves its nodes in its last pose.
        Pose(state, state.weight, state.length);
        // Cleared only after posing, since Pose takes the weight and counts the enabled clips.
        state.enabled = false;
        state.weight = state.targetWeight = 0.0f;
        state.time = 0.0f;
        break;
    }
  }
  // A queued clip starts once its layer has nothing left playing.
  while (!queued_.empty()) {
    // Strictly first in, first out: a front clip whose layer is busy also holds back clips behind
    // it on free layers. Several can start in one pass when their layers differ. A clip started
    // here is first posed by the next Advance or Sample.
    State* next = GetState(queued_.front().name);
    if (next && LayerBusy(next->layer)) break;
    // Copied out before the erase destroys the entry.
    const float fade = queued_.front().fade;
    queued_.erase(queued_.begin());
    if (next) StartState(*next, fade, true);
  }
  ApplyPoses();
}

bool Animation::SetTracks(std::string_view name, std::vector<PoseTrack> tracks) {
  State* state = GetState(name);
  if (!state) return false;
  for (auto& track : tracks)
    std::sort(track.keys.begin(), track.keys.end(), [](const PoseKey& a, const PoseKey& b) { return a.time < b.time; });
  state->tracks = std::move(tracks);
  // No tracks, or tracks with one key or none, look the same at any time, which lets Pose skip
  // repeated writes.
  state->still = std::all_of(state->tracks.begin(), state->tracks.end(), [](const PoseTrack& t) { return t.keys.size() <= 1; });
  return true;
}

void Animation::Sample() {
  posed_.clear();
  for (auto& state : states_) {
    // Forces a write even for a held pose that Pose would otherwise skip.
    state.settled = false;
    // A playing clip whose weight is still 0, such as one just cross-faded in, counts as 1 here,
    // or Pose would ignore it.
    if (state.enabled) Pose(state, state.weight > 0.0f ? state.weight : 1.0f, std::min(state.time, state.length));
  }
  ApplyPoses();
}

// Each path is searched once and the answer kept, a miss included, so a child added under that
// path later is not picked up. The stored pointers need the nodes to stay alive while clips pose
// them. An empty path means the object's own transform.
Transform* Animation::NodeAt(const std::string& path) {
  for (const auto& [known, node] : nodes_) {
    if (known == path) return node;
  }
  Transform* node = path.empty() ? &transform() : transform().Find(path);
  nodes_.emplace_back(path, node);
  return node;
}

void Animation::Pose(State& state, float weight, float time) {
  // Dropping zero weights here keeps each posed_ entry's total above 0, which ApplyPoses divides
  // by.
  if (weight <= 0.0f || state.tracks.empty()) return;
  // A held pose alone on its nodes was written already.
  const bool alone = weight >= 1.0f && state.fadeSpeed == 0.0f &&
                     std::count_if(states_.begin(), states_.end(), [](const State& s) { return s.enabled; }) == 1;
  if (state.still && alone && state.settled) return;
  // Falls back to false as soon as a second clip plays, because the held clip must then add its
  // share every frame or the other would take the nodes whole.
  state.settled = state.still && alone;
  for (const PoseTrack& track : state.tracks) {
    // The index size() - 1 below would wrap around for an empty track.
    if (track.keys.empty()) continue;
    Transform* node = NodeAt(track.path);
    if (node == nullptr) continue;
    // The keys either side of the time, held at the ends.
    std::size_t after = 0;
    while (after < track.keys.size() && track.keys[after].time < time) ++after;
    const PoseKey& b = track.keys[std::min(after, track.keys.size() - 1)];
    // With keys at 0, 1 and 2, time 1.5 stops at after = 2 and blends keys 1 and 2 with t = 0.5.
    // Before the first key or past the last, a and b are the same key and the span is 0.
    const PoseKey& a = track.keys[after == 0 ? 0 : after - 1];
    const float span = b.time - a.time;
    const float t = span > 0.0f ? std::clamp((time - a.time) / span, 0.0f, 1.0f) : 1.0f;
    const Vector3 position = LerpUnclamped(a.position, b.position, t);
    // Angles blend per component and do not take the short way round: 350 to 10 passes through
    // 180.
    const Vector3 euler = LerpUnclamped(a.euler, b.euler, t);
    auto it = std::find_if(posed_.begin(), posed_.end(), [node](const PosedNode& p) { return p.node == node; });
    if (it == posed_.end()) {
      posed_.push_back(PosedNode{node, position * weight, euler * weight, weight});
    } else {
      it->position += position * weight;
      it->euler += euler * weight;
      it->weight += weight;
    }
  }
}

// Shares are normalised: x = 4 at weight 0.25 and x = 1 at weight 0.5 give 1.5 / 0.75 = 2. A lone
// clip at weight 0.3 therefore writes its full pose, not a mix with the node's earlier one. Layers
// play no part in the blend.
void Animation::ApplyPoses() {
  for (const PosedNode& posed : posed_) {
    posed.node->SetLocalPosition(posed.position / posed.weight);
    posed.node->SetLocalEulerAngles(posed.euler / posed.weight);
  }
  posed_.clear();
}

// Missing top-level fields keep their current values, and clips not listed stay. A listed clip is
// merged by name.
void Animation::ReadFields(const Json& fields) {
  defaultClip = JsonFields::String(fields, "defaultClip", defaultClip);
  playAutomatically = JsonFields::Bool(fields, "playAutomatically", playAutomatically);
  const auto it = fields.find("clips");
  if (it == fields.end() || !it->is_array()) return;
  for (const Json& clip : *it) {
    const std::string name = JsonFields::String(clip, "name", "");
    if (name.empty()) continue;
    AddClip(name, JsonFields::Float(clip, "length", 1.0f), WrapFromName(JsonFields::String(clip, "wrap", "once")));
    // Must follow AddClip, since SetLayer ignores unknown names; a clip without "layer" goes to 0.
    SetLayer(name, JsonFields::Int(clip, "layer", 0));
    std::vector<PoseTrack> tracks;
    if (const auto found = clip.find("tracks"); found != clip.end() && found->is_array()) {
      for (const Json& entry : *found) {
        if (!entry.is_object()) continue;
        PoseTrack track;
        track.path = JsonFields::String(entry, "path", "");
        if (const auto keys = entry.find("keys"); keys != entry.end() && keys->is_array()) {
          for (const Json& key : *keys) {
            if (!key.is_object()) continue;
            // Keys may come in any order, because SetTracks sorts them by time.
            track.keys.push_back(PoseKey{JsonFields::Float(key, "t", 0.0f),
                                         JsonFields::Vec3(key, "position", Vector3(0.0f)),
                                         JsonFields::Vec3(key, "euler", Vector3(0.0f))});
          }
        }
        tracks.push_back(std::move(track));
      }
    }
    // Runs without "tracks" too, which clears the ones the clip had.
    SetTracks(name, std::move(tracks));
  }
}

// Saves the clip definitions only; time, weights, speed and the queue are not written. The field
// names must match those ReadFields looks up.
void Animation::WriteFields(Json& fields) const {
  fields["defaultClip"] = defaultClip;
  fields["playAutomatically"] = playAutomatically;
  Json clips = Json::array();
  for (const auto& state : states_) {
    Json tracks = Json::array();
    for (const PoseTrack& track : state.tracks) {
      Json keys = Json::array();
      for (const PoseKey& key : track.keys) {
        keys.push_back(Json{{"t", JsonFields::Number(key.time)},
                            {"position", JsonFields::Array(key.position)},
                            {"euler", JsonFields::Array(key.euler)}});
      }
      tracks.push_back(Json{{"path", track.path}, {"keys", std::move(keys)}});
    }
    Json clip{{"name", state.name}, {"length", JsonFields::Number(state.length)},
              {"wrap", WrapName(state.wrap)}, {"layer", state.layer}};
    // Left out when empty, which reads back as no tracks.
    if (!tracks.empty()) clip["tracks"] = std::move(tracks);
    clips.push_back(std::move(clip));
  }
  fields["clips"] = std::move(clips);
}

}  // namespace engine
