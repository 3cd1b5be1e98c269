#pragma once

#include "run/run_prefs.h"

namespace game {

// The run's stored integers are the platform's stored settings. An invocation may pin some of
// them for itself (the command line's "no tutorial"): pinned keys read from the pins, and a
// write to a pinned key updates the pin as well as the stored value.
class RunPrefsAdapter : public RunPrefs {
 public:
  int GetInt(std::string_view key, int fallback) const override;
  void SetInt(std::string_view key, int value) override;
  void Save() override;

  // The values this invocation pins; not owned, may be null.
  void Pin(RunPrefs* pins) { pins_ = pins; }

 private:
  bool IsPinned(std::string_view key) const;
  RunPrefs* pins_ = nullptr;
};

}  // namespace game
