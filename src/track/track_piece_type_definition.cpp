/*
 * Maintains a definition's list of variation names and draws an index or a name from it with the
 * shared random generator.
 */
#include "track/track_piece_type_definition.h"

#include <limits>

#include "engine/random.h"

void TrackPieceTypeDefinition::AddVariation(const std::string& key, float frequency) {
  for (auto& [name, weight] : Variations) {
    if (name == key) {
      // A known name keeps its index, and returning here leaves the other weights alone even when
      // the new one is 0.
      weight = frequency;
      return;
    }
  }
  Variations.emplace_back(key, frequency);
  // An unweighted variation makes the whole list even.
  if (frequency < std::numeric_limits<float>::denorm_min()) {
    // Adding a third name with weight 0 sets all three to 1/3, overwriting weights given earlier.
    const float even = 1.0f / static_cast<float>(Variations.size());
    for (auto& entry : Variations) entry.second = even;
  }
}

int TrackPieceTypeDefinition::GetVariation(int /*prevChoice*/, std::string& choiceString) const {
  choiceString.clear();
  const int index = ChooseVariation();
  if (index >= 0) choiceString = Variations[static_cast<std::size_t>(index)].first;
  return index;
}

int TrackPieceTypeDefinition::ChooseVariation() const {
  if (Variations.empty()) return -1;
  const int count = static_cast<int>(Variations.size());
  // A single variation draws no random number, so it does not advance the seeded sequence.
  return count == 1 ? 0 : engine::GameRandom::Shared().Range(0, count);
}
