/*
 * Gives prop tests a small run to work in: a registered host that answers what props ask about the
 * runner, six linked pieces, and a tagged runner in an empty scene. A test creates a model, steps
 * the engine by frames or seconds and raises piece changes, then reads the props or the host's
 * counters. The engine, the random generator and the track world are shared between tests, so each
 * is put back to a known state before a test begins.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/downloaded_worlds.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/random.h"
#include "track/piece_model_paths.h"
#include "track/runner_routines.h"
#include "track/track_enemy.h"
#include "track/track_piece_attatchment.h"
#include "track/track_piece_data.h"
#include "track/track_piece_world.h"

namespace props_test {

// The run as the props see it: a runner at a set speed, and the rewards they drop, counted.
struct Host : TrackEnemyHost {
  // As a member of the fixture the host is registered before SetUp runs and stays so until the
  // fixture is destroyed, when null is put back.
  Host() { Register(this); }
  ~Host() override { Register(nullptr); }
  float speed = 20.0f;
  float maxSpeed = 20.0f;
  bool boost = false;
  int gems = 0;
  int megaCoins = 0;
  RunnerRoutines routines;
  AttachmentPiece* runnerPiece = nullptr;
  AttachmentPiece* RunnerPiece() const override { return runnerPiece; }
  glm::vec3 RunnerPosition() const override { return glm::vec3(0.0f); }
  float RunSpeed() const override { return speed; }
  float ModifiedMaxRunVelocity() const override { return maxSpeed; }
  bool IsInvicible() const override { return false; }
  bool HasBoost() const override { return boost; }
  bool HasVelsasBubble() const override { return false; }
  bool HasPoof() const override { return false; }
  void EndPoof() override {}
  bool IsTutorialMode() const override { return false; }
  RunnerRoutines& Routines() override { return routines; }
  int MaxTrackPieceDifficulty() const override { return 0; }
  int BalloonDifficulty() const override { return 0; }
  bool HasSpawnedGemInBalloon() const override { return true; }
  void SetHasSpawnedGemInBalloon(bool) override {}
  float DistanceTraveled() const override { return 0.0f; }
  float MinDistanceBetweenBalloons() const override { return 0.0f; }
  std::unique_ptr<TrackItem> CreateItem(TrackDropKind kind, AttachmentPiece*, const glm::vec3&, float) override {
    // Whatever is not a gem counts as a mega coin. No item is made, so props get null back and
    // only the counters show that a drop took place.
    ++(kind == TrackDropKind::Gem ? gems : megaCoins);
    return nullptr;
  }
  void AttachRunnerToMonkey(const glm::vec3&) override {}
  void ReleaseRunner() override {}
  void KillRunnerByChasers() override {}
};

// Three pieces and more in a row, as the hooks walk them.
struct Piece : AttachmentPiece {
  // Neither link is owned; null marks an end of the row.
  Piece* next = nullptr;
  Piece* previous = nullptr;
  AttachmentPiece* NextTrackPiece() const override { return next; }
  AttachmentPiece* PreviousTrackPiece() const override { return previous; }
};

class PropsTest : public ::testing::Test {
 protected:
  static constexpr double kFrame = 1.0 / 60.0;

  // The reset comes before anything is put in the scene, and the bundles are mounted and the
  // components registered before any test asks for a model.
  void SetUp() override {
    engine::Engine::Shared().Reset();
    // The downloadable worlds' models (set 3 and 4) come from the build's bundles.
    downloaded_worlds::Mount();
    engine::GameRandom::Shared().Seed(5);
    TrackPieceWorld::Shared() = TrackPieceWorld{};
    RegisterTrackComponents();
    for (int i = 0; i < kPieces; ++i) {
      // For the six pieces, pieces[0] has no previous, pieces[5] has no next, and each one between
      // links to both neighbours.
      pieces[i].next = i + 1 < kPieces ? &pieces[i + 1] : nullptr;
      pieces[i].previous = i > 0 ? &pieces[i - 1] : nullptr;
    }
    // Stays on the first piece until a test changes it: Enter raises the hook but does not move
    // this pointer.
    host.runnerPiece = &pieces[0];
    runner = &engine::Engine::Shared().scene().CreateObject("runner");
    runner->SetTag("Player");
  }
  void TearDown() override { engine::Engine::Shared().Reset(); }

  // A generated model of a set's table, standing alone in the scene.
  engine::GameObject* Model(int set, const std::string& variation) {
    const std::string path = PieceModelPaths::Fill(PieceModelPaths::TemplateForTable(set), variation);
    engine::GameObject* model = engine::Engine::Shared().prefabs().InstantiateResource(path);
    // A missing model is reported with its path, and the null still goes back to the caller.
    EXPECT_NE(model, nullptr) << path;
    return model;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine::Engine::Shared().Step(kFrame);
  }
  // The added half rounds to the nearest frame. 0.2 s is 12 frames, but the division may give a
  // hair less, which the cast alone would cut to 11.
  void Seconds(double seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5)); }
  // The runner moves from piece `from` onto piece `to` (indices into `pieces`).
  void Enter(int from, int to) { TrackAttachmentHooks::RaisePieceChanged(&pieces[from], &pieces[to]); }

  static constexpr int kPieces = 6;
  Host host;
  Piece pieces[kPieces];
  engine::GameObject* runner = nullptr;
};

}  // namespace props_test
