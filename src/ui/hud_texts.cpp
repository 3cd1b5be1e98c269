/*
 * Finds HUD texts by scanning a small fixed table from the top and returns a copy of the match.
 * The views in the table point at string literals, so they stay valid for the whole program.
 */
#include "ui/hud_texts.h"

namespace {

struct HudText {
  std::string_view key;
  std::string_view text;
};

// Texts with {0} are returned with the placeholder still in them, for the caller to fill:
// "Lbl_RunScore" gives "Score {0}". No key appears twice, so the order of the rows does not affect
// the result.
constexpr HudText kEnglish[] = {
    {"Btn_FastTravel", "Fast travel"},
    {"Btn_Home", "Home"},
    {"Btn_No", "No thanks"},
    {"Btn_Ok", "OK"},
    {"Btn_Play", "Run again"},
    {"Btn_Resume", "Resume"},
    {"Btn_WatchVideo", "Watch a video"},
    {"Msg_NotEnoughGems", "Not enough gems"},
    {"Ttl_Paused", "Paused"},
    {"Ttl_RunOver", "Run over"},
    {"Ttl_SaveMe", "Save me?"},
    {"Tut_Avoid", "Stay ahead of the pack"},
    {"Tut_AvoidCrystals", "Steer clear of the crystals"},
    {"Tut_Balloon", "Swipe left to ride the balloon"},
    {"Tut_CollectCoins", "Collect coins to fill the meter"},
    {"Tut_Companion", "Grab the boost"},
    {"Tut_Env", "A new land lies ahead"},
    {"Tut_Jump", "Swipe up to jump"},
    {"Tut_Meter", "A full meter gives you a power"},
    {"Tut_PowerMeter", "Tap to use your power"},
    {"Tut_Slide", "Swipe down to slide"},
    {"Tut_TiltToCollect", "Tilt to collect"},
    {"Tut_Turn", "Swipe left or right to turn"},
    {"Tut_Success", "Well done!"},
    {"Tut_Ready", "You're ready!"},
    {"Tut_SinkBalloon", "Careful, the balloon sinks when hit"},
    {"Tut_NewLocation", "New location ahead"},
    {"Pkp_DestinyCard", "Destiny card"},
    {"Pkp_Gem", "Gem"},
    {"Pkp_MegaCoin", "Mega coin"},
    {"Pkp_ScoreBonus", "Score bonus"},
    {"Upg_Powerup_2_Title", "Poof"},
    {"Upg_Powerup_3_Title", "Boost"},
    {"Upg_Powerup_4_Title", "Magnet"},
    {"Lbl_Distance", "{0} m"},
    {"Lbl_RunDistance", "Distance {0} m"},
    {"Lbl_RunScore", "Score {0}"},
    {"Lbl_RunCoins", "Coins {0}"},
};

}  // namespace

std::string HudTexts::Get(std::string_view key) {
  for (const HudText& entry : kEnglish) {
    // The match is exact and case-sensitive: "Btn_Ok" gives "OK", while "btn_ok" falls through and
    // comes back as it went in.
    if (entry.key == key) return std::string(entry.text);
  }
  return std::string(key);
}
