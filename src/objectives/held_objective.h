#pragma once

#include <utility>

#include "engine/json.h"
#include "profile/profile_hooks.h"

// A saved slot whose objective the catalogue cannot supply because the catalogue did not
// load. The slot is not played (no record to track), but its saved text is written back
// exactly as it was read, so the player's progress returns once the catalogue does.
class HeldObjective : public ProfileObjective {
 public:
  HeldObjective(engine::Json saved, int id) : saved_(std::move(saved)), id_(id) {}
  int Id() const override { return id_; }
  engine::Json ToDict() const override { return saved_; }

 private:
  engine::Json saved_;
  int id_;
};
