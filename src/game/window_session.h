#pragma once

#include <filesystem>

#include <functional>
#include <memory>

#include "engine/log_ring.h"
#include "engine/ui/ui_root.h"
#include "game/bonus_item_scene_view.h"
#include "game/desktop_rating_prompt.h"
#include "game/game_options.h"
#include "game/game_session.h"
#include "game/headless_driver.h"
#include "game/scratch_data_folder.h"
#include "ui/ui_art_level.h"

class AdsCaller;
class AdsController;
class ContentDeliveryStatus;
class DebugConsole;
class FrameRateDisplay;
class UIInGameViewControllerQix;
class UIManagerQix;

namespace engine {
class AddressOpener;
class Input;
}

namespace game {

class CoinVideoReward;
class ScreenAdverts;

// The game a window plays, without the window: the long-lived session (the profile loaded
// from the data folder, the objectives, the stored settings) with the world of the headless
// driver, the screen manager with every screen and the in-run HUD on an interface root, and
// the run's items shown in the scene. The game opens on the hub before its first run (or,
// for scripted pictures and older tests, straight in a run). Every finished run is folded into
// the profile and saved; a run left from the pause menu is folded in as a run ended there.
// The window feeds input, steps it and reads the scene and the widget tree.
class WindowSession {
 public:
  // With `scratchProfile` the session plays on a fresh profile in a scratch folder (the
  // screenshot autopilot), never on the player's save.
  WindowSession(GameOptions options, bool scratchProfile);
  ~WindowSession();
  WindowSession(const WindowSession&) = delete;
  WindowSession& operator=(const WindowSession&) = delete;

  // Loads the profile, builds the world, starts the first run at once and shows the HUD.
  void Start();
  // Loads the profile, builds the world before its first run and opens on the hub, once the
  // start-up prompts are through. `screenHeight` (pixels) picks the interface art.
  void StartOnHub(int screenHeight = 720);
  // One fixed step: the run, its items in the scene, then the interface with the run's
  // time scale (the interface's own tweens take the unscaled step).
  void StepFrame(float dt);
  // The application lost the player (focus lost, minimised: true) or got them back.
  void OnApplicationPause(bool paused);
  // End of play: an owed save is written. Also done by the destructor.
  void Quit();

  // Content delivery as the screens see it. Set before starting; by default the session's
  // own when an asset server is configured, else the built-in stand-in that has everything.
  void UseContentDelivery(ContentDeliveryStatus* content) { content_ = content; }

  // F1 or the backquote key opens and closes the console (only while "console-enabled" is
  // on); while it is open, return runs the line, backspace deletes and Esc closes it. F2
  // shows and hides the frame rate. True while the console has the keyboard (the game's
  // keys wait). The window calls it before its own keys, every frame.
  bool DeveloperKeys(const engine::Input& input);

  // Called before every run frame, before the input is read (keys, the autopilot).
  std::function<void(int frame)> beforeFrame;

  HeadlessDriver& Driver() { return driver_; }
  GameSession& Session() { return session_; }
  engine::ui::UiRoot& Ui() { return ui_; }
  UIManagerQix& Screens() { return *screens_; }
  UIInGameViewControllerQix& Hud() { return *hud_; }
  BonusItemSceneView& ItemView() { return items_; }
  DesktopRatingPrompt& Rating() { return rating_; }
  // The advertising component, with the options' adverts on; none otherwise.
  AdsCaller* Adverts() { return ads_.get(); }
  AdsController& CrossPromotion() { return *crossPromotion_; }
  // Where store pages and web addresses are handed on: the system's opener unless replaced
  // (before starting) by the tests' one.
  void UseAddressOpener(engine::AddressOpener& opener) { opener_ = &opener; }
  // The developer's console (it opens only with "console-enabled" on) and the frame rate.
  DebugConsole& Console() { return *console_; }
  FrameRateDisplay& FrameRate() { return *frameRate_; }
  const engine::LogRing& RecentLog() const { return log_; }
  // Runs that reached their end (declined save-me) since the start.
  int RunsFinished() const { return runsFinished_; }
  // The player said yes to leaving the game.
  bool QuitRequested() const { return quitRequested_; }
  bool UsesScratchProfile() const { return scratch_.InUse(); }
  // The icon atlas the window draws with, as index and picture files: the high-resolution one
  // when the chosen art set is one of its sets and it has been downloaded; empty for the
  // built-in atlas.
  struct IconAtlasFiles {
    std::filesystem::path index, picture;
  };
  IconAtlasFiles HiResIconAtlas();
  // The art facts of this machine for a screen `screenHeight` pixels high.
  UIArtLevel::Facts ArtFacts(int screenHeight);

 private:
  void StartUp();
  void BindHud();
  void CreateScreens();
  void BindContentDialogs();
  void BindNewsLine();
  void BindLeaderboards();
  void ShowStandings();
  // The badges and balances on show follow what the session's services change.
  void BindNotices();
  void UnbindNotices();
  void OnRunLeft();
  void CreateAdverts();

  // First, so the console's log holds the lines of the start-up too.
  engine::LogRing log_;
  ScratchDataFolder scratch_;
  GameSession session_;
  HeadlessDriver driver_;
  engine::ui::UiRoot ui_;
  std::unique_ptr<UIManagerQix> screens_;
  std::unique_ptr<UIInGameViewControllerQix> hud_;
  std::unique_ptr<DebugConsole> console_;
  std::unique_ptr<FrameRateDisplay> frameRate_;
  BonusItemSceneView items_;
  std::unique_ptr<engine::AddressOpener> systemOpener_;
  engine::AddressOpener* opener_ = nullptr;
  std::unique_ptr<CoinVideoReward> coinVideoReward_;
  std::unique_ptr<AdsCaller> ads_;
  std::unique_ptr<ScreenAdverts> screenAdverts_;
  std::unique_ptr<AdsController> crossPromotion_;
  DesktopRatingPrompt rating_;
  ContentDeliveryStatus* content_ = nullptr;
  int leaderboardToken_ = 0;
  int runsFinished_ = 0;
  bool quit_ = false;
  bool quitRequested_ = false;
  bool appPaused_ = false;
};

}  // namespace game
