#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "engine/json.h"
#include "engine/player_prefs.h"
#include "engine/ui/ui_test_driver.h"
#include "game/binding_fixture.h"
#include "game/window_session.h"
#include "postrun/post_run_steps.h"
#include "objectives/objectives_data_updater.h"
#include "pickups/bonus_buttons.h"
#include "pickups/pickup_inventory.h"
#include "run/death_types.h"
#include "run/game_controller.h"
#include "run/game_player.h"
#include "ui/ui_gatcha_view_controller_qix.h"
#include "ui/ui_in_game_view_controller_qix.h"
#include "ui/ui_manager_qix.h"

// The window's game without a window, straight in its first run, on a private data folder
// whose prize table the test writes; the run ends, the save-me is declined and the card-flip
// screen opens with the tokens the profile holds.
class CardsTest : public BindingTest {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  struct Visit {
    int tokens = 1;
    int bank = 0;
    int runCoins = 0;
    // The player opened a card before / has seen the no-more-free-cards notice.
    bool openedBefore = true;
    bool noticeSeen = true;
  };

  struct Game {
    std::unique_ptr<game::WindowSession> session;
    std::unique_ptr<engine::ui::UiTestDriver> ui;
    UIGatchaViewControllerQix* cards = nullptr;

    GamePlayer& Runner() { return *session->Driver().Player(); }
    void Frames(int count) {
      for (int i = 0; i < count; ++i) session->StepFrame(kDt);
    }
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    engine::ui::DriverResult Press(int card) { return ui->Click("gatcha/" + UIGatchaViewControllerQix::CardPath(card)); }
    // A press, the key's flight, the opening and the lock after it.
    engine::ui::DriverResult Open(int card) {
      engine::ui::DriverResult result = Press(card);
      Seconds(1.1f);
      return result;
    }
  };

  // Every card holds `type` × `amount`.
  void WritePrizes(const std::string& type, int amount) {
    WritePrizeTable("{\"gatchaList\": [{\"type\": \"" + type + "\", \"amount\": " + std::to_string(amount) +
                    ", \"randomWeight\": 1, \"active\": true}]}");
  }
  void WritePrizeTable(const std::string& text) {
    std::FILE* f = std::fopen((folder_ / "res" / "QIXGameData" / "GatchaPrizes.json").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }

  std::unique_ptr<Game> StartRun(std::uint32_t seed = 3) {
    auto g = std::make_unique<Game>();
    g->session = std::make_unique<game::WindowSession>(Options(seed), false);
    g->session->Start();
    g->ui = std::make_unique<engine::ui::UiTestDriver>(g->session->Ui());
    g->cards = g->session->Screens().gatchaVC.get();
    return g;
  }

  // The runner falls and the save-me is declined.
  static void EndRun(Game& g) {
    g.Runner().Kill(DeathTypes::Fall, 0.0f);
    for (int i = 0; i < 600 && !g.session->Hud().IsResurrectMenuShowing(); ++i) g.Frames(1);
    ASSERT_TRUE(g.session->Hud().IsResurrectMenuShowing());
    ASSERT_TRUE(g.ui->Click("hud/resurrect_menu/decline"));
  }

  // A run ended with the visit's tokens, bank and coins: the cards are dealt.
  std::unique_ptr<Game> OpenCards(const Visit& visit) {
    engine::PlayerPrefs::SetInt("gatchaCounter", visit.openedBefore ? 1 : 0);
    engine::PlayerPrefs::SetInt("noCardsDisplayed", visit.noticeSeen ? 1 : 0);
    auto g = StartRun();
    g->Frames(60);
    Player().numberChanceTokens = visit.tokens;
    // The decline banks the run's coins: the cards start from the bank the test asked for.
    Player().coinCount = visit.bank - visit.runCoins;
    g->Runner().CoinCountTotal = visit.runCoins;
    EndRun(*g);
    if (visit.openedBefore) g->Seconds(1.0f);
    return g;
  }

  static int Stat(ObjectiveType type) { return ObjectivesDataUpdater::GetGenericStat(type); }
  static int HeadStarts() { return PickupInventory::GetConsumableCount(Player(), BonusButtons().HeadStartID); }
};
