#pragma once

#include <SDL.h>

#include <cstdint>

// A left-button mouse event of `type` at window pixel (x, y), as SDL would deliver it.
inline SDL_Event MouseEvent(std::uint32_t type, int x, int y, int clicks = 1) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
  } else {
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    e.button.clicks = static_cast<std::uint8_t>(clicks);
  }
  return e;
}
