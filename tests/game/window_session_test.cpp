/*
 * Plays runs in a windowless session and checks what a player would see and keep, from saved stats
 * and gem payments to bonus buttons, scene items and the camera. Tests press HUD widgets by path,
 * advance time in fixed frames, then read the HUD, the run driver and the shared player profile.
 * Killing the runner and waiting brings up the save-me offer; declining it finishes the run, and
 * PlayAgain starts the next one in the same session. Where a test must prove that something was
 * saved, it ends the process state and loads the profile through a new session.
 */
#include <filesystem>

#include <glm/geometric.hpp>

#include "binding_fixture.h"
#include "postrun/post_run_steps.h"
#include "engine/component.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_test_driver.h"
#include "game/window_session.h"
#include "pickups/base_power.h"
#include "pickups/bonus_buttons.h"
#include "pickups/bonus_item_pool.h"
#include "pickups/bonus_item_runner.h"
#include "pickups/consumable_store.h"
#include "pickups/pickup_inventory.h"
#include "pickups/power_store.h"
#include "run/game_controller.h"
#include "run/game_player.h"
#include "run/run_track.h"
#include "run/qix_game_camera.h"
#include "ui/ui_in_game_view_controller_qix.h"

namespace {

// At this step 60 frames make one second, which is how the frame counts below are to be read.
constexpr float kDt = 1.0f / 60.0f;

// Counts the engine's fixed steps, each of which works out the trigger contacts.
class FixedStepCounter : public engine::Component {
 public:
  int fixedSteps = 0;
  void FixedUpdate() override { ++fixedSteps; }
};

// The window's game without a window, on the fixture's data folder.
class WindowSessionTest : public BindingTest {
 protected:
  // Start is called before the session is handed out, so a test can use the HUD, the driver and
  // the profile at once. A scratch session plays on a data folder of its own.
  std::unique_ptr<game::WindowSession> Open(bool scratch = false, std::uint32_t seed = 3) {
    auto session = std::make_unique<game::WindowSession>(Options(seed), scratch);
    session->Start();
    return session;
  }
  // Returns whether `done` holds after at most `limit` frames. The condition is tested before each
  // step, so one already met costs no frame, and once more at the end, so one met by the last step
  // still counts. A predicate that stays false makes this a plain wait: 240 steps are four
  // seconds.
  template <typename Pred>
  static bool FramesUntil(game::WindowSession& s, Pred done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      s.StepFrame(kDt);
    }
    return done();
  }
  // The runner falls and the run gets as far as its save-me offer.
  static void DieAndReachOffer(game::WindowSession& s) {
    s.Driver().Player()->Kill(DeathTypes::Fall, 0.0f);
    // A fatal assertion leaves only this helper, so after a failed wait the calling test is marked
    // as failed but carries on with its next line.
    ASSERT_TRUE(FramesUntil(s, [&] { return s.Hud().IsResurrectMenuShowing(); }, 600));
  }
};

TEST_F(WindowSessionTest, EveryFinishedRunIsSavedAndTheNextWindowCarriesOn) {
  float distances = 0.0f;
  {
    auto s = Open();
    engine::ui::UiTestDriver ui(s->Ui());
    for (int run = 1; run <= 2; ++run) {
      FramesUntil(*s, [] { return false; }, 240);
      DieAndReachOffer(*s);
      // Each run is cut to a whole number before it is added, because the lifetime total grows by
      // whole runs. Two runs of 10.7 and 10.6 give 20 this way, while cutting their sum of 21.3
      // would give 21.
      distances += static_cast<float>(static_cast<int>(s->Driver().Controller()->DistanceTraveled));
      // No frame is stepped between this click and the checks after it, so the post-run screen,
      // the run count and the save file must all be ready when the click returns.
      ASSERT_TRUE(ui.Click("hud/resurrect_menu/decline"));
      EXPECT_TRUE(s->Screens().postGameVC->IsShowing());
      EXPECT_EQ(s->RunsFinished(), run);
      EXPECT_EQ(Player().lifetimePlays, run) << "the run is folded in as its post-run screen opens";
      EXPECT_TRUE(std::filesystem::exists(folder_ / "stats.sav"));
      ASSERT_TRUE(postrun::PlayAgain(*s, ui));
      EXPECT_FALSE(s->Driver().Player()->IsDead);
    }
    // Closed in the middle of a third run: that one is not recorded.
    FramesUntil(*s, [] { return false; }, 60);
  }
  EndProcess();
  game::GameSession next;
  next.StartUp(game::GameSession::Mode::Inspect);
  EXPECT_EQ(Player().lifetimePlays, 2);
  EXPECT_EQ(Player().lifetimeDistance, static_cast<int>(distances));
  next.Quit();
}

TEST_F(WindowSessionTest, ScratchPlayNeverTouchesThePlayersFolder) {
  {
    auto s = Open(/*scratch=*/true);
    EXPECT_TRUE(s->UsesScratchProfile());
    // The redirection lasts as long as the session: the end of this block destroys it, and the
    // path is compared again afterwards.
    EXPECT_NE(engine::DataFolder::Path(), folder_);
    DieAndReachOffer(*s);
    s->Hud().DeclineSaveMe();
    EXPECT_EQ(s->RunsFinished(), 1);
  }
  EXPECT_EQ(engine::DataFolder::Path(), folder_) << "the player's folder comes back";
  // A finished run in a normal session leaves this file behind, so its absence shows that the run
  // above was recorded elsewhere or not at all.
  EXPECT_FALSE(std::filesystem::exists(folder_ / "stats.sav"));
}

TEST_F(WindowSessionTest, SaveMeIsPaidWithTheProfilesGemsAtThePriceItShows) {
  auto s = Open();
  engine::ui::UiTestDriver ui(s->Ui());
  DieAndReachOffer(*s);
  const int price = GameProfile::SharedInstance()->GetResurrectionCost();
  EXPECT_EQ(ui.Text("hud/resurrect_menu/Button/resurrection_cost_label"), std::to_string(price));

  // Without gems the offer says so and waits.
  Player().specialCurrencyCount = 0;
  ASSERT_TRUE(ui.Click("hud/resurrect_menu/Button"));
  EXPECT_TRUE(ui.IsShown("hud/resurrect_menu/not_enough_gems"));
  EXPECT_TRUE(s->Driver().Player()->IsDead);
  // The notice is closed first, and the offer is then pressed a second time with gems in hand.
  ASSERT_TRUE(ui.Click("hud/resurrect_menu/not_enough_gems/back"));

  // Two gems over the price make the expected remainder exact: at a price of 5 the balance goes
  // from 7 to 2, and a payment taken twice or not at all would show.
  Player().specialCurrencyCount = price + 2;
  ASSERT_TRUE(ui.Click("hud/resurrect_menu/Button"));
  EXPECT_FALSE(s->Hud().IsResurrectMenuShowing());
  EXPECT_FALSE(s->Driver().Player()->IsDead);
  EXPECT_EQ(Player().specialCurrencyCount, 2);
  EXPECT_EQ(s->RunsFinished(), 0) << "a saved runner runs on";
  // The payment is saved at once.
  EndProcess();
  // The process state is ended while the session is still open, because the save being tested is
  // the one made at payment and not one made on closing.
  s.reset();
  game::GameSession next;
  next.StartUp(game::GameSession::Mode::Inspect);
  EXPECT_EQ(Player().specialCurrencyCount, 2);
  next.Quit();
}

TEST_F(WindowSessionTest, TheBonusBarOffersTheProfilesConsumablesAndUsesThem) {
  auto s = Open();
  engine::ui::UiTestDriver ui(s->Ui());
  BonusButtons* bar = BonusButtons::main();
  ASSERT_NE(bar, nullptr);
  const std::string headStart = "hud/bonus_buttons/" + HudBonusButtons::CellName(BonusButton::HeadStart);
  const std::string thirdEye = "hud/bonus_buttons/" + HudBonusButtons::CellName(BonusButton::ThirdEye);
  FramesUntil(*s, [] { return false; }, 30);
  EXPECT_FALSE(ui.IsShown("hud/bonus_buttons")) << "nothing to offer on a new profile";

  PickupInventory::EarnConsumable(Player(), bar->HeadStartID, 2);
  PickupInventory::EarnConsumable(Player(), bar->ThirdEyeID, 1);
  // Items earned in the middle of a run need this call to appear on the bar. The end of this test
  // checks that a new run offers them without it.
  bar->ShowAllButtons();
  EXPECT_TRUE(ui.IsShown(headStart));
  EXPECT_EQ(ui.Text(headStart + "/count"), "x2");
  EXPECT_TRUE(ui.IsShown(thirdEye));
  EXPECT_FALSE(ui.IsShown("hud/bonus_buttons/" + HudBonusButtons::CellName(BonusButton::StumbleProof)));

  s->StepFrame(kDt);  // the grid lays its new cells out
  ASSERT_TRUE(ui.Click(headStart)) << ui.WhyUnreachable(headStart).value_or("");
  // Two were earned and one is spent, which leaves the "x1" that the next run shows.
  EXPECT_EQ(PickupInventory::GetConsumableCount(Player(), bar->HeadStartID), 1);
  EXPECT_TRUE(s->Driver().Player()->HasBoostEffect());
  EXPECT_FALSE(ui.IsShown(headStart)) << "a head start used hides both head starts";
  EXPECT_TRUE(ui.IsShown("hud/bonus_label"));

  // Paused, the bar is out of reach; it hides itself a few seconds into the run.
  ASSERT_TRUE(ui.Click("hud/pause_button"));
  EXPECT_FALSE(ui.IsShown("hud/bonus_buttons"));
  ASSERT_TRUE(ui.Click("hud/pause_panel/unpause"));
  // Resuming may take some frames after the click, so the run is stepped until the controller
  // reports the pause over.
  ASSERT_TRUE(FramesUntil(*s, [&] { return !s->Driver().Controller()->IsPaused; }, 400));
  EXPECT_TRUE(ui.IsShown(thirdEye));
  // The hiding time is turned into frames at 60 a second, with ten more so that the check falls
  // after the limit and not on it. A limit of 5 seconds would give 310 frames.
  FramesUntil(*s, [] { return false; }, static_cast<int>(BonusButtons::kAutoHideSeconds * 60.0f) + 10);
  EXPECT_FALSE(ui.IsShown("hud/bonus_buttons"));

  // The next run offers what is left, from its start.
  DieAndReachOffer(*s);
  s->Hud().DeclineSaveMe();
  ASSERT_TRUE(postrun::PlayAgain(*s, ui));
  s->StepFrame(kDt);
  EXPECT_TRUE(ui.IsShown(headStart));
  EXPECT_EQ(ui.Text(headStart + "/count"), "x1");
  EXPECT_TRUE(ui.IsShown(thirdEye));
}

TEST_F(WindowSessionTest, LaidItemsStandInTheSceneUntilCollected) {
  auto s = Open();
  FramesUntil(*s, [&] { return s->ItemView().ShownCount() > 0; }, 600);
  ASSERT_GT(s->ItemView().ShownCount(), 0) << "coins are laid ahead of the runner";
  const auto& items = s->Driver().Items()->Items();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const BonusItem& item = *items[i];
    // The view uses the same index as the item list, so item i is compared with object i. An item
    // off the track may have no object or an inactive one, and both count as absent. The
    // comparison works both ways: a laid item without an object fails as well.
    engine::GameObject* object = s->ItemView().ObjectAt(static_cast<int>(i));
    const bool onTrack = item.inUse && item.active && item.rendererOn;
    ASSERT_EQ(object != nullptr && object->activeInHierarchy(), onTrack) << "item " << i;
    if (onTrack) {
      EXPECT_EQ(object->transform().position(), item.position);
    }
  }
  // A coin the runner reaches is collected and leaves the scene.
  std::size_t coin = items.size();
  for (std::size_t i = 0; i < items.size() && coin == items.size(); ++i) {
    // The list's size stands for "not found". The loop ends as soon as `coin` changes, so the
    // first laid coin is taken, and the assertion after the loop stops the test if there was none.
    if (items[i]->inUse && items[i]->active && items[i]->rendererOn && BonusItem::IsCoinType(items[i]->BonusType)) coin = i;
  }
  ASSERT_LT(coin, items.size());
  const int coinsBefore = s->Driver().Player()->CoinCountTotal;
  // The coin is moved to the runner instead of waiting for the runner to reach it, so a single
  // step is enough for the pickup.
  items[coin]->position = BonusItemRunner::Current()->CharacterModelPosition() + glm::vec3(0.0f, 0.5f, 0.0f);
  s->StepFrame(kDt);
  EXPECT_GT(s->Driver().Player()->CoinCountTotal, coinsBefore);
  engine::GameObject* object = s->ItemView().ObjectAt(static_cast<int>(coin));
  EXPECT_TRUE(object == nullptr || !object->activeInHierarchy());
}

TEST_F(WindowSessionTest, TheBarsAbilityTutorialPromptsOnceThePlayerOwnsAModifier) {
  auto s = Open();
  GameController& c = *s->Driver().Controller();
  ASSERT_FALSE(c.abilityTutorialPlayed);
  // The level is raised before the bar is asked to show its buttons, so the bar already finds an
  // owned modifier.
  Player().artifactLevels[3] = 1;  // the coin meter's speed
  BonusButtons::main()->ShowAllButtons();
  s->Driver().Player()->StartVelsasBubble(100.0f);
  ASSERT_TRUE(FramesUntil(*s, [&] { return c.abilityTutorialPlayed; }, 420));
  // The wait stops at the first frame that sees the flag set, so this is the distance at which the
  // prompt came: not before 5.
  EXPECT_GE(c.DistanceTraveled, 5.0f);
  EXPECT_TRUE(s->Hud().TutorialLabelVisible()) << "the prompt is on the HUD";
  EXPECT_FALSE(c.utilityTutorialPlayed) << "no consumable to point at";
}

TEST_F(WindowSessionTest, TheFastTravelButtonSpendsATicketToTheEnvironmentItOffers) {
  auto s = Open();
  engine::ui::UiTestDriver ui(s->Ui());
  const char* panel = "hud/fast_travel";
  const char* button = "hud/fast_travel/travel_button";
  s->StepFrame(kDt);
  EXPECT_FALSE(ui.IsShown(panel)) << "no ticket, no offer";

  // A ticket to another environment is offered from the next run's start.
  const int here = s->Driver().Controller()->Track->CurrentEnvironmentSetId();
  // Picks an environment that differs from the current one: 3 when the run is in 2, otherwise 2.
  const int there = here == 2 ? 3 : 2;
  const int ticket = ConsumableStore::FastTravelTicketFor(there);
  PickupInventory::EarnConsumable(Player(), ticket, 1);
  DieAndReachOffer(*s);
  s->Hud().DeclineSaveMe();
  // Earning the ticket does not bring the offer into the run that is ending. It has to wait for
  // the next start.
  EXPECT_FALSE(ui.IsShown(panel));
  ASSERT_TRUE(postrun::PlayAgain(*s, ui));
  s->StepFrame(kDt);
  ASSERT_TRUE(ui.IsShown(panel));
  EXPECT_EQ(s->Hud().BonusBar().FastTravelDestination(), there);

  // Paused, it is out of reach with the rest of the bar.
  ASSERT_TRUE(ui.Click("hud/pause_button"));
  EXPECT_FALSE(ui.IsShown(panel));
  ASSERT_TRUE(ui.Click("hud/pause_panel/unpause"));
  ASSERT_TRUE(FramesUntil(*s, [&] { return !s->Driver().Controller()->IsPaused; }, 400));
  ASSERT_TRUE(ui.IsShown(panel));

  ASSERT_TRUE(ui.Click(button)) << ui.WhyUnreachable(button).value_or("");
  EXPECT_EQ(PickupInventory::GetConsumableCount(Player(), ticket), 0);
  EXPECT_TRUE(s->Driver().Player()->HasFastTravel);
  EXPECT_FALSE(ui.IsShown(panel)) << "the journey closes the buttons";

  // Not used, the button goes when the bar hides itself.
  PickupInventory::EarnConsumable(Player(), ticket, 1);
  DieAndReachOffer(*s);
  s->Hud().DeclineSaveMe();
  ASSERT_TRUE(postrun::PlayAgain(*s, ui));
  s->StepFrame(kDt);
  ASSERT_TRUE(ui.IsShown(panel));
  FramesUntil(*s, [] { return false; }, static_cast<int>(BonusButtons::kAutoHideSeconds * 60.0f) + 10);
  EXPECT_FALSE(ui.IsShown(panel));
  // Letting the button hide costs nothing, so the ticket is still owned. It is then removed by
  // hand to set up the last case, a run with no ticket.
  EXPECT_EQ(PickupInventory::GetConsumableCount(Player(), ticket), 1);
  PickupInventory::PopConsumable(Player(), ticket);

  // No ticket left: the next run offers nothing.
  DieAndReachOffer(*s);
  s->Hud().DeclineSaveMe();
  ASSERT_TRUE(postrun::PlayAgain(*s, ui));
  s->StepFrame(kDt);
  EXPECT_FALSE(ui.IsShown(panel));
}

TEST_F(WindowSessionTest, ThePowerButtonShowsTheActiveCharactersPower) {
  auto s = Open();
  // The cast gives null both for a missing widget and for one that is not a sprite. The pointer is
  // kept across the next run, so the new power has to appear on this same sprite.
  auto* icon = dynamic_cast<engine::ui::Sprite*>(s->Hud().Screen()->Find("coin_meter/power_button/power_icon"));
  ASSERT_NE(icon, nullptr);
  // The active character is looked up at each call, so the second use below follows the newly
  // equipped power.
  const auto expectedIcon = [] {
    const int id = GameProfile::SharedInstance()->GetActiveCharacter().powerID;
    return PowerStore::PowerFromID(id)->IconName + "_noborder";
  };
  EXPECT_EQ(icon->spriteName, expectedIcon());
  // The lambda reads the same profile data as the game, so a fixed name is checked too, to pin
  // down which power a new player starts with.
  EXPECT_EQ(icon->spriteName, "storeItemPoof@2x_noborder") << "a new player's character carries the poof";

  // Equipped on every character, a new power shows from the next run.
  for (auto& character : GameProfile::SharedInstance()->Characters) character.powerID = 5;
  DieAndReachOffer(*s);
  s->Hud().DeclineSaveMe();
  engine::ui::UiTestDriver ui(s->Ui());
  ASSERT_TRUE(postrun::PlayAgain(*s, ui));
  EXPECT_EQ(icon->spriteName, "storeItemVacuum@2x_noborder");
  EXPECT_EQ(icon->spriteName, expectedIcon());
}

// The window steps one run frame per fixed step: one engine frame with one contact step, and
// the chase camera in it, which swoops in and then follows behind the runner.
TEST_F(WindowSessionTest, EachStepIsOneEngineFrameWithTheChaseCameraInIt) {
  auto s = Open(/*scratch=*/true);
  engine::GameObject& counterObject = engine::Engine::Shared().scene().CreateObject("counter");
  auto& counter = counterObject.AddComponent<FixedStepCounter>();
  // One frame passes and its count is thrown away, so that the fixed steps and the engine frames
  // are measured over the same span.
  s->StepFrame(kDt);
  counter.fixedSteps = 0;
  const auto frames = engine::Engine::Shared().time().frameCount();
  const QixGameCamera& camera = *s->Driver().Camera();
  // A copy, not a reference: the camera moves on during the wait, and the distance is measured
  // from here.
  const glm::vec3 start = camera.CacheTransform.position;
  // 330 frames are 5.5 seconds, which is past the five-second swoop. Both counters must then have
  // grown by exactly 330; a second contact step in each frame would give 660.
  FramesUntil(*s, [] { return false; }, 330);
  EXPECT_EQ(engine::Engine::Shared().time().frameCount() - frames, 330);
  EXPECT_EQ(counter.fixedSteps, 330);
  const GamePlayer& runner = *s->Driver().Player();
  ASSERT_FALSE(runner.IsDead);
  EXPECT_GT(glm::distance(camera.CacheTransform.position, start), 10.0f) << "the camera left the menu";
  EXPECT_FALSE(camera.Holding()) << "the swoop is over after five seconds";
  const glm::vec3 toCamera = camera.CacheTransform.position - runner.position;
  // A negative dot product puts the camera on the side the runner faces away from. With the runner
  // at the origin facing (0, 0, 1) and the camera at (0, 3, -6), it is -6.
  EXPECT_LT(glm::dot(toCamera, runner.facing), 0.0f) << "behind the runner";
  EXPECT_LT(glm::length(toCamera), 15.0f);
}

}  // namespace
