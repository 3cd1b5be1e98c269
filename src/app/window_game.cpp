#include "app/window_game.h"

#include "app/run_view.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iostream>
#include <iterator>
#include <optional>
#include <ostream>
#include <sstream>
#include <vector>

#include "engine/camera.h"
#include "engine/device_info.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/openal_audio_device.h"
#include "engine/render_state.h"
#include "engine/text_format.h"
#include "frontend/death_view.h"
#include "frontend/frontend_app.h"
#include "frontend/game_window.h"
#include "frontend/ground_view.h"
#include "frontend/icon_atlas.h"
#include "frontend/balloon_figure.h"
#include "frontend/runner_figure.h"
#include "frontend/scene_collector.h"
#include "frontend/widget_draw.h"
#include "game/autopilot.h"
#include "game/chase_camera_link.h"
#include "game/data_folder_check.h"
#include "game/headless_driver.h"
#include "game/headless_session.h"
#include "game/replay_library.h"
#include "game/replay_options.h"
#include "game/replay_player.h"
#include "game/replay_recorder.h"
#include "game/stop_signal.h"
#include "game/window_run_results.h"
#include "game/window_session.h"
#include "run/game_controller.h"
#include "run/death_types.h"
#include "run/game_player.h"
#include "run/pc_input.h"
#include "run/qix_game_camera.h"
#include "run/runner_look.h"
#include "run/run_input_host.h"
#include "run/touch_input.h"
#include "engine/player_prefs.h"
#include "profile/game_profile.h"
#include "profile/settings.h"
#include "profile/player_stats.h"
#include "localisation/localization.h"
#include "ui/debug_console.h"
#include "ui/frame_rate_display.h"
#include "ui/ui_gatcha_view_controller_qix.h"
#include "ui/ui_idol_menu_view_controller_qix.h"
#include "ui/ui_in_game_view_controller_qix.h"
#include "ui/ui_main_menu_view_controller_qix.h"
#include "ui/ui_manager_qix.h"
#include "ui/ui_objectives_view_controller_qix.h"
#include "ui/ui_paper_view_controller_qix.h"
#include "ui/ui_okay_dialog_qix.h"
#include "ui/ui_post_game_view_controller_qix.h"

namespace {

constexpr double kStep = 1.0 / 60.0;

constexpr int kMaxStepsPerFrame = 4;

// The window's fog, ambient light and brightness, set before the world is built.
void SetUpRunLook() {
  engine::RenderState& render = engine::Engine::Shared().render();
  engine::RenderSettings& s = render.settings();
  s.fog = true;
  s.fogMode = engine::FogMode::Linear;
  s.fogStartDistance = 35.0f;
  s.fogEndDistance = 160.0f;
  s.fogColor = {0.78f, 0.84f, 0.88f, 1.0f};
  s.ambientLight = {0.55f, 0.55f, 0.6f, 1.0f};
  render.SetGlobalFloat("_AMultiplier", 4.0f);
}

// A screen --screen opens: whether the hub's welcome gift was given already (a returning
// player's hub, without the gift's dialog), whether a run is played, and what is done at
// the frame the picture asks for (frames before the last).
struct NamedScreen {
  const char* name;
  bool returningPlayer;
  bool plays;
  int framesBeforeLast;
  void (*act)(UIManagerQix& screens);
};

void OpenMenuButton(UIManagerQix& screens, const char* button) {
  screens.ShowMainMenu();
  if (screens.mainVC) screens.mainVC->OnButtonClick(button);
}

// The card-flip screen after the picture's run: the scratch player holds two tokens and some
// coins and has opened cards before (no instructions, no notice in the way).
void HoldChanceTokens(UIManagerQix&) {
  PlayerStats& player = GameProfile::SharedInstance()->Player();
  player.numberChanceTokens = 2;
  player.coinCount = std::max(player.coinCount, 1000);
  engine::PlayerPrefs::SetInt("gatchaCounter", 1);
  engine::PlayerPrefs::SetInt("noCardsDisplayed", 1);
}

// The same, and once the cards are dealt the two free cards and one paid card are opened,
// one after another, as a finger would.
void OpenThreeCards(UIManagerQix& screens) {
  HoldChanceTokens(screens);
  UIGatchaViewControllerQix* cards = screens.gatchaVC.get();
  if (cards == nullptr || cards->Screen() == nullptr) return;
  screens.Root()
      .Tweens()
      .TweenValue(0.0f, 1.0f, 0.1f,
                  [cards](float) {
                    if (!cards->IsShowing() || cards->totalCardsFlipped >= 3) return;
                    for (const int card : {1, 4, 2}) {
                      if (!cards->cards[static_cast<std::size_t>(card)].isFlipped) {
                        cards->OnCardPressed(card);
                        return;
                      }
                    }
                  },
                  &screens.Root().Top())
      .SetLoops(-1)
      .SetIgnoreTimeScale();
}

// A page of the store or the characters as a player sees it once its one-time hint is read.
void OpenPastHint(UIManagerQix& screens, const char* button) {
  OpenMenuButton(screens, button);
  if (screens.okayDialog && screens.okayDialog->IsOpen()) screens.okayDialog->Close();
}

// The run ends where it is: the runner falls and the save-me offer comes up.
void EndTheRun(UIManagerQix&) {
  if (GameController* c = GameController::SharedInstance; c != nullptr && c->Player != nullptr) {
    c->Player->Kill(DeathTypes::Fall, 0.0f);
  }
}

// The console needs its setting; the picture turns it on for its own invocation only.
void OpenConsoleWithCommands(UIManagerQix&) {
  DebugConsole* console = DebugConsole::SharedInstance;
  if (console == nullptr) return;
  Settings::SetBool(DebugConsole::kSettingKey, true);
  Settings::SetString(DebugConsole::kSettingKey, "true");
  console->Open();
  for (const char* line : {"help", "coins 500", "get console-enabled", "distance 600"}) console->Execute(line);
  if (engine::ui::TextField* field = console->Input()) field->Insert("screens");
}

constexpr NamedScreen kScreens[] = {
    {"hub", true, false, 0, nullptr},
    {"gift", false, false, 0, nullptr},
    {"leave", true, false, 30, [](UIManagerQix& s) { s.Root().PressBack(); }},
    {"main_menu", true, false, 30, [](UIManagerQix& s) { s.ShowMainMenu(); }},
    {"store", true, false, 30, [](UIManagerQix& s) { OpenMenuButton(s, "UpgradesButton"); }},
    {"store_powers", true, false, 30, [](UIManagerQix& s) { OpenPastHint(s, "UpgradesButton"); }},
    {"store_artifacts", true, false, 30, [](UIManagerQix& s) { OpenPastHint(s, "AbilitiesButton"); }},
    {"store_consumables", true, false, 30, [](UIManagerQix& s) { OpenPastHint(s, "UtilitiesButton"); }},
    {"characters", true, false, 30, [](UIManagerQix& s) { OpenPastHint(s, "CharactersButton"); }},
    {"settings", true, false, 30, [](UIManagerQix& s) { OpenMenuButton(s, "SettingsButton"); }},
    {"stats", true, false, 30, [](UIManagerQix& s) { OpenMenuButton(s, "StatsButton"); }},
    {"world", true, false, 30, [](UIManagerQix& s) { OpenMenuButton(s, "WorldofQixButton"); }},
    // The worlds' cell asks for the worlds: without a content server the prompt says so.
    {"world_ask", true, false, 30, [](UIManagerQix& s) {
       OpenMenuButton(s, "WorldofQixButton");
       s.StartDownloadPrompts(true, false, true, {});
     }},
    {"objectives", true, false, 30, [](UIManagerQix& s) { OpenMenuButton(s, "ChallengesButton"); }},
    // With a game server configured: its standings, for a player whose places moved since the
    // last look (down the distance board, up the score board), so the score tab shows its badge.
    {"leaderboards", true, false, 60, [](UIManagerQix& s) {
       if (GameProfile* profile = GameProfile::SharedInstance()) {
         profile->Player().previousDistanceRank = 2;
         profile->Player().previousScoreRank = 9;
       }
       OpenMenuButton(s, "LeaderboardsButton");
     }},
    // With a game server configured: the challenges it sent.
    {"objectives_weekly", true, false, 30, [](UIManagerQix& s) {
       OpenMenuButton(s, "ChallengesButton");
       if (s.ObjectivesVC) s.ObjectivesVC->ShowPage(UIObjectivesViewControllerQix::kWeeklyPage);
     }},
    {"cards", true, true, 1200, HoldChanceTokens},
    {"cards_open", true, true, 1400, OpenThreeCards},
    {"pause", true, true, 30, [](UIManagerQix& s) { s.inGameVC->OnPause(); }},
    {"confirm", true, true, 30, [](UIManagerQix& s) {
       s.inGameVC->OnPause();
       s.OnHomeClicked();
     }},
    // A leap past the first milestone, so the picture shows its banner.
    {"milestone", true, true, 80, [](UIManagerQix&) {
       if (GameController::SharedInstance != nullptr) GameController::SharedInstance->ManipulateDistance(260);
     }},
    // The developer's console over a run, after a few commands.
    {"console", true, true, 20, OpenConsoleWithCommands},
    // The hub with the top banner in, an interstitial after a main-menu button, and the
    // free-coins video under way.
    {"advert_banner", true, false, 0, nullptr},
    {"advert", true, false, 90, [](UIManagerQix& s) { OpenMenuButton(s, "StatsButton"); }},
    {"advert_rewarded", true, false, 120, [](UIManagerQix& s) {
       s.ShowMainMenu();
       if (s.PaperVC) s.PaperVC->OnCoinsVideoClicked();
     }},
    // The runner trips mid-run, so the picture shows the chasers closing in.
    {"stumble", true, true, 80, [](UIManagerQix&) {
       if (GamePlayer::SharedInstance != nullptr) GamePlayer::SharedInstance->Stumble(0.0f, false);
     }},
    // The save-me offer stays up; the post-run pictures decline it a second after it opens.
    {"save_me", true, true, 120, EndTheRun},
    {"postrun_objectives", true, true, 200, EndTheRun},
    {"postrun_stats", true, true, 900, EndTheRun},
};

// Pictures show the adverts only where they are the picture, so the others come out the same.
bool PictureShowsAdverts(const std::string& screen) { return screen.rfind("advert", 0) == 0; }

const NamedScreen* FindScreen(const std::string& name) {
  for (const NamedScreen& screen : kScreens) {
    if (name == screen.name) return &screen;
  }
  return nullptr;
}

// The window's widgets as the front-end presses them, with every press kept in the
// recording on its way (a replay presses them again).
class RecordedPointer : public frontend::PointerSink {
 public:
  RecordedPointer(frontend::PointerSink& widgets, game::ReplayRecorder*& recorder) : widgets_(widgets), recorder_(recorder) {}
  bool PointerDown(glm::vec2 pixel) override {
    Keep(game::WindowEventKind::PointerDown, pixel);
    return widgets_.PointerDown(pixel);
  }
  void PointerMove(glm::vec2 pixel) override {
    Keep(game::WindowEventKind::PointerMove, pixel);
    widgets_.PointerMove(pixel);
  }
  void PointerUp(glm::vec2 pixel) override {
    Keep(game::WindowEventKind::PointerUp, pixel);
    widgets_.PointerUp(pixel);
  }

 private:
  void Keep(game::WindowEventKind kind, glm::vec2 pixel) {
    if (recorder_ != nullptr) recorder_->OnWindowEvent({kind, pixel, {}, false});
  }
  frontend::PointerSink& widgets_;
  game::ReplayRecorder*& recorder_;
};

class WindowGame : public frontend::FrameSource {
 public:
  // Unheard, the game plays on the null device (a replay played without a window).
  WindowGame(const game::GameOptions& options, const WindowPlayOptions& window, bool scratchProfile, bool heard = true)
      : audio_(heard ? engine::OpenAlAudioDevice::OpenOrNull() : nullptr), session_(options, scratchProfile), window_(window),
        seed_(options.seed.value_or(1)), envChange_(options.envChange) {}

  // Every frame from `Begin` on is kept by `recorder` (which outlives the game).
  void RecordInto(game::ReplayRecorder* recorder) { recorder_ = recorder; }

  void Begin() {
    // First: the recording keeps the data folder as the session is about to load it.
    if (recorder_ != nullptr) recorder_->Begin();
    engine::Engine::Shared().Reset();
    // Without the atlas the HUD still works, in flat colours.
    std::string iconProblem;
    if (!icons_.LoadFromResources(&iconProblem)) {
      engine::LogSink::Write(engine::LogLevel::Warning, "[Frontend] HUD icons not loaded: " + iconProblem);
    }
    SetUpRunLook();
    cameraObject_ = &engine::Engine::Shared().scene().CreateObject("Main Camera");
    cameraObject_->SetTag("MainCamera");
    engine::Camera& cam = cameraObject_->AddComponent<engine::Camera>();
    cam.fieldOfView = 60.0f;
    cam.farClipPlane = 400.0f;
    runView_.Load();

    session_.beforeFrame = [this](int frame) { BeforeFrame(frame); };
    named_ = FindScreen(window_.screen);
    // Only a scratch profile is made a returning player's: the player's own gift stays theirs.
    if (named_ != nullptr && named_->returningPlayer && session_.UsesScratchProfile()) {
      engine::PlayerPrefs::SetInt("FT", 1);
    }
    session_.Driver().UseAudioDevice(audio_.get());
    session_.StartOnHub(window_.height);
    screens_ = &session_.Screens();
    session_.Console().screenNames = [] {
      std::vector<std::string> names;
      for (const NamedScreen& screen : kScreens) names.emplace_back(screen.name);
      return names;
    };
    GameController& c = *session_.Driver().Controller();
    GamePlayer& p = *session_.Driver().Player();
    host_ = std::make_unique<RunInputHost>(&c, &p);
    host_->SetFrame(static_cast<float>(kStep), 1.0f, 96.0f);
    pcInput_.init(host_.get());
    hud_ = &session_.Hud();
    runView_.Start(session_.Driver());
    ShowFromChaseCamera();
    // A picture of a run presses play by itself; the autopilot plays it.
    const bool picture = !window_.screenshotPath.empty();
    if ((picture && named_ == nullptr) || (named_ != nullptr && named_->plays)) screens_->idolMenuVC->OnPlayClicked();
    if (picture && (named_ == nullptr || named_->plays)) StartPilot();
  }

  void Step(double dt) override {
    if (recorder_ != nullptr) recorder_->OnWindowFrame(dt);
    accumulator_ += dt;
    int steps = 0;
    while (accumulator_ >= kStep && steps < kMaxStepsPerFrame) {
      accumulator_ -= kStep;
      ++steps;
      StepGame();
    }
    if (steps == kMaxStepsPerFrame) accumulator_ = 0.0;  // a slow frame drops time instead of spiralling
    results_.AfterFrame(session_);
  }

  void Fill(frontend::DrawList& list, int width, int height) override {
    collector_.Collect(engine::Engine::Shared(), list);
    runView_.Append(session_.Driver(), list);
    mapping_ = frontend::ScreenMapping::For(width, height);
    // The next frame's presses are read in this size.
    if (recorder_ != nullptr && (width != filledWidth_ || height != filledHeight_)) {
      recorder_->OnWindowEvent({game::WindowEventKind::Size, {static_cast<float>(width), static_cast<float>(height)}, {}, false});
    }
    filledWidth_ = width;
    filledHeight_ = height;
    UseHiResIcons();
    const frontend::IconAtlas& icons = hiResIcons_.Empty() ? icons_ : hiResIcons_;
    list.icons = icons.Empty() ? nullptr : &icons;
    session_.Ui().CollectDrawList(widgetItems_);
    frontend::AppendWidgets(widgetItems_, mapping_, list);
  }

  // Once the art set in use is a high-resolution one and its download is here, its atlas
  // draws the icons; one that does not load leaves the built-in atlas, with a warning.
  void UseHiResIcons() {
    if (triedHiResIcons_) return;
    const game::WindowSession::IconAtlasFiles files = session_.HiResIconAtlas();
    if (files.picture.empty()) return;
    triedHiResIcons_ = true;
    std::string problem;
    if (!hiResIcons_.Load(files.index, files.picture, &problem)) {
      engine::LogSink::Write(engine::LogLevel::Warning, "[Frontend] high-resolution icons not loaded: " + problem);
    }
  }

  // The seed the game was seeded with at start-up.
  int Seed() { return session_.Driver().Controller()->Seed; }

  // Only a yes to leaving, a closed window or a signal ends the game; Esc is the back key.
  bool WantsQuit() const override { return session_.QuitRequested() || game::StopSignal::Requested(); }
  // Pictures come out the same whatever the display does with the window's focus.
  void OnApplicationPause(bool paused) override {
    if (!window_.screenshotPath.empty()) return;
    if (recorder_ != nullptr) recorder_->OnWindowEvent({game::WindowEventKind::Pause, {}, {}, paused});
    session_.OnApplicationPause(paused);
  }
  // The owed save is written and the profile's line printed.
  void End(std::ostream& out) {
    results_.AtEnd(session_);
    session_.Quit();
    const int runs = session_.RunsFinished();
    out << "ambertrail: " << runs << (runs == 1 ? " run" : " runs") << " finished"
        << (session_.UsesScratchProfile() ? " on a scratch profile" : "") << "\n";
    // The profile's line says whether the finished runs reached the save file.
    if (runs > 0 && !session_.UsesScratchProfile()) session_.Session().PrintSummary(out);
  }
  frontend::PointerSink* Pointer() override { return &recordedPointer_; }
  // A recorded window event, handed to the game as the window handed it.
  void Replay(const game::WindowEvent& event) {
    using Kind = game::WindowEventKind;
    if (event.kind == Kind::Size) recordedSize_ = event.pixel;
    // The presses are read in the window size they were made in.
    if (recordedSize_) mapping_ = frontend::ScreenMapping::For(static_cast<int>(recordedSize_->x), static_cast<int>(recordedSize_->y));
    switch (event.kind) {
      case Kind::PointerDown: pointer_.PointerDown(event.pixel); break;
      case Kind::PointerMove: pointer_.PointerMove(event.pixel); break;
      case Kind::PointerUp: pointer_.PointerUp(event.pixel); break;
      case Kind::Text: OnTextTyped(event.text.c_str()); break;
      case Kind::Pause: OnApplicationPause(event.paused); break;
      case Kind::Size: break;
    }
  }
  // The runs as a replay holds them.
  const std::vector<game::ReplayRunResult>& Results() const { return results_.Results(); }
  bool FinalSaveFailed() { return session_.Session().FinalSaveFailed(); }

 private:
  // Pictures are played by the same autopilot as headless runs, through the touch input.
  void StartPilot() {
    game::HeadlessDriver& driver = session_.Driver();
    game::AutopilotView view = driver.PilotView();
    pilot_ = std::make_unique<game::Autopilot>(view, 1.0f, seed_);
    // `--env-change always` takes the pictures through a set junction's tunnel branch.
    pilot_->SetEnvChange(envChange_);
    pilot_->SetTakeBalloons(driver.Options().balloonEarly);
  }

  void BeforeFrame(int frame) {
    engine::Input& input = engine::Input::Shared();
    GameController& c = *session_.Driver().Controller();
    ActOnNamedScreen();
    // Keys work the HUD as its buttons do: space pauses and resumes (through the countdown),
    // return answers the save-me offer with no and runs again; Esc and backspace are the
    // back key (a dialog closes, the run pauses, the menus step back, the hub asks to leave).
    // While the console is open it has the keyboard; the game's keys wait.
    if (ConsoleKeys(input)) {
      if (pilot_ && !window_.screenshotPath.empty()) pilot_->Update(frame);
      return;
    }
    const bool inRun = screens_->IsInGameShowing();
    if ((inRun && input.GetKeyDown(engine::KeyCode::Space)) || frame == window_.pauseAtFrame) {
      if (hud_->IsPauseMenuShowing()) {
        hud_->Unpause();
      } else {
        hud_->OnPause();
      }
    }
    if (input.GetKeyDown(engine::KeyCode::Return)) {
      if (hud_->IsResurrectMenuShowing()) {
        hud_->DeclineSaveMe();
      } else if (hud_->IsRunOverShowing()) {
        hud_->RunAgain();
      } else if (UIPostGameViewControllerQix* post = screens_->postGameVC.get();
                 post != nullptr && post->IsShowing() && post->IsBottomPanelShown()) {
        post->OnPlayClicked();
      }
    }
    if (input.GetKeyDown(engine::KeyCode::Backspace) || input.GetKeyDown(engine::KeyCode::Escape)) {
      session_.Ui().PressBack();
    }
    const bool autopilot = pilot_ && !window_.screenshotPath.empty() &&
                           (window_.autopilotFrames < 0 || frame < window_.autopilotFrames);
    if (autopilot && pilot_) pilot_->Update(frame);
    // A screenshot run says no to the save-me a second after it opens, to show the results.
    offerFrames_ = hud_->IsResurrectMenuShowing() ? offerFrames_ + 1 : 0;
    if (!window_.screenshotPath.empty() && offerFrames_ > 60 && window_.screen != "save_me") hud_->DeclineSaveMe();
    // Whichever the player used last drives the run: keys, or the mouse and fingers.
    if (input.touchCount() > 0) c.InputController = session_.Driver().Input();
    for (engine::KeyCode key : {engine::KeyCode::W, engine::KeyCode::A, engine::KeyCode::S, engine::KeyCode::D,
                                engine::KeyCode::UpArrow, engine::KeyCode::DownArrow, engine::KeyCode::LeftArrow,
                                engine::KeyCode::RightArrow, engine::KeyCode::Z, engine::KeyCode::X,
                                engine::KeyCode::P}) {
      if (input.GetKey(key)) c.InputController = &pcInput_;
    }
    if (autopilot) c.InputController = session_.Driver().Input();
  }

  // The console's and the frame rate's keys (see WindowSession::DeveloperKeys).
  bool ConsoleKeys(engine::Input& input) { return session_.DeveloperKeys(input); }

 public:
  void OnTextTyped(const char* text) override {
    if (recorder_ != nullptr) recorder_->OnWindowEvent({game::WindowEventKind::Text, {}, text, false});
    DebugConsole& console = session_.Console();
    if (!console.IsOpen() || console.Input() == nullptr) return;
    std::string typed(text);
    std::erase(typed, '`');  // the key that opens the console
    console.Input()->Insert(typed);
  }
  void OnFrameTimed(double logicSeconds, double drawSeconds) override {
    const auto now = std::chrono::steady_clock::now();
    const double frame = lastFrameEnd_ ? std::chrono::duration<double>(now - *lastFrameEnd_).count() : 0.0;
    lastFrameEnd_ = now;
    if (frame > 0.0) session_.FrameRate().AddFrame(frame, logicSeconds, drawSeconds);
  }

 private:
  // A named screen's step, at its frame (counted in window frames from the start).
  void ActOnNamedScreen() {
    ++windowFrame_;
    if (named_ == nullptr || named_->act == nullptr || acted_) return;
    const int at = window_.frames > 0 ? window_.frames - named_->framesBeforeLast : 1;
    if (windowFrame_ < std::max(1, at)) return;
    acted_ = true;
    named_->act(*screens_);
  }

  // One run frame (the engine's frame loop with the run in it, the chase camera included),
  // then the scene is shown from where the chase camera went.
  void StepGame() {
    GameController& c = *session_.Driver().Controller();
    host_->SetFrame(static_cast<float>(kStep) * c.TimeScale, c.TimeScale, 96.0f);
    session_.StepFrame(static_cast<float>(kStep));
    runView_.Follow(session_.Driver(), static_cast<float>(kStep));
    ShowFromChaseCamera();
  }

  // The scene is seen from the run's eye.
  void ShowFromChaseCamera() { cameraObject_->transform().SetPositionAndRotation(runView_.Eye(), runView_.EyeRotation()); }

  // The window is heard: OpenAL, or silence with one warning without a sound device. It
  // outlives the session, whose run plays on it.
  std::unique_ptr<engine::AudioDevice> audio_ = engine::OpenAlAudioDevice::OpenOrNull();
  game::WindowSession session_;
  UIManagerQix* screens_ = nullptr;
  const NamedScreen* named_ = nullptr;
  int windowFrame_ = 0;
  bool acted_ = false;
  WindowPlayOptions window_;
  std::uint32_t seed_;
  game::EnvChange envChange_;
  UIInGameViewControllerQix* hud_ = nullptr;
  frontend::ScreenMapping mapping_;
  frontend::WidgetPointer pointer_{session_.Ui(), mapping_};
  game::ReplayRecorder* recorder_ = nullptr;
  RecordedPointer recordedPointer_{pointer_, recorder_};
  int filledWidth_ = 0;
  int filledHeight_ = 0;
  std::optional<glm::vec2> recordedSize_;
  game::WindowRunResults results_;
  std::vector<engine::ui::DrawItem> widgetItems_;
  int offerFrames_ = 0;
  PCInput pcInput_;
  std::unique_ptr<RunInputHost> host_;
  std::unique_ptr<game::Autopilot> pilot_;
  frontend::SceneCollector collector_;
  engine::GameObject* cameraObject_ = nullptr;
  frontend::IconAtlas icons_;
  frontend::IconAtlas hiResIcons_;
  bool triedHiResIcons_ = false;
  RunView runView_;
  double accumulator_ = 0.0;
  std::optional<std::chrono::steady_clock::time_point> lastFrameEnd_;
};

}  // namespace

bool WindowAvailable() { return frontend::GameWindow::DisplayAvailable(); }

std::string ScreenNames() {
  std::string names;
  for (const NamedScreen& screen : kScreens) names += (names.empty() ? "" : ", ") + std::string(screen.name);
  return names;
}

bool IsScreenName(const std::string& name) { return FindScreen(name) != nullptr; }

int RunWindowGame(const game::GameOptions& options, const WindowPlayOptions& window, std::ostream& out) {
  // The screenshot autopilot plays on a scratch profile unless a data folder was named.
  const bool screenshot = !window.screenshotPath.empty();
  const bool scratchProfile = screenshot && !options.keepProgress;
  game::GameOptions played = options;
  // A player gets a new track each time, seeded from how the device is held; pictures keep
  // the seed so they come out the same.
  if (!played.seed && !screenshot) played.seedFromDevice = true;
  played.adverts = !screenshot || PictureShowsAdverts(window.screen);
  // A player's window speaks the desktop's language; pictures keep the default so they come
  // out the same on every machine.
  if (!screenshot) engine::DeviceInfo::SetSystemLanguage(engine::DeviceInfo::LanguageFromEnvironment());
  WindowGame game(played, window, scratchProfile);
  // A player's session is recorded; pictures are not.
  std::unique_ptr<game::ReplayRecorder> recorder;
  if (!screenshot) {
    game::ReplaySettings settings = game::SettingsOf(played);
    settings.deviceLanguage = engine::DeviceInfo::SystemLanguage();
    settings.screenHeight = window.height;
    settings.screen = window.screen;
    settings.windowFrames = window.frames;
    recorder = std::make_unique<game::ReplayRecorder>(game::ReplayKind::Window, std::move(settings));
    game.RecordInto(recorder.get());
  }
  game.Begin();
  if (played.seedFromDevice) {
    const int seed = game.Seed();
    out << "ambertrail: playing seed " << static_cast<std::uint32_t>(seed) << " (--seed "
        << static_cast<std::uint32_t>(seed) << " plays this track again)" << std::endl;
  }
  frontend::FrontendOptions fo;
  fo.width = window.width;
  fo.height = window.height;
  fo.screenshotPath = window.screenshotPath;
  fo.frames = window.frames;
  fo.vsync = window.vsync;
  fo.fontFile = AMBERTRAIL_FONT_FILE;
  const int code = frontend::RunWindow(game, nullptr, fo, out);
  game.End(out);
  if (recorder) KeepRecording(*recorder, game.Results(), out);
  return game::FinalSaveExitCode(game.FinalSaveFailed(), code != 0 ? code : game::StopSignal::ExitCode(), std::cerr);
}

namespace {

void ApplyFrame(WindowGame& game, const game::WindowFrame& frame) {
  for (const game::WindowEvent& event : frame.events) game.Replay(event);
  game.Step(frame.seconds);
}

// A replay window's own keys, which never reach the replayed game: space pauses and
// resumes; 1, 2 and 4 play at that speed.
class ReplayControls {
 public:
  // The last picture stays up a moment before the window closes.
  static constexpr double kHoldSeconds = 2.0;

  void Hear(const engine::FedInput& input) {
    if (input.kind != engine::FedKind::Key || input.state == 0) return;
    const auto key = static_cast<engine::KeyCode>(input.id);
    if (key == engine::KeyCode::Space) paused_ = !paused_;
    for (const SpeedKey& speed : kSpeedKeys) {
      if (key == speed.key) speed_ = speed.speed;
    }
  }
  // Real seconds as the replay plays them.
  double Played(double dt) const { return paused_ ? 0.0 : dt * speed_; }
  bool Paused() const { return paused_; }
  double Speed() const { return speed_; }

 private:
  struct SpeedKey {
    engine::KeyCode key;
    double speed;
  };
  static constexpr SpeedKey kSpeedKeys[] = {{engine::KeyCode::Alpha1, 1.0}, {engine::KeyCode::Alpha2, 2.0}, {engine::KeyCode::Alpha4, 4.0}};

  double speed_ = 1.0;
  bool paused_ = false;
};

// The replay in a window: the recorded frames are played as the real time (times the speed)
// reaches them. The player's own presses and keys never reach the replayed game.
class ReplayWindow : public frontend::FrameSource {
 public:
  ReplayWindow(WindowGame& game, const game::Replay& replay, game::ReplayPlayer& player) : game_(game), replay_(replay) {
    player.onLiveInput = [this](const engine::FedInput& input) { controls_.Hear(input); };
  }

  void Step(double dt) override {
    played_ += controls_.Played(dt);
    const auto& frames = replay_.windowFrames;
    while (next_ < frames.size() && recordedTime_ + frames[next_].seconds <= played_) {
      recordedTime_ += frames[next_].seconds;
      ApplyFrame(game_, frames[next_++]);
    }
    if (next_ >= frames.size()) heldSeconds_ += dt;
  }
  void Fill(frontend::DrawList& list, int width, int height) override { game_.Fill(list, width, height); }
  bool WantsQuit() const override { return heldSeconds_ > ReplayControls::kHoldSeconds || game_.WantsQuit(); }

 private:
  WindowGame& game_;
  const game::Replay& replay_;
  ReplayControls controls_;
  std::size_t next_ = 0;
  double played_ = 0.0;
  double recordedTime_ = 0.0;
  double heldSeconds_ = 0.0;
};

// An autopilot session's replay in a window: the headless session is stepped at its fixed
// time step as the real time (times the speed) reaches each step, and its world is drawn
// as a player's run is, with a line saying it is a replay.
class HeadlessReplayWindow : public frontend::FrameSource {
 public:
  HeadlessReplayWindow(game::HeadlessSession& session, double fixedStep, game::ReplayPlayer& player)
      : session_(session), step_(fixedStep > 0.0 ? fixedStep : kStep) {
    player.onLiveInput = [this](const engine::FedInput& input) { controls_.Hear(input); };
  }

  void Begin(std::vector<game::ReplayRunResult>& results) {
    SetUpRunLook();
    runView_.Load();
    session_.UseAudioDevice(audio_.get());
    session_.Begin([&results](const game::HeadlessRunResult& run) { results.push_back(game::ResultOf(run)); });
    runView_.Start(session_.Driver());
  }

  void Step(double dt) override {
    if (over_) {
      heldSeconds_ += dt;
      return;
    }
    accumulator_ += controls_.Played(dt);
    int steps = 0;
    while (!over_ && accumulator_ >= step_ && steps < kMaxReplaySteps) {
      accumulator_ -= step_;
      ++steps;
      if (!session_.StepFrame()) over_ = !session_.NextRun();
      runView_.Follow(session_.Driver(), static_cast<float>(step_));
    }
    if (steps == kMaxReplaySteps) accumulator_ = 0.0;  // a slow machine plays slower rather than spiralling
  }

  void Fill(frontend::DrawList& list, int width, int height) override {
    collector_.Collect(engine::Engine::Shared(), list);
    list.view.cameraPosition = runView_.Eye();
    list.view.cameraRotation = runView_.EyeRotation();
    list.view.fieldOfView = 60.0f;
    list.view.farClip = 400.0f;
    runView_.Append(session_.Driver(), list);
    AppendReplayLine(list, width, height);
  }

  bool WantsQuit() const override { return heldSeconds_ > ReplayControls::kHoldSeconds || game::StopSignal::Requested(); }

 private:
  // Enough for the fastest speed at a display's rate.
  static constexpr int kMaxReplaySteps = 8;

  // "Replay x2", and "paused" while it is, on a dark band in the top left corner.
  void AppendReplayLine(frontend::DrawList& list, int width, int height) const {
    Localization& words = Localization::SharedInstance();
    std::string line = engine::Format(words.Get("Replay_Speed"), static_cast<int>(controls_.Speed()));
    if (controls_.Paused()) line += "  " + words.Get("Replay_Paused");
    const float size = std::max(14.0f, static_cast<float>(height) / 30.0f);
    const glm::vec2 corner{size * 0.6f, static_cast<float>(height) - size * 1.8f};
    frontend::SpriteDraw band;
    band.position = corner - glm::vec2(size * 0.3f);
    band.size = {std::min(static_cast<float>(width) - corner.x, size * 0.6f * static_cast<float>(line.size()) + size * 0.6f), size * 1.4f};
    band.color = {0.0f, 0.0f, 0.0f, 0.45f};
    list.sprites.push_back(band);
    frontend::TextDraw text;
    text.text = std::move(line);
    text.position = corner;
    text.pixelHeight = size;
    list.texts.push_back(std::move(text));
  }

  // Heard as a player's window is; it outlives the session's world, which plays on it.
  std::unique_ptr<engine::AudioDevice> audio_ = engine::OpenAlAudioDevice::OpenOrNull();
  game::HeadlessSession& session_;
  double step_;
  ReplayControls controls_;
  RunView runView_;
  frontend::SceneCollector collector_;
  double accumulator_ = 0.0;
  double heldSeconds_ = 0.0;
  bool over_ = false;
};

}  // namespace

void KeepRecording(game::ReplayRecorder& recorder, const std::vector<game::ReplayRunResult>& results, std::ostream& out) {
  game::Replay replay = recorder.Finish();
  replay.results = results;
  if (replay.windowFrames.empty()) return;
  if (const auto path = game::ReplayLibrary::OfDataFolder().Add(replay)) {
    out << "ambertrail: replay kept as " << path->string() << "\n";
  } else {
    std::cerr << "ambertrail: this session's replay could not be kept in " << game::ReplayLibrary::OfDataFolder().Folder().string() << "\n";
  }
}

WindowReplayRun PlayWindowReplay(const game::Replay& replay, bool inWindow, std::ostream& out, const ReplayPicture& picture) {
  const game::ReplaySettings& settings = replay.settings;
  game::ReplayPlayer player(replay);
  player.Begin();
  game::GameOptions options = game::OptionsOf(settings);
  options.headless = false;
  options.json = false;
  options.recordedInput = false;
  options.dataDir = engine::DataFolder::Path();
  if (settings.seedFromDevice) options.seed.reset();
  if (!settings.deviceLanguage.empty()) engine::DeviceInfo::SetSystemLanguage(settings.deviceLanguage);
  WindowPlayOptions window;
  window.height = std::max(settings.screenHeight, 90);
  window.width = window.height * 16 / 9;
  window.screen = settings.screen;
  window.frames = settings.windowFrames;
  WindowReplayRun run;
  {
    WindowGame game(options, window, false, inWindow);
    game.Begin();
    if (inWindow) {
      ReplayWindow source(game, replay, player);
      frontend::FrontendOptions fo;
      fo.width = window.width;
      fo.height = window.height;
      fo.fontFile = AMBERTRAIL_FONT_FILE;
      fo.screenshotPath = picture.path;
      fo.frames = picture.frames;
      run.code = frontend::RunWindow(source, nullptr, fo, out);
    } else {
      for (const game::WindowFrame& frame : replay.windowFrames) {
        if (game.WantsQuit()) break;
        ApplyFrame(game, frame);
      }
    }
    std::ostringstream ended;  // the session's closing lines are the recording's, not the replay's
    game.End(ended);
    run.results = game.Results();
  }
  run.mismatch = player.Mismatch();
  player.End();
  return run;
}

WindowReplayRun WatchHeadlessReplay(const game::Replay& replay, std::ostream& out, const ReplayPicture& picture) {
  game::ReplayPlayer player(replay);
  player.Begin();
  WindowReplayRun run;
  {
    game::HeadlessSession session(game::OptionsOf(replay.settings));
    HeadlessReplayWindow source(session, replay.settings.fixedDt, player);
    source.Begin(run.results);
    frontend::FrontendOptions fo;
    fo.fontFile = AMBERTRAIL_FONT_FILE;
    fo.screenshotPath = picture.path;
    fo.frames = picture.frames;
    run.code = frontend::RunWindow(source, nullptr, fo, out);
    // A window closed early leaves the remaining runs unplayed: the mismatch says so.
    session.Finish();
  }
  run.mismatch = player.Mismatch();
  player.End();
  return run;
}
