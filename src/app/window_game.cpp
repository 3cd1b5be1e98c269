#include "app/window_game.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <vector>

#include "engine/camera.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input/input.h"
#include "engine/render_state.h"
#include "frontend/frontend_app.h"
#include "frontend/game_window.h"
#include "frontend/runner_figure.h"
#include "frontend/scene_collector.h"
#include "game/headless_driver.h"
#include "run/game_controller.h"
#include "run/game_player.h"
#include "run/pc_input.h"
#include "run/qix_game_camera.h"
#include "run/run_piece.h"
#include "run/run_camera.h"
#include "run/run_hud.h"
#include "run/run_input_host.h"
#include "run/touch_input.h"

namespace {

constexpr double kStep = 1.0 / 60.0;
constexpr int kMaxStepsPerFrame = 4;

// The run's view of the chase camera.
class ChaseCameraLink : public RunCamera {
 public:
  explicit ChaseCameraLink(QixGameCamera& camera) : camera_(camera) {}
  bool IsHolding() const override { return camera_.Holding(); }
  bool InFlyMode() const override { return camera_.FlyMode(); }
  void SetEnabled(bool on) override { camera_.SetEnabled(on); }
  void Reset() override { camera_.reset(); }
  void Shake(float magnitude, float damperRate, float duration) override {
    camera_.StartShakeNow(magnitude, damperRate, duration);
  }
  void PlaceBehindRunner() override { camera_.PlaceBehindRunner(); }

 private:
  QixGameCamera& camera_;
};

// Plays for nobody: turns at corners, jumps gaps and obstacles, slides under bars, by key.
class KeyAutopilot {
 public:
  void Drive(GamePlayer& runner, GameController& controller) {
    engine::Input& input = engine::Input::Shared();
    if (held_) {
      input.FeedKey(*held_, false);
      held_.reset();
    }
    RunPiece* piece = runner.OnTrackPiece;
    if (!piece || runner.IsDead || controller.IsPaused) return;
    if (TryTurn(*piece, runner)) return;
    TryObstacle(*piece, runner);
    if (RunPiece* next = piece->NextTrackPiece()) TryObstacle(*next, runner);
  }

 private:
  void Press(engine::KeyCode key) {
    engine::Input::Shared().FeedKey(key, true);
    held_ = key;
  }
  bool TryTurn(RunPiece& piece, GamePlayer& runner) {
    if (!piece.CloseEnoughToTurn(runner.position, 6.0f)) return false;
    RunPiece* turn = piece.IsTurn() ? &piece : piece.NextTrackPiece();
    if (!turn || turn == lastTurn_) return false;
    lastTurn_ = turn;
    Press(turn->CanTurnLeft() ? engine::KeyCode::LeftArrow : engine::KeyCode::RightArrow);
    return true;
  }
  void TryObstacle(RunPiece& piece, GamePlayer& runner) {
    const float obstacle = game::HeadlessDriver::ObstacleAlong(piece);
    if (obstacle < 0.0f || &piece == lastObstacle_) return;
    if (!(piece.IsJumpOver() || piece.IsGap() || piece.IsSlideUnder())) return;
    glm::vec3 at = PointAlong(piece.GeneratedPath(), obstacle);
    float lead = std::max(2.5f, runner.getRunVelocity() * 0.3f);
    if (glm::distance(runner.position, at) > lead) return;
    lastObstacle_ = &piece;
    Press(piece.IsSlideUnder() ? engine::KeyCode::DownArrow : engine::KeyCode::UpArrow);
  }
  static glm::vec3 PointAlong(const std::vector<glm::vec3>& path, float distance) {
    for (std::size_t i = 1; i < path.size(); ++i) {
      float length = glm::distance(path[i - 1], path[i]);
      if (distance <= length && length > 0.0f) return glm::mix(path[i - 1], path[i], distance / length);
      distance -= length;
    }
    return path.empty() ? glm::vec3(0.0f) : path.back();
  }

  std::optional<engine::KeyCode> held_;
  const RunPiece* lastTurn_ = nullptr;
  const RunPiece* lastObstacle_ = nullptr;
};

// The run's HUD until the widget screens are wired in: it remembers what the run asks it to
// show, and the window draws it.
class WindowHud : public RunHud {
 public:
  struct Hint : TutorialPanel {
    std::string text;
  };
  void SetCountdown(int value) override { countdown = value; }
  void ShowPauseScreen() override { pauseShown = true; }
  void OpenResurrectMenu() override { runOver = true; }
  TutorialPanel* ShowJumpInstruction() override { return Panel("Swipe up to jump"); }
  TutorialPanel* ShowKestorInstruction() override { return Panel("Take the boost"); }
  TutorialPanel* ShowTurnInstruction() override { return Panel("Swipe left or right to turn"); }
  TutorialPanel* ShowSlideInstruction() override { return Panel("Swipe down to slide"); }
  TutorialPanel* ShowAvoidInstruction() override { return Panel("Stay ahead of the pack"); }
  TutorialPanel* ShowTiltInstruction(bool balloon) override { return Panel(balloon ? "Tilt to steer" : "Tilt to collect"); }
  TutorialPanel* ShowMeterInstruction() override { return Panel("Double tap for the power"); }
  TutorialPanel* ShowBalloonInstruction() override { return Panel("Swipe left for the balloon"); }

  int countdown = -1;
  bool pauseShown = false;
  bool runOver = false;
  Hint hint;

 private:
  TutorialPanel* Panel(const char* text) {
    hint.text = text;
    hint.alpha = 0.0f;
    hint.visible = false;
    return &hint;
  }
};

class WindowGame : public frontend::FrameSource {
 public:
  WindowGame(const game::GameOptions& options, const WindowPlayOptions& window)
      : driver_(options), window_(window), link_(camera_) {}

  void Begin() {
    engine::Engine::Shared().Reset();
    SetUpLook();
    cameraObject_ = &engine::Engine::Shared().scene().CreateObject("Main Camera");
    cameraObject_->SetTag("MainCamera");
    engine::Camera& cam = cameraObject_->AddComponent<engine::Camera>();
    cam.fieldOfView = 60.0f;
    cam.farClipPlane = 400.0f;

    driver_.beforeFrame = [this](int frame) { BeforeFrame(frame); };
    driver_.Start();
    GameController& c = *driver_.Controller();
    GamePlayer& p = *driver_.Player();
    host_ = std::make_unique<RunInputHost>(&c, &p);
    host_->SetFrame(static_cast<float>(kStep), 1.0f, 96.0f);
    pcInput_.init(host_.get());
    c.MainCamera = &link_;
    c.Hud = &hud_;
    p.Camera = &link_;
    camera_.PlayerTarget = &runnerView_;
    camera_.Start();
    camera_.StartMenuAniamtion(true);
    camera_.CacheTransform.rotation = glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0));
    camera_.cameraState = CameraState::gamplay;
    RefreshRunnerView();
    camera_.reset();
  }

  void Step(double dt) override {
    accumulator_ += dt;
    int steps = 0;
    while (accumulator_ >= kStep && steps < kMaxStepsPerFrame) {
      accumulator_ -= kStep;
      ++steps;
      StepGame();
    }
    if (steps == kMaxStepsPerFrame) accumulator_ = 0.0;  // a slow frame drops time instead of spiralling
  }

  void Fill(frontend::DrawList& list, int width, int height) override {
    collector_.Collect(engine::Engine::Shared(), list);
    DrawActors(list);
    DrawHud(list, width, height);
  }

  bool WantsQuit() const override { return engine::Input::Shared().GetKey(engine::KeyCode::Escape); }

 private:
  void SetUpLook() {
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

  void BeforeFrame(int frame) {
    engine::Input& input = engine::Input::Shared();
    GameController& c = *driver_.Controller();
    // Space pauses and un-pauses through the run controller, so un-pausing counts down.
    if (input.GetKeyDown(engine::KeyCode::Space) && !driver_.Player()->IsDead) {
      if (c.IsPaused) {
        hud_.pauseShown = false;
        c.OnUnPauseClickedUI();
      } else {
        c.OnPauseClickedUI();
      }
    }
    if (input.GetKeyDown(engine::KeyCode::Return) && driver_.Player()->IsDead) {
      hud_.runOver = false;
      c.OnRestartClickedUI();
      camera_.reset();
    }
    const bool autopilot = !window_.screenshotPath.empty() &&
                           (window_.autopilotFrames < 0 || frame < window_.autopilotFrames);
    if (autopilot) autopilot_.Drive(*driver_.Player(), c);
    // Whichever the player used last drives the run: keys, or the mouse and fingers.
    if (input.touchCount() > 0) c.InputController = driver_.Input();
    for (engine::KeyCode key : {engine::KeyCode::W, engine::KeyCode::A, engine::KeyCode::S, engine::KeyCode::D,
                                engine::KeyCode::UpArrow, engine::KeyCode::DownArrow, engine::KeyCode::LeftArrow,
                                engine::KeyCode::RightArrow, engine::KeyCode::Z, engine::KeyCode::X,
                                engine::KeyCode::P}) {
      if (input.GetKey(key)) c.InputController = &pcInput_;
    }
    if (autopilot) c.InputController = &pcInput_;
  }

  void StepGame() {
    GameController& c = *driver_.Controller();
    GamePlayer& p = *driver_.Player();
    host_->SetFrame(static_cast<float>(kStep) * c.TimeScale, c.TimeScale, 96.0f);
    driver_.StepFrame();
    if (p.OnTrackPiece) camera_.SmoothRotationSpeed = p.OnTrackPiece->IsTurn() ? 8.0f : 3.5f;
    RefreshRunnerView();
    camera_.LateUpdate({static_cast<float>(kStep) * c.TimeScale, static_cast<float>(kStep), c.TimeSinceGameStart});
    cameraObject_->transform().SetPositionAndRotation(camera_.CacheTransform.position, camera_.CacheTransform.rotation);
    runPhase_ += static_cast<float>(kStep) * p.getRunVelocity() * 0.9f;
    engine::Engine::Shared().Step(kStep);
  }

  void RefreshRunnerView() {
    GamePlayer& p = *driver_.Player();
    runnerView_.position = p.position;
    glm::vec3 facing = p.facing;
    facing.y = 0.0f;
    float yaw = glm::length(facing) > 0.0f ? glm::degrees(std::atan2(facing.x, facing.z)) : 0.0f;
    runnerView_.rotation = glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0));
    runnerView_.pathPoint = p.currentPosition;
    runnerView_.onPiece = p.OnTrackPiece != nullptr;
    runnerView_.IsDead = p.IsDead;
    runnerView_.IsOnBalloon = p.IsOnBalloon;
    runnerView_.IsHangingFromWire = p.IsHangingFromWire;
    runnerView_.Hold = p.Hold;
    runnerView_.boosting = p.HasBoostEffect();
    runnerView_.speed = p.getRunVelocity();
    runnerYaw_ = yaw;
  }

  void DrawActors(frontend::DrawList& list) {
    GamePlayer& p = *driver_.Player();
    GameController& c = *driver_.Controller();
    frontend::RunnerPose pose;
    pose.position = p.position;
    pose.yawDegrees = runnerYaw_;
    pose.runPhase = runPhase_;
    pose.jumping = p.IsJumping;
    pose.sliding = p.IsSliding;
    pose.dead = p.IsDead;
    pose.lean = std::clamp(p.PlayerXOffset - p.PreviousPlayerXOffset, -0.05f, 0.05f) * 20.0f;
    frontend::RunnerFigure::Append(pose, {}, list.meshes);
    // The pack follows on the runner's trail, closer after a stumble.
    glm::vec3 back = -(runnerView_.rotation * glm::vec3(0, 0, 1));
    glm::vec3 side = runnerView_.rotation * glm::vec3(1, 0, 0);
    float gap = std::max(2.5f, c.EnemyFollowDistance);
    for (int i = 0; i < 3; ++i) {
      frontend::RunnerPose chaser = pose;
      chaser.dead = false;
      chaser.sliding = false;
      chaser.jumping = false;
      chaser.lean = 0.0f;
      chaser.scale = 1.15f;
      chaser.runPhase = runPhase_ + 1.7f * i;
      chaser.position = p.currentPosition + back * (gap + 1.4f * i) + side * (i == 1 ? -0.9f : (i == 2 ? 0.9f : 0.0f));
      chaser.position.y = p.currentPosition.y;
      frontend::RunnerFigure::Append(chaser, frontend::RunnerFigure::ChaserPalette(), list.meshes);
    }
  }

  void DrawHud(frontend::DrawList& list, int width, int height) {
    GamePlayer& p = *driver_.Player();
    GameController& c = *driver_.Controller();
    const float h = static_cast<float>(height);
    const float w = static_cast<float>(width);
    list.sprites.push_back({{0.0f, h - 56.0f}, {w, 56.0f}, {0.05f, 0.07f, 0.1f, 0.45f}});
    list.texts.push_back({"Score " + std::to_string(p.Score), {20.0f, h - 42.0f}, 28.0f, {1, 1, 1, 1}, frontend::TextAlign::Left});
    list.texts.push_back({"Coins " + std::to_string(p.CoinCountTotal), {w * 0.5f, h - 42.0f}, 28.0f, {1.0f, 0.85f, 0.3f, 1.0f},
                          frontend::TextAlign::Centre});
    list.texts.push_back({std::to_string(static_cast<int>(c.DistanceTraveled)) + " m", {w - 20.0f, h - 42.0f}, 28.0f,
                          {1, 1, 1, 1}, frontend::TextAlign::Right});
    if (hud_.countdown >= 0 && hud_.countdown <= 3) {
      list.texts.push_back({std::to_string(hud_.countdown), {w * 0.5f, h * 0.5f}, 96.0f, {1, 1, 1, 1}, frontend::TextAlign::Centre});
    }
    if (c.IsPaused && hud_.pauseShown) {
      list.sprites.push_back({{0.0f, 0.0f}, {w, h}, {0.0f, 0.0f, 0.0f, 0.45f}});
      list.texts.push_back({"Paused - space to go on", {w * 0.5f, h * 0.5f}, 40.0f, {1, 1, 1, 1}, frontend::TextAlign::Centre});
    }
    if (hud_.hint.visible && hud_.hint.alpha > 0.0f) {
      float a = hud_.hint.alpha;
      list.sprites.push_back({{w * 0.5f - 260.0f, h * 0.62f}, {520.0f, 64.0f}, {0.1f, 0.2f, 0.35f, 0.75f * a}});
      list.texts.push_back({hud_.hint.text, {w * 0.5f, h * 0.62f + 16.0f}, 30.0f, {1, 1, 1, a}, frontend::TextAlign::Centre});
    }
    if (p.IsDead) {
      list.sprites.push_back({{w * 0.5f - 240.0f, h * 0.5f - 120.0f}, {480.0f, 240.0f}, {0.05f, 0.05f, 0.08f, 0.75f}});
      list.texts.push_back({"Run over", {w * 0.5f, h * 0.5f + 60.0f}, 44.0f, {1, 1, 1, 1}, frontend::TextAlign::Centre});
      list.texts.push_back({std::to_string(static_cast<int>(c.DistanceTraveled)) + " m   score " + std::to_string(p.Score) +
                                "   coins " + std::to_string(p.CoinCountTotal),
                            {w * 0.5f, h * 0.5f}, 26.0f, {1, 1, 1, 1}, frontend::TextAlign::Centre});
      list.texts.push_back({"Return: run again", {w * 0.5f, h * 0.5f - 70.0f}, 26.0f, {1.0f, 0.85f, 0.3f, 1.0f},
                            frontend::TextAlign::Centre});
    }
  }

  game::HeadlessDriver driver_;
  WindowPlayOptions window_;
  QixGameCamera camera_;
  WindowHud hud_;
  ChaseCameraLink link_;
  CameraRunner runnerView_;
  PCInput pcInput_;
  std::unique_ptr<RunInputHost> host_;
  KeyAutopilot autopilot_;
  frontend::SceneCollector collector_;
  engine::GameObject* cameraObject_ = nullptr;
  double accumulator_ = 0.0;
  float runPhase_ = 0.0f;
  float runnerYaw_ = 0.0f;
};

}  // namespace

bool WindowAvailable() { return frontend::GameWindow::DisplayAvailable(); }

int RunWindowGame(const game::GameOptions& options, const WindowPlayOptions& window, std::ostream& out) {
  WindowGame game(options, window);
  game.Begin();
  frontend::FrontendOptions fo;
  fo.width = window.width;
  fo.height = window.height;
  fo.screenshotPath = window.screenshotPath;
  fo.frames = window.frames;
  fo.vsync = window.vsync;
  fo.fontFile = AMBERTRAIL_FONT_FILE;
  return frontend::RunWindow(game, nullptr, fo, out);
}
