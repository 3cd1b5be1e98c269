#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/component.h"

namespace engine {
class GameRandom;
}
class EnvironmentSetManager;

// On the model of an environment-set junction: chooses the set the tunnel branch leads to and
// which branch that is, and shows it on the sign. Decided when the model is spawned.
class TransitionSignDecider : public engine::Component {
 public:
  static constexpr std::int32_t kNoDestination = -1;
  static constexpr std::int32_t kFirstDestination = 4;

  bool MainLeftGoesToTransitionTunnel = true;
  // The destination, or kNoDestination when no other set can be offered: then neither branch
  // leads to a tunnel.
  std::int32_t DestinationId = kFirstDestination;

  // The destination among the usable sets (in dictionary order) other than the current one
  // and the last choice; the last choice is offered again rather than nothing. The preferred
  // set wins when it is a candidate, otherwise one is drawn uniformly.
  static std::int32_t ChooseDestination(const std::vector<int>& usable, int current, int lastChoice, int preferred,
                                        engine::GameRandom& random);
  // Chooses from the manager's usable sets and current set, remembers the choice as its last,
  // and draws the branch.
  void Decide(EnvironmentSetManager& manager, int preferred, engine::GameRandom& random);
  bool HasTunnelBranch() const { return DestinationId != kNoDestination; }

  void OnSpawned() override;

 private:
  void ShowSign(std::string_view currentCode, std::string_view destinationCode);
};
