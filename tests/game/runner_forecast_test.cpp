#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/component.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/input/input.h"
#include "game/autopilot.h"
#include "game/headless_driver.h"
#include "game/placed_run_piece.h"
#include "game/runner_forecast.h"
#include "run/game_player.h"
#include "run/run_piece.h"
#include "run/touch_input.h"

namespace {

using Wanted = std::function<bool(const RunPiece&)>;

bool Plain(const RunPiece& piece) { return !piece.IsObstacle() && !piece.IsTurn(); }

// Metres from the runner to the end of the path it runs on.
float MetresToPieceEnd(GamePlayer& r) {
  RunPiece& piece = *r.OnTrackPiece;
  const auto& path = piece.UseAlternatePath() ? piece.Alternate_GeneratedPath() : piece.GeneratedPath();
  float left = 0.0f;
  for (std::size_t i = static_cast<std::size_t>(r.CurrentSegment) + 1; i < path.size(); ++i)
    left += glm::length(path[i] - path[i - 1]);
  const std::size_t s = static_cast<std::size_t>(r.CurrentSegment);
  if (s + 1 < path.size()) left -= glm::dot(r.currentPosition - path[s], glm::normalize(path[s + 1] - path[s]));
  return left;
}

// Hears the runner's colliders' contacts in the engine's fixed step, right after the runner's
// trigger handler (added before it) and before the runner's landing clears the layer it
// recorded: whether the contact was handled.
class ContactWatch : public engine::Component {
 public:
  GamePlayer* runner = nullptr;
  bool handled = false;
  void OnTriggerEnter(engine::Collider&) override {
    if (runner != nullptr && runner->lastCollidedLayer >= 0) handled = true;
  }
};

// A run on the real placed pieces, played by the perfect pilot until the runner stands on a
// plain piece with the wanted one next; then nobody plays, and the forecast is read from
// the runner as it stands, with the colliders of that piece.
class ForecastFixture : public ::testing::Test {
 protected:
  void SetUp() override { engine::Engine::Shared().Reset(); }
  void TearDown() override {
    driver.reset();
    engine::Engine::Shared().Reset();
  }

  // False when the wanted piece does not come up in a few minutes of running.
  bool ReachPieceBefore(std::uint32_t seed, const Wanted& wanted) {
    driver.reset();
    engine::Engine::Shared().Reset();
    game::GameOptions options;
    options.seed = seed;
    driver = std::make_unique<game::HeadlessDriver>(options);
    driver->Start();
    p = driver->Player();
    game::AutopilotView view = driver->PilotView();
    game::Autopilot pilot(view, 1.0f, seed);
    driver->beforeFrame = [&pilot](int frame) { pilot.Update(frame); };
    for (int i = 0; i < 60 * 240; ++i) {
      RunPiece* on = p->OnTrackPiece;
      RunPiece* next = on != nullptr ? on->NextTrackPiece() : nullptr;
      // The snap dragons' crystals only ring: a piece of theirs has nothing to clear.
      if (on != nullptr && next != nullptr && Plain(*on) && wanted(*next) &&
          !PlacedRunPiece::HazardsOf(*next).empty() && !p->IsJumping && !p->IsSliding &&
          !p->IsStumbling && !p->HasBoostEffect() && !p->HasInvincibility && MetresToPieceEnd(*p) > 1.0f) {
        driver->beforeFrame = nullptr;
        engine::Input::Shared().Reset();
        driver->Input()->ShouldJump = driver->Input()->ShouldSlide = false;
        target = next;
        return true;
      }
      if (p->IsDead) return false;
      driver->StepFrame();
    }
    return false;
  }

  game::RunnerForecast Forecast() {
    game::RunnerForecast forecast;
    forecast.Begin(*p, game::RunnerForecast::Trend{});
    const float start = MetresToPieceEnd(*p);
    int key = 0;
    for (PieceHazard h : PlacedRunPiece::HazardsOf(*target)) {
      h.from += start;
      h.to += start;
      forecast.Add(game::ForecastHazard{h, key++, false});
    }
    return forecast;
  }

  // The frame on which a fresh contact with an obstacle, roots or water was handled; -1 when
  // none came within `frames`. With `move` given, it is asked of the input on frame `at` + 1.
  int StepUntilContact(int frames, std::optional<game::PilotMove> move = std::nullopt, int at = -1) {
    p->lastCollidedLayer = -1;
    std::vector<ContactWatch*> watches;
    for (const char* name : {"RunnerBody", "RunnerFoot"}) {
      engine::GameObject* object = engine::Engine::Shared().scene().Find(name);
      if (object == nullptr) continue;
      ContactWatch* watch = object->GetComponent<ContactWatch>();
      if (watch == nullptr) watch = &object->AddComponent<ContactWatch>();
      watch->runner = p;
      watch->handled = false;
      watches.push_back(watch);
    }
    for (int frame = 0; frame < frames && !p->IsDead; ++frame) {
      if (move && frame == at + 1) {
        driver->Input()->ShouldJump = *move == game::PilotMove::Jump;
        driver->Input()->ShouldSlide = *move == game::PilotMove::Slide;
      }
      driver->StepFrame();
      for (const ContactWatch* watch : watches) {
        if (watch->handled) return frame;
      }
    }
    return -1;
  }

  std::unique_ptr<game::HeadlessDriver> driver;
  GamePlayer* p = nullptr;
  RunPiece* target = nullptr;
};

struct Approach {
  const char* piece;
  Wanted wanted;
  game::PilotMove move;
};

// The forecast foresees the frame the runner meets a piece's obstacle or gap when nobody
// plays, and a move it says clears it does, on the real pieces and the real runner.
TEST_F(ForecastFixture, ForeseesTheContactAndTheMoveThatClearsIt) {
  const Approach approaches[] = {
      {"a low wall", [](const RunPiece& n) { return n.IsJumpOver() && !n.IsSlideUnder() && !n.IsStumble() && !n.IsTurn(); },
       game::PilotMove::Jump},
      {"a high bar", [](const RunPiece& n) { return n.IsSlideUnder() && !n.IsJumpOver() && !n.IsTurn(); },
       game::PilotMove::Slide},
      {"a bar to jump or slide", [](const RunPiece& n) { return n.IsJumpOver() && n.IsSlideUnder() && !n.IsTurn(); },
       game::PilotMove::Slide},
      {"a bar to jump or slide", [](const RunPiece& n) { return n.IsJumpOver() && n.IsSlideUnder() && !n.IsTurn(); },
       game::PilotMove::Jump},
      {"a gap", [](const RunPiece& n) { return n.IsGap() && !n.IsJumpOver() && !n.IsSlideUnder(); },
       game::PilotMove::Jump},
  };
  constexpr int kFrames = 150;
  for (const Approach& a : approaches) {
    SCOPED_TRACE(std::string(a.piece) + (a.move == game::PilotMove::Jump ? ", jumped" : ", slid"));
    std::uint32_t seed = 1;
    while (seed < 12 && !ReachPieceBefore(seed, a.wanted)) ++seed;
    ASSERT_LT(seed, 12u) << "no such piece came up";

    const game::RunnerForecast forecast = Forecast();
    const game::ForecastOutcome none = forecast.Play(game::PilotMove::None, -1, kFrames);
    ASSERT_GE(none.hitFrame, 0);
    // The forecast names the frame the runner's colliders first overlap; the contact reaches
    // the runner in the next frame's fixed step.
    EXPECT_NEAR(StepUntilContact(kFrames), none.hitFrame + 1, 1);

    // The middle of the frames from which the move clears everything to its landing.
    int first = -1, last = -1;
    for (int at = 0; at < none.hitFrame; ++at) {
      const game::ForecastOutcome o = forecast.Play(a.move, at, kFrames);
      if (!o.accepted || o.hitFrame >= 0) continue;
      if (first < 0) first = at;
      last = at;
    }
    ASSERT_GE(first, 0) << "no frame clears it";
    ASSERT_TRUE(ReachPieceBefore(seed, a.wanted));
    EXPECT_EQ(StepUntilContact(kFrames, a.move, (first + last) / 2), -1);
    EXPECT_FALSE(p->IsDead);
    EXPECT_NE(p->OnTrackPiece, target);
  }
}

}  // namespace
