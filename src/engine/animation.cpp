#include "engine/animation.h"

#include <algorithm>
#include <array>

#include "engine/json_fields.h"
#include "engine/time.h"

namespace engine {

namespace {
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

const std::string kNoClip;
}  // namespace

void Animation::AddClip(std::string name, float length, WrapMode wrap) {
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
  if (!state.enabled) state.time = 0.0f;
  state.enabled = true;
  state.targetWeight = 1.0f;
  if (fade <= 0.0f) {
    state.weight = 1.0f;
    state.fadeSpeed = 0.0f;
  } else {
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
  queued_.push_back(Queued{state->name, fadeLength});
  return true;
}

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
  for (auto& state : states_) {
    if (!state.enabled) continue;
    state.time += seconds * state.speed;
    if (state.fadeSpeed > 0.0f) {
      state.weight = MoveTowards(state.weight, state.targetWeight, state.fadeSpeed * seconds);
      if (state.weight == state.targetWeight) state.fadeSpeed = 0.0f;
    }
    if (state.targetWeight == 0.0f && state.weight == 0.0f) {
      state.enabled = false;  // faded out
      continue;
    }
    if (state.length <= 0.0f || state.time < state.length) continue;
    switch (state.wrap) {
      case WrapMode::Loop: state.time = Repeat(state.time, state.length); break;
      case WrapMode::ClampForever: state.time = state.length; break;
      case WrapMode::PingPong: break;
      case WrapMode::Once:
        state.enabled = false;
        state.weight = state.targetWeight = 0.0f;
        state.time = 0.0f;
        break;
    }
  }
  // A queued clip starts once its layer has nothing left playing.
  while (!queued_.empty()) {
    State* next = GetState(queued_.front().name);
    if (next && LayerBusy(next->layer)) break;
    const float fade = queued_.front().fade;
    queued_.erase(queued_.begin());
    if (next) StartState(*next, fade, true);
  }
}

void Animation::ReadFields(const Json& fields) {
  defaultClip = JsonFields::String(fields, "defaultClip", defaultClip);
  playAutomatically = JsonFields::Bool(fields, "playAutomatically", playAutomatically);
  const auto it = fields.find("clips");
  if (it == fields.end() || !it->is_array()) return;
  for (const Json& clip : *it) {
    const std::string name = JsonFields::String(clip, "name", "");
    if (name.empty()) continue;
    AddClip(name, JsonFields::Float(clip, "length", 1.0f), WrapFromName(JsonFields::String(clip, "wrap", "once")));
    SetLayer(name, JsonFields::Int(clip, "layer", 0));
  }
}

void Animation::WriteFields(Json& fields) const {
  fields["defaultClip"] = defaultClip;
  fields["playAutomatically"] = playAutomatically;
  Json clips = Json::array();
  for (const auto& state : states_) {
    clips.push_back(Json{{"name", state.name}, {"length", JsonFields::Number(state.length)},
                         {"wrap", WrapName(state.wrap)}, {"layer", state.layer}});
  }
  fields["clips"] = std::move(clips);
}

}  // namespace engine
