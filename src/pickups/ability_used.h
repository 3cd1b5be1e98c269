#pragma once

// Abilities used, as bits: per run on the bonus bar and for the player's lifetime.
enum class AbilityUsed : int {
  None = 0,
  Mod1 = 1,
  Mod2 = 2,
  Mod3 = 4,
  Mod4 = 8,
  Mod5 = 16,
  Cons1 = 32,
  Cons2 = 64,
  Cons3 = 128,
  Cons4 = 256,
  Cons5 = 512,
  AllInGame = 1023,
  Pow1 = 1024,
  Pow2 = 2048,
  Pow3 = 4096,
  Pow4 = 8192,
  Pow5 = 16384,
  Pow6 = 32768,
  All = 65535,
};

constexpr int AbilityBits(AbilityUsed flag) { return static_cast<int>(flag); }
