/*
 * Picks a clip for a requested animation type and drives two players, one for the character and
 * one for the balloon basket. Construction fills the type-to-clip map, then registers the clips
 * with lengths and wraps read from JSON. From then on doPlayAnimation starts or queues a random
 * clip of the type, and Step, meant to run once a frame, retunes the run clip and advances both
 * players. The names of started clips go into a short history.
 */
#include "run/runner_animation.h"

#include <algorithm>
#include <cmath>

#include "common/kx.h"
#include "engine/json.h"
#include "engine/json_fields.h"
#include "engine/math.h"
#include "engine/resources.h"

namespace {

struct TypeClips {
  AnimType type;
  std::vector<std::string> clips;
};

// The character's clips by animation type.
const std::vector<TypeClips>& AnimationMap() {
  // The table is built on first use and lives until the program ends, so references to its clip
  // lists stay valid. A type not listed here has no clips.
  static const std::vector<TypeClips> kMap = {
      {AnimType::kRun, {"Run01"}},
      {AnimType::kJump, {"Jump01", "Jump02"}},
      {AnimType::kSlide, {"SlideEnter01", "SlideEnter02"}},
      {AnimType::kSlideIdle, {"Slide01", "Slide02"}},
      {AnimType::kStumble, {"RunStumble01"}},
      {AnimType::kTurnLeft, {"LeftTurnSlide01"}},
      {AnimType::kTurnRight, {"RightTurnSlide01"}},
      {AnimType::kWallFail, {"WallFail01"}},
      {AnimType::kBalloonEnter, {"EnterBalloon01"}},
      {AnimType::kBalloonIdle, {"IdleBalloon01"}},
      {AnimType::kBalloonExit, {"ExitBalloon01"}},
      {AnimType::kLeftLedge, {"LeanLeftLedge"}},
      {AnimType::kRightLedge, {"LeanRightLedge"}},
      {AnimType::kDeathFall, {"Fall01"}},
      {AnimType::kPickedUp, {"Grab01"}},
      {AnimType::kPutDown, {"Release01"}},
      {AnimType::kFlying, {"Flying01"}},
      {AnimType::kFloating, {"Float"}},
      {AnimType::kFloatingEnd, {"FloatFall"}},
      {AnimType::kFloatingJump, {"BubbleJump"}},
      {AnimType::kBalloonStumble, {"StumbleBalloon01"}},
      {AnimType::kBalloonExitFail, {"BalloonExitFail01"}},
      {AnimType::kBalloonStumbleFail, {"SlideBalloon01"}},
      {AnimType::kBalloonPanic, {"PanicBalloon01"}},
      {AnimType::kBalloonLeanLeft, {"LeanLeftIdle"}},
      {AnimType::kBalloonLeanRight, {"LeanRightIdle"}},
  };
  return kMap;
}

// Clips the character has beyond the map: the chasers carry the runner off with this one.
constexpr std::string_view kExtraClips[] = {"CarriedOff01"};

const std::vector<std::string> kNoClips;

engine::WrapMode WrapNamed(const std::string& name) {
  if (name == "loop") return engine::WrapMode::Loop;
  if (name == "clamp") return engine::WrapMode::ClampForever;
  return engine::WrapMode::Once;
}

struct ClipInfo {
  std::string name;
  float length = 1.0f;
  engine::WrapMode wrap = engine::WrapMode::Once;
};

// The clips' lengths and wraps from the clip data; a clip the data lacks plays once for a
// second, and missing or broken data is reported once.
std::vector<ClipInfo> ReadClipInfo() {
  std::vector<ClipInfo> clips;
  const auto text = engine::Resources::Shared().LoadText(RunnerAnimation::kClipsResource);
  const auto json = text ? engine::ParseJson(*text) : std::nullopt;
  // Without a JSON object this is a default iterator that must not be compared. The test below
  // checks the object first, and short-circuiting keeps it from touching the iterator.
  const auto list = json && json->is_object() ? json->find("clips") : engine::Json::const_iterator{};
  if (!json || !json->is_object() || list == json->end() || !list->is_array()) {
    static bool reported = false;
    if (!reported) KX::WARN("runner clips: no clip data at {0}", std::string(RunnerAnimation::kClipsResource));
    reported = true;
    return clips;
  }
  for (const engine::Json& clip : *list) {
    if (!clip.is_object()) continue;
    ClipInfo info;
    info.name = engine::JsonFields::String(clip, "name", "");
    info.length = engine::JsonFields::Float(clip, "length", 1.0f);
    // Writing the test as "not greater than zero" also catches NaN, which fails every ordered
    // comparison. Zero, negative and infinite lengths become one second too.
    if (!(info.length > 0.0f) || !std::isfinite(info.length)) info.length = 1.0f;
    info.wrap = WrapNamed(engine::JsonFields::String(clip, "wrap", "once"));
    if (!info.name.empty()) clips.push_back(std::move(info));
  }
  return clips;
}

}  // namespace

RunnerAnimation::RunnerAnimation() { doSetupCharacter(); }

const std::vector<std::string>& RunnerAnimation::DefaultClipsOf(AnimType type) {
  for (const TypeClips& entry : AnimationMap()) {
    if (entry.type == type) return entry.clips;
  }
  return kNoClips;
}

bool RunnerAnimation::IsBalloonType(AnimType type) {
  const int value = static_cast<int>(type);
  // The test uses raw enum values, so renumbering AnimType changes which clips the basket gets: 17
  // and 30 pass, 18 and 29 do not.
  return (value >= 15 && value <= 17) || value >= 30;
}

void RunnerAnimation::doSetupCharacter() {
  // The map has to be filled before AddClips, which walks it to learn what to register. Calling
  // this again also works as a reset: it unpauses, empties the history and zeroes the frame count,
  // but the random source carries on where it was.
  for (int type = 0; type < kTypeCount; ++type) AnimTypeMap[type] = DefaultClipsOf(static_cast<AnimType>(type));
  player_.Stop();
  basket_.Stop();
  AddClips(player_);
  paused_ = false;
  frame_ = 0;
  started_.clear();
}

void RunnerAnimation::AddClips(engine::Animation& player) {
  const std::vector<ClipInfo> info = ReadClipInfo();
  auto add = [&info](engine::Animation& to, std::string_view name) {
    // A clip the player already has keeps its length and wrap, so names shared between types and
    // repeated setup add nothing twice.
    if (to.HasClip(name)) return;
    const auto it = std::find_if(info.begin(), info.end(), [name](const ClipInfo& c) { return c.name == name; });
    if (it != info.end()) {
      to.AddClip(it->name, it->length, it->wrap);
    } else {
      to.AddClip(std::string(name), 1.0f, engine::WrapMode::Once);
    }
  };
  for (int type = 0; type < kTypeCount; ++type) {
    for (const std::string& clip : AnimTypeMap[type]) {
      add(player, clip);
      if (IsBalloonType(static_cast<AnimType>(type))) add(basket_, clip);
    }
  }
  for (std::string_view clip : kExtraClips) add(player, clip);
}

const std::vector<std::string>& RunnerAnimation::ClipsOf(AnimType type) const {
  const int value = static_cast<int>(type);
  // This guards the array index; kAnimTypeTotal equals kTypeCount and is turned away as well.
  if (value < 0 || value >= kTypeCount) return kNoClips;
  return AnimTypeMap[value];
}

void RunnerAnimation::doPlayAnimation(AnimType type, bool queued, bool blend, float fadeTime, bool rewind,
                                      PlayMode playMode) {
  const std::vector<std::string>& clips = ClipsOf(type);
  if (clips.empty()) return;
  // The index relies on Range leaving out its upper bound: two clips give 0 or 1. The empty list
  // was turned away above.
  const std::string& clip = clips[static_cast<std::size_t>(random_.Range(0, static_cast<int>(clips.size())))];
  // The name is recorded at the request, so a queued clip enters the history before it plays.
  Remember(clip);
  if (queued) {
    if (blend) {
      player_.CrossFadeQueued(clip, fadeTime);
    } else {
      player_.PlayQueued(clip);
    }
  } else {
    // A clip played now replaces whatever was waiting: a run queued behind a turn must not
    // cut into the slide that followed it.
    player_.ClearQueue();
    if (playMode == PlayMode::StopAll) StopOtherLayers(clip);
    if (blend) {
      player_.CrossFade(clip, fadeTime);
    } else {
      // The rewind flag matters only on this unblended path, and only for a clip that is already
      // playing. With the default blend it has no effect.
      if (rewind && player_.IsPlaying(clip)) player_.Rewind(clip);
      player_.Play(clip);
    }
  }
  // The basket gets the same clip the character drew, so the two match. It cross-fades at once,
  // even when the character's clip was queued.
  if (IsBalloonType(type)) basket_.CrossFade(clip, fadeTime);
}

void RunnerAnimation::StopOtherLayers(const std::string& clip) {
  const engine::Animation::State* own = player_.GetState(clip);
  // A clip without a state is taken to be on layer 0. Clips on the chosen clip's own layer are
  // left for the play call that follows.
  const int layer = own != nullptr ? own->layer : 0;
  for (const engine::Animation::State& state : player_.states()) {
    if (state.enabled && state.layer != layer) player_.Stop(state.name);
  }
}

void RunnerAnimation::CrossFadeClip(std::string_view clip, float fadeTime) {
  // Here the start is recorded only when the player reports success, unlike doPlayAnimation, which
  // records beforehand.
  if (player_.CrossFade(clip, fadeTime)) Remember(std::string(clip));
}

void RunnerAnimation::Remember(const std::string& clip) {
  // The history holds 32 names, so the 33rd start pushes out the first.
  if (started_.size() >= kStartsKept) started_.erase(started_.begin());
  started_.push_back(clip);
}

bool RunnerAnimation::IsAnimPlaying(AnimType type) const { return GetAnimState(type) != nullptr; }

const engine::Animation::State* RunnerAnimation::GetAnimState(AnimType type) const {
  // Clips are tried in map order: if Jump01 and Jump02 are both enabled, the state of Jump01 is
  // returned.
  for (const std::string& clip : ClipsOf(type)) {
    const engine::Animation::State* state = player_.GetState(clip);
    if (state != nullptr && state->enabled) return state;
  }
  return nullptr;
}

float RunnerAnimation::PlaybackRate(float speed, float maxSpeed) const {
  if (!(maxSpeed > 0.0f) || !std::isfinite(speed) || !std::isfinite(maxSpeed)) return AnimationPlaybackRateMax;
  // With the default rates, speed 9 of 18 gives 0.875, halfway between 0.75 and 1. A negative
  // speed is held at the minimum rate.
  return engine::Lerp(AnimationPlaybackRateMin, AnimationPlaybackRateMax, std::clamp(speed / maxSpeed, 0.0f, 1.0f));
}

void RunnerAnimation::doAdjustAnimationSpeed(AnimType type, float rate) {
  for (const std::string& clip : ClipsOf(type)) {
    player_.SetSpeed(clip, rate);
    basket_.SetSpeed(clip, rate);
  }
}

void RunnerAnimation::doStopAllAnimation() {
  player_.Stop();
  basket_.Stop();
}

void RunnerAnimation::doSetAnimationTime(float seconds) {
  for (const engine::Animation::State& state : player_.states()) {
    // The list is walked as const, so the state is fetched again by name to get a writable one.
    // Clips that are not enabled keep their time.
    if (engine::Animation::State* s = player_.GetState(state.name); s != nullptr && s->enabled) s->time = seconds;
  }
}

void RunnerAnimation::Step(float dt, float speed, float maxSpeed) {
  // Frames 0, 60, 120 and so on retune the rate, so the first step already has it right and a
  // later speed change can take up to 60 frames to show. Frames are counted while paused too.
  if (frame_ % kRateFrames == 0) doAdjustAnimationSpeed(AnimType::kRun, PlaybackRate(speed, maxSpeed));
  ++frame_;
  if (paused_) return;
  player_.Advance(dt);
  basket_.Advance(dt);
}
