#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace engine {

// Keys the game and its desktop front-end know about. Letters and digits map to their
// lowercase names ("w", "7"); the others to "up", "down", "left", "right", "escape",
// "space", "return", "tab", "backspace", "left shift", "right shift".
enum class KeyCode : int {
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  Escape, Space, Return, Tab, Backspace, LeftShift, RightShift,
  BackQuote, F1, F2,
  Count
};

inline constexpr std::size_t kKeyCodeCount = static_cast<std::size_t>(KeyCode::Count);

// Case-insensitive; nothing for an unknown name.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);
std::string_view KeyName(KeyCode key);

}  // namespace engine
