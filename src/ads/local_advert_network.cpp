/*
 * Plays the part of an advertising network against the game's clock. A placement's slot goes from
 * Empty to Loading on Request, to Loaded or back to Empty once Tick has run its delay down, and to
 * Empty again when Show takes the advert. The settings are asked at each of these steps, not kept
 * here. Show either reports the result before it returns or hands the callback to the overlay.
 */
#include "ads/local_advert_network.h"

#include <algorithm>
#include <utility>

#include "ads/advert_overlay.h"
#include "common/kx.h"
#include "profile/settings.h"

LocalAdvertNetwork::LocalAdvertNetwork(std::string name, AdvertOverlay& overlay)
    : name_(std::move(name)), overlay_(overlay) {}

std::string LocalAdvertNetwork::Key(std::string_view what) const { return "adverts-" + name_ + "-" + std::string(what); }

// Makes an Empty slot for a placement not met before. The reference holds until another new
// placement grows the vector.
LocalAdvertNetwork::Slot& LocalAdvertNetwork::SlotOf(std::string_view placement) {
  for (Slot& slot : slots_) {
    if (slot.placement == placement) return slot;
  }
  slots_.push_back({std::string(placement), State::Empty, 0.0f});
  return slots_.back();
}

const LocalAdvertNetwork::Slot* LocalAdvertNetwork::Find(std::string_view placement) const {
  for (const Slot& slot : slots_) {
    if (slot.placement == placement) return &slot;
  }
  return nullptr;
}

void LocalAdvertNetwork::Request(std::string_view placement) {
  Slot& slot = SlotOf(placement);
  if (slot.state != State::Empty) return;
  ++requests_;
  slot.state = State::Loading;
  // A negative setting counts as 0, and even then the advert is Loading until the next Tick.
  slot.secondsToLoad = std::max(0.0f, Settings::GetFloat(Key("load-seconds"), 3.0f));
}

bool LocalAdvertNetwork::IsLoaded(std::string_view placement) const {
  const Slot* slot = Find(placement);
  return slot != nullptr && slot->state == State::Loaded;
}

bool LocalAdvertNetwork::IsLoading(std::string_view placement) const {
  const Slot* slot = Find(placement);
  return slot != nullptr && slot->state == State::Loading;
}

void LocalAdvertNetwork::Tick(float seconds) {
  for (Slot& slot : slots_) {
    if (slot.state != State::Loading) continue;
    slot.secondsToLoad -= seconds;
    if (slot.secondsToLoad > 0.0f) continue;
    if (Settings::GetBool(Key("no-fill"), false)) {
      // Nothing to show: the placement waits for the next request.
      slot.state = State::Empty;
      KX::LOG("adverts: network {0} has no advert for {1}", name_, slot.placement);
      continue;
    }
    slot.state = State::Loaded;
    ++loads_;
  }
}

bool LocalAdvertNetwork::Show(std::string_view placement, AdvertFormat format, Done done) {
  Slot& slot = SlotOf(placement);
  if (slot.state != State::Loaded || overlay_.IsOpen()) return false;
  // An advert plays once: the placement is empty until the next request.
  slot.state = State::Empty;
  if (Settings::GetBool(Key("fails"), false)) {
    // The slot is Empty by now, so the callback may request the same placement again. `slot` must
    // not be used after the call: a request for a new placement can move the vector.
    done(AdvertResult::Failed);
    return true;
  }
  const bool rewarded = format == AdvertFormat::Rewarded;
  const float seconds = Settings::GetFloat(Key(rewarded ? "rewarded-seconds" : "interstitial-seconds"), rewarded ? 15.0f : 5.0f);
  if (seconds <= 0.0f) {
    done(AdvertResult::Finished);
    return true;
  }
  return overlay_.Open(name_, format, seconds, std::move(done));
}
