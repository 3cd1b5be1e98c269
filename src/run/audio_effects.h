#pragma once

#include <array>
#include <string>
#include <string_view>

// The audio manager's sound effects. An effect's number is its place in this list; the
// clip of each is the sound resource of its name. The last value has no name and no clip.
enum class Effects : int {
  boostLoop = 0,
  coin = 1,
  monkeyDie = 2,
  monkeys = 3,
  qix_MagicMagnet_01 = 4,
  qix_Poof_activate = 5,
  qix_Poof_deactivate = 6,
  qix_Apprentice_01 = 7,
  qix_VelsasBubble_01 = 8,
  qix_VelsasBubble_off = 9,
  qix_MagicWand_01 = 10,
  qix_MegaCoin_01 = 11,
  qix_ScoreMultiplier_01 = 12,
  qix_TimeClock_01 = 13,
  qix_CountDown_01 = 14,
  qix_StumbleProof_01 = 15,
  qix_StumbleProof_deactivate = 16,
  qix_CrystalHit_01 = 17,
  qix_CrystalHit_02 = 18,
  qix_CrystalHit_03 = 19,
  qix_turnBasket_01 = 20,
  qix_turnBasket_02 = 21,
  qix_BalloonBasketImpact_01 = 22,
  qix_BalloonMotorLoop = 23,
  qix_UI_CoinMeterFull = 24,
  qix_UI_gemMeter = 25,
  qix_UI_levelMultiplier = 26,
  qix_UI_Menu = 27,
  qix_UI_Menu_back = 28,
  qix_UI_Menu_click = 29,
  qix_UI_Menu_dialogBox = 30,
  qix_UI_Menu_levelMax = 31,
  qix_UI_Menu_levelUp = 32,
  qix_UI_Menu_play = 33,
  qix_UI_Menu_purchase = 34,
  qix_UI_Menu_tab = 35,
  qix_UI_meterFull01 = 36,
  qix_UI_meterFull02 = 37,
  qix_UI_meterFull03 = 38,
  qix_UI_scoreTally_fireworks_01 = 39,
  qix_UI_scoreTally_fireworks_02 = 40,
  qix_UI_scoreTally_fireworks_03 = 41,
  qix_firework_big = 42,
  qix_firework1 = 43,
  qix_UI_scoreTallyBar = 44,
  qix_Gatcha_01 = 45,
  qix_Gatcha_Deal = 46,
  qix_Passfreind = 47,
  qix_KestorWings_01 = 48,
  qix_KestorWings_02 = 49,
  qix_KestorWings_03 = 50,
  qix_KestorWings_04 = 51,
  qix_WandImpact_01 = 52,
  BossBaboon = 53,
  qix_Poof_loop = 54,
  qix_UI_WeeklyChallenge_01 = 55,
  WhiteOut01 = 56,
  Lightning01 = 57,
  Gem = 58,
};

struct AudioEffects {
  static constexpr int kCount = 60;
  static constexpr int kNamed = 59;
  static const std::array<std::string_view, kNamed>& Names();
  // The effect's name, or its number for the unnamed value.
  static std::string Name(Effects effect);
  static bool IsEffect(int number) { return number >= 0 && number < kCount; }
};
