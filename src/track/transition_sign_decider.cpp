/*
 * Picks where a junction's tunnel leads and which branch leads there, then shows the result on the
 * sign. Spawning reads the preferred set from the settings and passes it to the decision along
 * with the shared manager and random source. The manager's last choice carries over from one sign
 * to the next, so consecutive signs avoid repeating a destination while another is available.
 */
#include "track/transition_sign_decider.h"

#include <algorithm>
#include <string>

#include "engine/game_object.h"
#include "engine/mesh_renderer.h"
#include "engine/random.h"
#include "engine/transform.h"
#include "track/environment_set_manager.h"
#include "track/track_settings.h"

std::int32_t TransitionSignDecider::ChooseDestination(const std::vector<int>& usable, int current, int lastChoice,
                                                      int preferred, engine::GameRandom& random) {
  // One usable set leaves nowhere else to go. With sets 0, 1 and 4, current 1 and last choice 4,
  // the only candidate is 0.
  if (usable.size() < 2) return kNoDestination;
  std::vector<int> candidates;
  candidates.reserve(usable.size());
  for (int id : usable)
    if (id != current && id != lastChoice) candidates.push_back(id);
  // With two usable sets the other one is also the last choice: offering it again beats an
  // empty list.
  if (candidates.empty())
    for (int id : usable)
      if (id != current) candidates.push_back(id);
  // Still empty when every entry is the current set.
  if (candidates.empty()) return kNoDestination;
  // The preference is tested against the filtered list, so it cannot bring back the current set,
  // and a match uses no random draw.
  if (std::find(candidates.begin(), candidates.end(), preferred) != candidates.end()) return preferred;
  return candidates[static_cast<std::size_t>(random.Range(0, static_cast<int>(candidates.size())))];
}

void TransitionSignDecider::Decide(EnvironmentSetManager& manager, int preferred, engine::GameRandom& random) {
  const int current = manager.CurrentEnvironmentSetId();
  DestinationId = ChooseDestination(manager.LocalIds(), current, manager.lastChoice, preferred, random);
  // A failed choice leaves the remembered one alone, so the next sign still avoids it.
  if (DestinationId != kNoDestination) manager.lastChoice = DestinationId;
  // Drawn after the destination and even when there is none; changing that order would alter the
  // results from a seeded source.
  MainLeftGoesToTransitionTunnel = random.Value() < 0.5f;
  const EnvironmentSetData* destination =
      DestinationId != kNoDestination ? &manager.ForId(DestinationId) : nullptr;
  ShowSign(manager.ForId(current).SetCode, destination != nullptr ? destination->SetCode : std::string_view());
}

void TransitionSignDecider::OnSpawned() {
  const int preferred = SettingsTrackSource::Shared().GetInt("transition-sign-preferred-choice", -1);
  Decide(EnvironmentSetManager::SharedInstance(), preferred, engine::GameRandom::Shared());
}

void TransitionSignDecider::ShowSign(std::string_view currentCode, std::string_view destinationCode) {
  if (engine::Transform* lettering = transform().Find("lettering")) {
    const std::string wanted = std::string(currentCode) + "_to_" + std::string(destinationCode);
    std::vector<engine::MeshRenderer*> renderers;
    lettering->gameObject().GetComponentsInChildren(renderers, true);
    // Exactly the child named like "a_to_b" for these two codes is enabled; an empty destination
    // code turns every lettering renderer off.
    for (engine::MeshRenderer* renderer : renderers)
      renderer->SetEnabled(!destinationCode.empty() && renderer->gameObject().name() == wanted);
  }
  if (engine::Transform* post = transform().Find("qix_tt_sign_a"))
    post->SetLocalEulerAngles(engine::Vector3(0.0f, MainLeftGoesToTransitionTunnel ? 0.0f : 180.0f, 0.0f));
}
