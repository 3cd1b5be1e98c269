#pragma once

#include <functional>
#include <memory>

#include "engine/ui/ui_root.h"
#include "game/bonus_item_scene_view.h"
#include "game/game_options.h"
#include "game/game_session.h"
#include "game/headless_driver.h"
#include "game/scratch_data_folder.h"

class UIInGameViewControllerQix;

namespace game {

// The game a window plays, without the window: the long-lived session (the profile loaded
// from the data folder, the objectives, the stored settings) with the run of the headless
// world, the in-run HUD bound to it on an interface root, and the run's items shown in the
// scene. Every finished run is folded into the profile and saved; the save-me offer is paid
// with the profile's and the run's gems; "run again" starts the next run in the same world.
// The window feeds input, steps it and reads the scene and the widget tree.
class WindowSession {
 public:
  // With `scratchProfile` the session plays on a fresh profile in a scratch folder (the
  // screenshot autopilot), never on the player's save.
  WindowSession(GameOptions options, bool scratchProfile);
  ~WindowSession();
  WindowSession(const WindowSession&) = delete;
  WindowSession& operator=(const WindowSession&) = delete;

  // Loads the profile, builds the world, starts the first run and binds the HUD.
  void Start();
  // One fixed step: the run, its items in the scene, then the interface with the run's
  // time scale (the interface's own tweens take the unscaled step).
  void StepFrame(float dt);
  // End of play: an owed save is written. Also done by the destructor.
  void Quit();

  // Called before every run frame, before the input is read (keys, the autopilot).
  std::function<void(int frame)> beforeFrame;

  HeadlessDriver& Driver() { return driver_; }
  GameSession& Session() { return session_; }
  engine::ui::UiRoot& Ui() { return ui_; }
  UIInGameViewControllerQix& Hud() { return *hud_; }
  BonusItemSceneView& ItemView() { return items_; }
  // Runs that reached their end (declined save-me) since the start.
  int RunsFinished() const { return runsFinished_; }
  bool UsesScratchProfile() const { return scratch_.InUse(); }

 private:
  void BindHud();

  ScratchDataFolder scratch_;
  GameSession session_;
  HeadlessDriver driver_;
  engine::ui::UiRoot ui_;
  std::unique_ptr<UIInGameViewControllerQix> hud_;
  BonusItemSceneView items_;
  int runsFinished_ = 0;
  bool quit_ = false;
};

}  // namespace game
