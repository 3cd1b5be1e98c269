#pragma once

#include <string_view>
#include <vector>

class SoundLibrary;
struct AudioClip;

// The clips of a character model: its footsteps in each environment set and the clips its
// actions play. A clip without its sound resource is none.
class CharacterSounds {
 public:
  // The largest footstep list a set may have.
  static constexpr int kMaxFootsteps = 8;

  // Sets 1 to 4: fernholt, dark forest, ambertrail, corvale.
  std::vector<const AudioClip*> footsteps_fh;
  std::vector<const AudioClip*> footsteps_df;
  std::vector<const AudioClip*> footsteps_amb;
  std::vector<const AudioClip*> footsteps_cv;
  const AudioClip* jump = nullptr;
  const AudioClip* land = nullptr;
  const AudioClip* slide = nullptr;
  const AudioClip* turn_right = nullptr;
  const AudioClip* turn_left = nullptr;
  const AudioClip* fail_tree = nullptr;
  const AudioClip* fail_rock = nullptr;
  const AudioClip* fail_fall = nullptr;
  const AudioClip* activate_kestor = nullptr;
  const AudioClip* enter_balloon = nullptr;
  const AudioClip* baboon_grab = nullptr;

  // The character's clips "<prefix>_<clip>" and footsteps "<prefix>_footstep_<set code>_01"
  // upwards, as far as they go.
  static CharacterSounds Load(SoundLibrary& library, std::string_view prefix);
  // Asks again for the footsteps of one set while its list is empty (a downloaded world
  // brings its own in its bundle); true when the list has steps afterwards.
  bool LoadFootsteps(SoundLibrary& library, std::string_view prefix, int environmentSetId);
  // The clips and footstep lists this character lacks, taken from `other` (the shared set).
  void FillFrom(const CharacterSounds& other);
  // The footstep list of an environment set; nothing for a set without one.
  const std::vector<const AudioClip*>* FootstepsFor(int environmentSetId) const;
  // An action's clip by its field name ("jump", "fail_tree"); nothing for another name.
  const AudioClip* Clip(std::string_view name) const;
};
