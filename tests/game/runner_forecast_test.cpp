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

float PathLength(RunPiece& piece) {
  const auto& path = piece.GeneratedPath();
  float total = 0.0f;
  for (std::size_t i = 1; i < path.size(); ++i) total += glm::length(path[i] - path[i - 1]);
  return total;
}

bool SameOutcome(const game::ForecastOutcome& a, const game::ForecastOutcome& b) {
  return a.accepted == b.accepted && a.hitFrame == b.hitFrame && a.hazard == b.hazard && a.moveEnds == b.moveEnds;
}

// The quick forecast, which meets the stretches run on the ground in one go, foresees exactly
// what stepping every frame foresees: for the runner as the perfect pilot leaves it frame
// after frame (running, jumping, sliding, stumbling, boosting), with the pieces ahead, a
// speed that changes, and a contact already under way, for every move, start and second move.
TEST_F(ForecastFixture, QuickForecastMatchesSteppingEveryFrame) {
  game::GameOptions options;
  options.seed = 4;
  options.buySaveMes = 1000;
  driver = std::make_unique<game::HeadlessDriver>(options);
  driver->Start();
  p = driver->Player();
  game::Autopilot pilot(driver->PilotView(), 1.0f, 4);
  driver->beforeFrame = [&pilot](int frame) { pilot.Update(frame); };
  int compared = 0, hits = 0, movesEnded = 0, refused = 0;
  for (int frame = 0; frame < 60 * 90; ++frame) {
    driver->StepFrame();
    if (frame % 29 != 0 || p->OnTrackPiece == nullptr || p->IsDead) continue;
    const float accelerations[] = {0.0f, 0.8f, -0.6f};
    game::RunnerForecast forecast;
    forecast.Begin(*p, game::RunnerForecast::Trend{1.0f / 60.0f, accelerations[frame % 3], 0.0f});
    // Already touching at the start: the contact is no news until it starts again.
    PieceHazard underfoot;
    underfoot.kind = PieceHazard::Kind::Stumble;
    underfoot.from = -0.4f;
    underfoot.to = 0.3f;
    underfoot.top = 0.4f;
    underfoot.left = -2.0f;
    underfoot.right = 2.0f;
    forecast.Add(game::ForecastHazard{underfoot, 999, false});
    float start = MetresToPieceEnd(*p);
    int key = 0;
    for (RunPiece* next = p->OnTrackPiece->NextTrackPiece(); next != nullptr && start < 60.0f; next = next->NextTrackPiece()) {
      for (PieceHazard h : PlacedRunPiece::HazardsOf(*next)) {
        h.from += start;
        h.to += start;
        forecast.Add(game::ForecastHazard{h, key++, next->IsTurn()});
      }
      start += PathLength(*next);
    }
    for (const game::PilotMove move : {game::PilotMove::None, game::PilotMove::Jump, game::PilotMove::Slide}) {
      for (int at = move == game::PilotMove::None ? -1 : 0; at < 96; at += 5) {
        for (const game::PilotMove then : {game::PilotMove::None, game::PilotMove::Jump, game::PilotMove::Slide}) {
          for (int k = at + 1; k < at + 80; k += then == game::PilotMove::None ? 100 : 9) {
            const int frames = at + 1 + 64 + 24 + (k - at);
            const game::ForecastOutcome quick = forecast.Play(move, at, frames, then, k);
            const game::ForecastOutcome stepped = forecast.PlayStepByStep(move, at, frames, then, k);
            ASSERT_TRUE(SameOutcome(quick, stepped))
                << "frame " << frame << " move " << static_cast<int>(move) << " at " << at << " then "
                << static_cast<int>(then) << " at " << k << ": hit " << quick.hitFrame << "/" << stepped.hitFrame
                << " hazard " << quick.hazard << "/" << stepped.hazard << " ends " << quick.moveEnds << "/"
                << stepped.moveEnds << " accepted " << quick.accepted << "/" << stepped.accepted;
            ++compared;
            hits += quick.hitFrame >= 0;
            movesEnded += quick.moveEnds >= 0;
            refused += !quick.accepted;
            if (move == game::PilotMove::None) break;
          }
        }
        if (move == game::PilotMove::None) break;
      }
    }
  }
  // The comparison saw every kind of outcome.
  EXPECT_GT(compared, 4000);
  EXPECT_GT(hits, 50);
  EXPECT_GT(movesEnded, 50);
  EXPECT_GT(refused, 10);
}

}  // namespace
