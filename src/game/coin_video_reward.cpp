/*
 * Credits a coin reward to the shared profile and saves it before the dialog step, so the payout
 * stands even when no reward dialog exists.
 */
#include "game/coin_video_reward.h"

#include <algorithm>

#include "common/kx.h"
#include "common/safe_math.h"
#include "engine/text_format.h"
#include "game/game_session.h"
#include "localisation/localization.h"
#include "profile/game_profile.h"
#include "profile/settings.h"
#include "ui/ui_manager_qix.h"
#include "ui/ui_reward_dialog_qix.h"

namespace game {

void CoinVideoReward::ShowGetCoinsDialogue() {
  GameProfile* profile = GameProfile::SharedInstance();
  // Without a profile nothing is paid, saved or shown.
  if (profile == nullptr) return;
  // A negative setting is raised to 0, so a reward cannot take coins away: -20 pays 0.
  const int coins = std::max(0, Settings::GetInt("free-coins-video-coins", 150));
  PlayerStats& player = profile->Player();
  player.coinCount = SafeMath::SaturatingAdd(player.coinCount, coins);
  session_.Profile().Serialize();
  KX::LOG("adverts: a coin video paid {0} coins", coins);
  if (screens_.rewardDialog) {
    screens_.rewardDialog->ShowReward(engine::Format(Localization::SharedInstance().Get("Msg_FreeCoinsEarned"), coins),
                                      "currency_coin");
  }
}

}  // namespace game
