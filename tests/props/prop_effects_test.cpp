/*
 * Starts single props on their generated models in an otherwise bare scene and checks the
 * particles they show and the clips they ask for. A recorder registered as the sound receiver
 * stores each request with the engine's time, so a test can measure the gap between start and
 * sound. The shared fixture supplies the models, the stepping and a host whose run speed sets the
 * pace of effects and delays. The tests also check that a prop switched off and on again starts
 * afresh, as a pooled piece must.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/box_collider.h"
#include "engine/particle_system.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "props/props_fixture.h"
#include "track/animated_tile.h"
#include "track/catacomb_jun_anim.h"
#include "track/fh_cliff_collapse.h"
#include "track/fh_tree_collapse.h"
#include "track/generic_animated_attatchment.h"
#include "track/prop_sound.h"

namespace props_test {
namespace {

// What the props asked to hear, and when.
struct HeardSounds : PropSound {
  // Registered for exactly its own lifetime; the destructor puts null back, so no pointer to a
  // destroyed recorder stays behind.
  HeardSounds() { Register(this); }
  ~HeardSounds() override { Register(nullptr); }
  struct Heard {
    std::string clip;
    float at;
  };
  std::vector<Heard> heard;
  void PlayAnimatedSound(std::string_view clip) override {
    heard.push_back({std::string(clip), engine::Time::Current().time()});
  }
  // Effects land in the same list as clips, in the order they are asked for; the two numbers are
  // not recorded.
  void PlayEffectSound(std::string_view effect, float, float) override {
    heard.push_back({std::string(effect), engine::Time::Current().time()});
  }
};

class PropEffectsTest : public PropsTest {
 protected:
  void SetUp() override {
    // The base goes first, because it creates the `runner` that the collider is added to.
    PropsTest::SetUp();
    runnerCollider = &runner->AddComponent<engine::BoxCollider>();
  }
  // Matches the object's own name, despite the parameter being called a path, and returns null
  // when none fits. The `true` includes inactive objects, which the checks on a switched-off model
  // depend on.
  static engine::ParticleSystem* Effect(engine::GameObject* model, const std::string& path) {
    for (engine::ParticleSystem* effect : model->GetComponentsInChildren<engine::ParticleSystem>(true))
      if (effect->gameObject().name() == path) return effect;
    return nullptr;
  }

  HeardSounds sounds;
  engine::Collider* runnerCollider = nullptr;
};

// Each prop of the generated models, started as the run starts it: its particles show at the
// run's pace and its own clip is heard, after its delay shortened by the run speed.
TEST_F(PropEffectsTest, EachPropPlaysItsParticlesAndItsClipAtTheRunsPace) {
  struct Case {
    const char* name;
    int set;
    const char* variation;
    std::function<void(engine::GameObject&, engine::Collider&)> start;
    std::vector<std::string> effects;
    // Null when the prop must stay silent.
    const char* clip;
    float speed;         // the effects' playback speed at run speed 20
    float soundSeconds;  // after the start
  };
  // The speeds hold for the fixture's run speed of 20: most effects play at 2, the cliff's at 20 /
  // 14, about 1.43. The ledge tile's 0.15 s delay is halved to 0.075 s. The first case lists no
  // effects, so its speed of 0 is never read.
  const Case cases[] = {
      {"an obstacle coming alive", 1, "qix_fh_animated_gauntlet1_a",
       [](engine::GameObject& m, engine::Collider&) { m.GetComponentInChildren<GenericAnimatedAttatchment>()->ComeAlive(); },
       {}, "prop_obstacle_rise", 0.0f, 0.0f},
      {"an obstacle shot down", 1, "qix_fh_animated_gauntlet1_a",
       [](engine::GameObject& m, engine::Collider&) { m.GetComponentInChildren<GenericAnimatedAttatchment>()->Kill(); },
       {"kill_debris"}, nullptr, 2.0f, 0.0f},
      {"a ledge tile giving way", 1, "qix_fh_animated_left_ledge_a",
       [](engine::GameObject& m, engine::Collider& r) { m.GetComponentInChildren<AnimatedTile>()->OnTriggerEnter(r); },
       {"crumble"}, "prop_tile_crumble", 2.0f, 0.15f / 2.0f},
      {"a tree toppling", 1, "qix_fh_forest_straight_a",
       [](engine::GameObject& m, engine::Collider& r) { m.GetComponentInChildren<FHTreeCollapse>()->OnTriggerEnter(r); },
       {"leaves", "dust"}, "prop_tree_fall", 2.0f, 0.0f},
      {"a cliff breaking away", 3, "qix_amb_groves_easy_collapse_left_ledge_a",
       [](engine::GameObject& m, engine::Collider&) { m.GetComponentInChildren<FHCliffCollapse>()->Collapse(); },
       {"dirt"}, "prop_cliff_collapse", 20.0f / 14.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sounds.heard.clear();
    engine::GameObject* model = Model(c.set, c.variation);
    ASSERT_NE(model, nullptr);
    Frames(2);
    // Checked before the start, so a name missing from the model fails here and the lookups below
    // can use the result directly.
    for (const std::string& path : c.effects) ASSERT_NE(Effect(model, path), nullptr) << path;
    const float startedAt = engine::Time::Current().time();
    c.start(*model, *runnerCollider);
    Frames(1);
    for (const std::string& path : c.effects) {
      const engine::ParticleSystem* effect = Effect(model, path);
      EXPECT_FALSE(effect->particles().empty()) << path;
      EXPECT_FLOAT_EQ(effect->playbackSpeed, c.speed) << path;
    }
    // Well past the longest delay in the table, so a second, unwanted sound would be in the list
    // too.
    Seconds(0.5);
    if (c.clip == nullptr) {
      EXPECT_TRUE(sounds.heard.empty());
    } else {
      ASSERT_EQ(sounds.heard.size(), 1u);
      EXPECT_EQ(sounds.heard[0].clip, c.clip);
      // A sound can only fall on a frame: 0.075 s lies between the fourth (0.067) and the fifth
      // (0.083), so a frame and a half of slack is allowed.
      EXPECT_NEAR(sounds.heard[0].at - startedAt, c.soundSeconds, 1.5f / 60.0f);
    }
    // Back to the pool: nothing of the effect is left to draw.
    model->SetActive(false);
    for (const std::string& path : c.effects) EXPECT_TRUE(Effect(model, path)->particles().empty()) << path;
    engine::Engine::Shared().scene().DestroyImmediate(*model);
  }
}

TEST_F(PropEffectsTest, TheCatacombGateRaisesDustUnderTheGateThatDrops) {
  engine::GameObject* model = Model(4, "qix_cv_forest_junction_a");
  auto* junction = model->GetComponentInChildren<CatacombJunAnim>();
  Frames(1);
  int dusty = 0;
  // The outcome is drawn anew on each contact, so thirty rounds are played to meet more than one
  // of them.
  for (int i = 0; i < 30; ++i) {
    sounds.heard.clear();
    junction->OnTriggerEnter(*runnerCollider);
    // Twelve frames, enough for the 0.15 s that the shortened delay comes to.
    Seconds(0.2);
    const bool left = !Effect(model, "dust_left")->particles().empty();
    const bool right = !Effect(model, "dust_right")->particles().empty();
    EXPECT_EQ(left, junction->Result() == CatacombJunAnim::Outcome::BlockLeft);
    EXPECT_EQ(right, junction->Result() == CatacombJunAnim::Outcome::BlockRight);
    // The gate's clang follows its 0.3 s delay at twice the pace.
    EXPECT_EQ(sounds.heard.size(), junction->Result() == CatacombJunAnim::Outcome::Open ? 0u : 1u);
    dusty += left || right ? 1 : 0;
    // Switching the model off and on readies the junction and its dust for the next round.
    model->SetActive(false);
    model->SetActive(true);
  }
  // If all rounds had ended open, the comparisons above would hold without any dust ever being
  // seen.
  EXPECT_GT(dusty, 0);
}

TEST_F(PropEffectsTest, AKillOnATileThatJustStartedBurstsTheTilesDustAgain) {
  engine::GameObject* model = Model(1, "qix_fh_animated_left_ledge_a");
  auto* obstacle = model->GetComponentInChildren<GenericAnimatedAttatchment>();
  auto* tile = model->GetComponentInChildren<AnimatedTile>();
  Frames(2);
  tile->Trigger();
  Seconds(0.3);
  engine::ParticleSystem* crumble = Effect(model, "crumble");
  // Emptied so that particles found after the kill can only come from the kill. No frame is
  // stepped in between, so they must be emitted within the call itself.
  crumble->Clear();
  obstacle->Kill();
  EXPECT_FALSE(crumble->particles().empty()) << "the tile's six effects play with the kill";
}

// A prop at a standing run hears its clip at once: a delay divided by no speed never ends.
TEST_F(PropEffectsTest, AStandingRunHearsADelayedClipAtOnce) {
  host.speed = 0.0f;
  engine::GameObject* model = Model(1, "qix_fh_animated_left_ledge_a");
  Frames(2);
  model->GetComponentInChildren<AnimatedTile>()->Trigger();
  // No frame passes after the trigger, so the clip must have been asked for during the call.
  ASSERT_EQ(sounds.heard.size(), 1u);
  EXPECT_EQ(sounds.heard[0].clip, "prop_tile_crumble");
}

}  // namespace
}  // namespace props_test
