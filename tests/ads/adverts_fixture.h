/*
 * Runs a whole game session without a window for the advert tests, stepping it by hand in fixed
 * frames. SetUp writes short advert times to the settings before a test opens its session.
 * OpenOnHub and OpenInRun then build the session, start it and attach a widget driver, and the
 * Game they return advances time, kills the runner and reads the log. RecordingOpener stands apart
 * and keeps the addresses it is given in a list.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/ads_caller.h"
#include "engine/address_opener.h"
#include "engine/player_prefs.h"
#include "engine/ui/ui_test_driver.h"
#include "game/binding_fixture.h"
#include "game/window_session.h"
#include "localisation/localization.h"
#include "profile/settings.h"
#include "run/death_types.h"
#include "run/game_controller.h"
#include "run/game_player.h"
#include "ui/ui_in_game_view_controller_qix.h"
#include "ui/ui_manager_qix.h"

// The window's game without a window, with the stand-in advert networks on, driven by widget
// path. Adverts load in half a second and last two; each test says what else differs.
class AdvertsTest : public BindingTest {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  struct Game {
    std::unique_ptr<game::WindowSession> session;
    // Declared after the session so that it is destroyed first, since it is built on the session's
    // interface.
    std::unique_ptr<engine::ui::UiTestDriver> ui;
    // The result is dereferenced directly, so the session must have been made with adverts on, as
    // AdvertOptions does.
    AdsCaller& Ads() { return *session->Adverts(); }
    GameController& Controller() { return *session->Driver().Controller(); }
    GamePlayer& Runner() { return *session->Driver().Player(); }
    UIManagerQix& Screens() { return session->Screens(); }
    void Seconds(float seconds) {
      // Rounds to the nearest whole frame: 1.2 seconds are 72 steps.
      for (int i = 0, n = static_cast<int>(seconds * 60.0f + 0.5f); i < n; ++i) session->StepFrame(kDt);
    }
    template <typename Pred>
    bool FramesUntil(Pred done, int limit = 900) {
      // The condition is tested before each step, so one that already holds costs no frames. It is
      // tested once more at the end, so it should have no side effects. The default limit of 900
      // frames is 15 seconds of game time.
      for (int i = 0; i < limit && !done(); ++i) session->StepFrame(kDt);
      return done();
    }
    bool DieAndReachOffer() {
      Runner().Kill(DeathTypes::Fall, 0.0f);
      return FramesUntil([this] { return session->Hud().IsResurrectMenuShowing(); });
    }
    bool LogHas(const std::string& text) const {
      // Looks only at the lines that Recent(200) returns, so a text logged long before may no
      // longer be found.
      for (const std::string& line : session->RecentLog().Recent(200)) {
        if (line.find(text) != std::string::npos) return true;
      }
      return false;
    }
    std::string OverlayTitle() const { return ui->Text("advert_overlay/title").value_or(""); }
  };

  void SetUp() override {
    // Reset before and after each test, so values such as the no-fill switch do not carry over to
    // the next one.
    Settings::ResetForTests();
    for (const char* network : {"A", "B"}) {
      const std::string prefix = std::string("adverts-") + network + "-";
      Settings::SetFloat(prefix + "load-seconds", 0.5f);
      Settings::SetFloat(prefix + "interstitial-seconds", 2.0f);
      Settings::SetFloat(prefix + "rewarded-seconds", 2.0f);
    }
  }
  void TearDown() override { Settings::ResetForTests(); }

  game::GameOptions AdvertOptions() const {
    game::GameOptions options = Options(5, 0);
    options.adverts = true;
    return options;
  }
  // On the hub as a returning player, the store's hints seen.
  std::unique_ptr<Game> OpenOnHub(const std::function<void(game::WindowSession&)>& beforeStart = {}) {
    auto g = std::make_unique<Game>();
    g->session = std::make_unique<game::WindowSession>(AdvertOptions(), false);
    engine::PlayerPrefs::SetInt("FT", 1);
    engine::PlayerPrefs::SetString("menuTutorials", "0,1,2,3,4");
    // Runs after the preferences above are written and before the hub starts, so a test can still
    // replace them.
    if (beforeStart) beforeStart(*g->session);
    g->session->StartOnHub();
    g->ui = std::make_unique<engine::ui::UiTestDriver>(g->session->Ui());
    g->Seconds(1.2f);
    return g;
  }
  // Straight in a run.
  std::unique_ptr<Game> OpenInRun() {
    auto g = std::make_unique<Game>();
    g->session = std::make_unique<game::WindowSession>(AdvertOptions(), false);
    g->session->Start();
    g->ui = std::make_unique<engine::ui::UiTestDriver>(g->session->Ui());
    g->Seconds(1.0f);
    return g;
  }
  // Builds the same key prefix as SetUp, so the network is "A" or "B".
  static void NoFill(const char* network, bool on) { Settings::SetBool(std::string("adverts-") + network + "-no-fill", on); }
};

// Records the addresses handed on instead of opening them.
class RecordingOpener : public engine::AddressOpener {
 public:
  bool Open(std::string_view address) override {
    // Stored as a string of its own, because the view may not stay valid after the call.
    opened.emplace_back(address);
    // Reports success, so the caller carries on as if the address had been opened.
    return true;
  }
  std::vector<std::string> opened;
};
