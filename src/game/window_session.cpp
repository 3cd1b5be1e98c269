#include "game/window_session.h"

#include "localisation/localization.h"
#include "pickups/bonus_item_pool.h"

#include "profile/game_profile.h"
#include "run/game_controller.h"
#include "run/game_player.h"
#include "run/run_pickups.h"
#include "ui/ui_in_game_view_controller_qix.h"

namespace game {

WindowSession::WindowSession(GameOptions options, bool scratchProfile)
    : scratch_(scratchProfile), driver_(std::move(options)) {}

WindowSession::~WindowSession() {
  Quit();
  // The HUD lets go of the run before the world goes.
  hud_.reset();
}

void WindowSession::Start() {
  session_.StartUp();
  // Chosen after the data folder is in use, so the choice is stored with the player's settings.
  if (const std::string& language = driver_.Options().language; !language.empty()) {
    Localization::SharedInstance().SetLanguage(language);
  }
  driver_.AttachSession(&session_);
  driver_.beforeFrame = [this](int frame) {
    if (beforeFrame) beforeFrame(frame);
  };
  driver_.Start();
  BindHud();
}

void WindowSession::BindHud() {
  GameController& controller = *driver_.Controller();
  hud_ = std::make_unique<UIInGameViewControllerQix>(ui_);
  // The offer shows the profile's price (the run's, less the bought discount) and takes it
  // from the banked gems first, then from the run's.
  hud_->SaveMePrice = [] {
    GameProfile* profile = GameProfile::SharedInstance();
    return profile != nullptr ? profile->GetResurrectionCost() : 1;
  };
  hud_->PayForSaveMe = [this](int) { return session_.PayForSaveMe(); };
  hud_->Bind(controller, *driver_.Player());
  if (RunPickups* pickups = driver_.Pickups()) pickups->ItemRunner.HudView = &hud_->ItemView();
  // The session's post-run pages ran before the HUD's panel opens (Bind keeps them first).
  auto shown = std::move(controller.onPostRunOpened);
  controller.onPostRunOpened = [this, shown = std::move(shown)] {
    ++runsFinished_;
    if (shown) shown();
  };
  // The controller's restart resets the chase camera with the run.
  hud_->onRunAgain.Connect([this] { session_.OnRunStarted(); });
}

void WindowSession::StepFrame(float dt) {
  if (!hud_ || quit_) return;  // not started, or already over
  GameController& controller = *driver_.Controller();
  const float scale = controller.TimeScale;
  driver_.StepFrame();  // the engine's frame, with the run and the chase camera in it
  if (const BonusItemPool* pool = driver_.Items()) {
    items_.Follow(*pool);
    hud_->ItemView().Follow(*pool);
  }
  ui_.Update(dt * scale, dt);
}

void WindowSession::Quit() {
  if (quit_) return;
  quit_ = true;
  if (RunPickups* pickups = driver_.Pickups()) pickups->ItemRunner.HudView = nullptr;
  if (hud_) hud_->Unbind();
  driver_.AttachSession(nullptr);
  session_.Quit();
}

}  // namespace game
