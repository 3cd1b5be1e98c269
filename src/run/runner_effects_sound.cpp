/*
 * Turns cue names into audio manager calls through one constant table, searched from the top by
 * exact, case-sensitive match. A listed cue with a null function is recognised but silent, while
 * an unlisted one is not found. Show treats both alike and does nothing, and IsKnownCue tells them
 * apart.
 */
#include "run/runner_effects_sound.h"

#include <array>

#include "run/audio_manager.h"

namespace {

struct CueSound {
  std::string_view cue;
  // Nothing: the cue is only seen.
  void (*play)(AudioManager& audio);
};

// The size is written out, so a new cue must raise it too. A size larger than the list would
// compile and leave entries with an empty cue, which Find would then match. The lambdas capture
// nothing, which lets them convert to plain function pointers.
constexpr std::array<CueSound, 24> kCueSounds = {{
    {"BoostTexture", nullptr},
    {"NormalTexture", nullptr},
    {"Kestor:Grab", nullptr},
    {"Kestor:Release", nullptr},
    {"Runner:kPickedUp", nullptr},
    {"Runner:kPutDown", nullptr},
    {"Runner:kFloating", nullptr},
    {"BoostTrail:on", nullptr},
    {"BoostTrail:off", nullptr},
    {"activate_kestor", [](AudioManager& a) { a.PlayClip(a.Character().activate_kestor); }},
    // The stumble-proof loop gives way while a boost carries the runner or a poof holds the
    // loop source, and comes back after.
    {"StumbleProof:hide", [](AudioManager& a) { a.StopStumbleProof(); }},
    {"StumbleProof:pause", [](AudioManager& a) { a.StopStumbleProof(); }},
    {"StumbleProof:restart", [](AudioManager& a) { a.StartStumbleProof(); }},
    {"Magnet:on", [](AudioManager& a) { a.PlayMagnet(); }},
    {"Magnet:off", [](AudioManager& a) { a.StopMagnet(); }},
    {"Poof:on",
     [](AudioManager& a) {
       a.PlayFX(Effects::qix_Poof_activate);
       a.PlayPoof();
     }},
    {"Poof:break",
     [](AudioManager& a) {
       a.StopPoof();
       a.PlayFX(Effects::qix_Poof_deactivate);
     }},
    {"qix_Poof_deactivate", [](AudioManager& a) { a.PlayFX(Effects::qix_Poof_deactivate); }},
    {"Bubble:on", [](AudioManager& a) { a.PlayFX(Effects::qix_VelsasBubble_01); }},
    {"Bubble:pop", [](AudioManager& a) { a.PlayFX(Effects::qix_VelsasBubble_off); }},
    // The pickups' and powers' particles.
    {"grab", nullptr},
    {"coin", nullptr},
    {"scoreBonus", nullptr},
    {"wand", nullptr},
}};

// The result points into the static table, so it stays valid for the whole program.
const CueSound* Find(std::string_view cue) {
  for (const CueSound& sound : kCueSounds) {
    if (sound.cue == cue) return &sound;
  }
  return nullptr;
}

}  // namespace

void RunnerEffectsSound::Show(std::string_view cue) {
  const CueSound* sound = Find(cue);
  if (sound != nullptr && sound->play != nullptr) sound->play(audio_);
}

bool RunnerEffectsSound::IsKnownCue(std::string_view cue) { return Find(cue) != nullptr; }
