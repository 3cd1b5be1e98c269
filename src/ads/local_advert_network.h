#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/advert_result.h"

class AdvertOverlay;

// One advertising network as the desktop has it: no traffic, an advert requested for a
// placement loads on the game's clock after a delay, or never when the network has no fill;
// a loaded advert plays once, full screen in the overlay, and is gone until requested again.
// Its behaviour is read from the settings "adverts-<name>-load-seconds" (3), "-no-fill"
// (false), "-fails" (false: a loaded advert that cannot play reports Failed at once),
// "-interstitial-seconds" (5) and "-rewarded-seconds" (15); an advert of 0 seconds finishes
// as soon as it is shown, as a network that reports at once would.
class LocalAdvertNetwork {
 public:
  using Done = std::function<void(AdvertResult)>;

  LocalAdvertNetwork(std::string name, AdvertOverlay& overlay);

  const std::string& Name() const { return name_; }
  // Creates and loads a new advert for the placement; one loading or loaded already stays.
  void Request(std::string_view placement);
  bool IsLoaded(std::string_view placement) const;
  bool IsLoading(std::string_view placement) const;
  // Plays the placement's loaded advert; false (and `done` unheard) when none is loaded.
  bool Show(std::string_view placement, AdvertFormat format, Done done);
  // The game's clock: loading adverts come in (or find no fill).
  void Tick(float seconds);
  // Adverts requested and loaded so far, for the log and the tests.
  int Requests() const { return requests_; }
  int Loads() const { return loads_; }

 private:
  enum class State { Empty, Loading, Loaded };
  struct Slot {
    std::string placement;
    State state = State::Empty;
    float secondsToLoad = 0.0f;
  };
  Slot& SlotOf(std::string_view placement);
  const Slot* Find(std::string_view placement) const;
  std::string Key(std::string_view what) const;

  std::string name_;
  AdvertOverlay& overlay_;
  std::vector<Slot> slots_;
  int requests_ = 0;
  int loads_ = 0;
};
