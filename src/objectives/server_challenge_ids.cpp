/*
 * Checks the challenge ids of one reply in a single pass, judging each against those kept before
 * it, so the first of a repeated id wins.
 */
#include "objectives/server_challenge_ids.h"

#include <algorithm>

#include "common/kx.h"

bool ServerChallengeIds::Accept(int id, const std::vector<int>& keptSoFar) {
  if (id < kFirstServerId) {
    KX::WARN("challenge id {0} lies in the catalogue's range (below {1}); skipped", id, kFirstServerId);
    return false;
  }
  if (std::find(keptSoFar.begin(), keptSoFar.end(), id) != keptSoFar.end()) {
    KX::WARN("challenge id {0} sent twice; the repeat is skipped", id);
    return false;
  }
  return true;
}

std::vector<int> ServerChallengeIds::Filter(const std::vector<int>& ids) {
  std::vector<int> kept;
  kept.reserve(ids.size());
  for (const int id : ids) {
    // For 12, 10001, 10001, 10002 the result is 10001, 10002.
    if (Accept(id, kept)) kept.push_back(id);
  }
  return kept;
}
