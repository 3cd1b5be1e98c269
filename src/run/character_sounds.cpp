/*
 * Fills a character's clips and footstep lists from the sound library by building resource names
 * out of a prefix. Two tables of member pointers drive loading, filling gaps and lookup, so these
 * agree on which names and sets exist. The clips are held as plain pointers and are not freed
 * here.
 */
#include "run/character_sounds.h"

#include <array>
#include <string>

#include "run/sound_library.h"

namespace {

// The name serves twice, as the ending of the resource name and as the word Clip looks up.
struct ClipField {
  std::string_view name;
  const AudioClip* CharacterSounds::*field;
};

// A new clip needs a row here and a larger array size; without the row it is neither loaded,
// filled nor found.
constexpr std::array<ClipField, 11> kClipFields = {{
    {"jump", &CharacterSounds::jump},
    {"land", &CharacterSounds::land},
    {"slide", &CharacterSounds::slide},
    {"turn_right", &CharacterSounds::turn_right},
    {"turn_left", &CharacterSounds::turn_left},
    {"fail_tree", &CharacterSounds::fail_tree},
    {"fail_rock", &CharacterSounds::fail_rock},
    {"fail_fall", &CharacterSounds::fail_fall},
    {"activate_kestor", &CharacterSounds::activate_kestor},
    {"enter_balloon", &CharacterSounds::enter_balloon},
    {"baboon_grab", &CharacterSounds::baboon_grab},
}};

struct FootstepField {
  int environmentSetId;
  std::string_view code;
  std::vector<const AudioClip*> CharacterSounds::*field;
};

constexpr std::array<FootstepField, 4> kFootstepFields = {{
    {1, "fh", &CharacterSounds::footsteps_fh},
    {2, "df", &CharacterSounds::footsteps_df},
    {3, "amb", &CharacterSounds::footsteps_amb},
    {4, "cv", &CharacterSounds::footsteps_cv},
}};

// Pads to match the numbering of the resources: 3 gives "03".
std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

CharacterSounds CharacterSounds::Load(SoundLibrary& library, std::string_view prefix) {
  CharacterSounds sounds;
  const std::string base = std::string(prefix) + "_";
  // With the prefix "hero" this asks for "hero_jump", and the footsteps below start at
  // "hero_footstep_fh_01". A clip that is not found stays null for FillFrom to supply.
  for (const ClipField& clip : kClipFields) sounds.*clip.field = library.Load(base + std::string(clip.name));
  for (const FootstepField& set : kFootstepFields) sounds.LoadFootsteps(library, prefix, set.environmentSetId);
  return sounds;
}

bool CharacterSounds::LoadFootsteps(SoundLibrary& library, std::string_view prefix, int environmentSetId) {
  for (const FootstepField& set : kFootstepFields) {
    if (set.environmentSetId != environmentSetId) continue;
    auto& list = this->*set.field;
    // A list with steps is left alone, so repeated calls neither load again nor append duplicates.
    if (!list.empty()) return true;
    const std::string base = std::string(prefix) + "_footstep_" + std::string(set.code) + "_";
    for (int step = 1; step <= kMaxFootsteps; ++step) {
      const AudioClip* clip = library.Load(base + TwoDigits(step));
      // The first gap ends the list: with 01, 02 and 04 present, only two steps are taken.
      if (clip == nullptr) break;
      list.push_back(clip);
    }
    return !list.empty();
  }
  return false;
}

// Footstep lists are taken whole, never merged. A borrowed list is no longer empty, so
// LoadFootsteps will not look for the character's own steps after this.
void CharacterSounds::FillFrom(const CharacterSounds& other) {
  for (const ClipField& clip : kClipFields) {
    if (this->*clip.field == nullptr) this->*clip.field = other.*clip.field;
  }
  for (const FootstepField& set : kFootstepFields) {
    if ((this->*set.field).empty()) this->*set.field = other.*set.field;
  }
}

// Points into this object, so it must not outlive it. A known set without sounds gives an empty
// list rather than null.
const std::vector<const AudioClip*>* CharacterSounds::FootstepsFor(int environmentSetId) const {
  for (const FootstepField& set : kFootstepFields) {
    if (set.environmentSetId == environmentSetId) return &(this->*set.field);
  }
  return nullptr;
}

const AudioClip* CharacterSounds::Clip(std::string_view name) const {
  for (const ClipField& clip : kClipFields) {
    if (clip.name == name) return this->*clip.field;
  }
  return nullptr;
}
