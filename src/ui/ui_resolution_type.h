#pragma once

// The interface art sets, by the screen height they were drawn for.
enum class UIResolutionType : int {
  kResolution480 = 0,
  kResolution960 = 1,
  kResolution1024 = 2,
  kResolution1136 = 3,
  kResolution2048 = 4,
  kResolutionCount = 5,
};
