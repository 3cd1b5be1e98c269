#pragma once

#include <vector>

// The rule for challenge ids a server sends: they live above the catalogue's range, so an id
// below kFirstServerId (it would collide with a catalogue objective and claim its rewards) or
// one already seen in the same reply is skipped with a warning.
class ServerChallengeIds {
 public:
  static constexpr int kFirstServerId = 10000;

  // Whether `id` is kept, given the ids already kept from the same reply; logs a skip.
  static bool Accept(int id, const std::vector<int>& keptSoFar);
  // The ids of a reply in their order, the skipped ones left out.
  static std::vector<int> Filter(const std::vector<int>& ids);
};
