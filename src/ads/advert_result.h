#pragma once

#include <cstdint>

// How a shown advert ended, as the networks report it: watched to its end, closed before
// its end, or never played.
enum class AdvertResult : std::uint8_t { Finished, Skipped, Failed };

// What is shown full screen: an interstitial may be closed once its wait is over; a rewarded
// advert may be skipped at any time but pays only when watched to its end.
enum class AdvertFormat : std::uint8_t { Interstitial, Rewarded };

// What a rewarded video pays when it is watched to its end: the run continues, or coins.
enum class AdvertReward : std::uint8_t { Continue, Gold };
