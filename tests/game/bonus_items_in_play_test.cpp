/*
 * Lays pickups at chosen places in a running game, steps frames and checks whether they are
 * switched on, collected or disguised. Items enter the run's pool through BonusItem::Create, and
 * the next StepFrame decides what happens to them. An item at the runner's chest is there to be
 * collected, while one 12 units above stays in view without being reached. Two kinds of run are
 * used: LiveRun drives the game headless, and WindowSession adds the item view and the HUD, so the
 * drawn look can be compared with the item's own.
 */
#include <set>
#include <string>
#include <vector>

#include "binding_fixture.h"
#include "postrun/post_run_steps.h"
#include "engine/engine.h"
#include "game/window_session.h"
#include "pickups/bonus_buttons.h"
#include "pickups/bonus_item.h"
#include "pickups/bonus_item_pool.h"
#include "pickups/bonus_item_runner.h"
#include "pickups/pickup_inventory.h"
#include "run/game_controller.h"
#include "run/game_player.h"
#include "track/track_piece_world.h"
#include "ui/ui_in_game_view_controller_qix.h"

namespace {

// Sixty steps of this length make one second of play; the frame counts in the window test are
// chosen on that basis.
constexpr float kDt = 1.0f / 60.0f;

// Items laid by hand into the run's own pool, where the real run pulls, shows and collects them.
class BonusItemsInPlay : public BindingTest {
 protected:
  // The engine instance is shared by the whole process, so it is reset before and after each test
  // to keep one test's state out of the next.
  void SetUp() override { engine::Engine::Shared().Reset(); }
  void TearDown() override { engine::Engine::Shared().Reset(); }

  // The runner moves with each frame, so this is worked out anew at each call; a position kept
  // from an earlier frame would lie behind the chest.
  static glm::vec3 Chest() {
    return BonusItemRunner::Current()->CharacterModelPosition() + glm::vec3(0.0f, 0.5f, 0.0f);
  }
  // Create can give null, which is passed on, so callers assert on the result before using it. The
  // pool owns the item and the pointer returned here is just a view of it.
  static BonusItem* Lay(BonusItemType type, const glm::vec3& at) {
    BonusItem* item = BonusItem::Create(type);
    if (item != nullptr) item->position = at;
    return item;
  }
  // Finds the item by identity, not by type, since the pool may hold other items of the same type.
  // Gives -1 when it is not there.
  static int IndexOf(const BonusItemPool& pool, const BonusItem* item) {
    const auto& items = pool.Items();
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (items[i].get() == item) return static_cast<int>(i);
    }
    return -1;
  }

  // A run bound to a started session, as the game plays it; let go in the right order.
  struct LiveRun {
    // The driver is declared after the session and is therefore destroyed first, so the session
    // outlives the driver that was attached to it.
    game::GameSession session;
    game::HeadlessDriver driver;
    explicit LiveRun(game::GameOptions options) : driver(std::move(options)) {
      session.StartUp();
      driver.AttachSession(&session);
      driver.Start();
    }
    // Detaching comes before Quit, so the driver no longer refers to the session while that shuts
    // down.
    ~LiveRun() {
      driver.AttachSession(nullptr);
      session.Quit();
    }
  };
};

TEST_F(BonusItemsInPlay, OnlyItemsOnScreenArePulledAndCollected) {
  LiveRun run(Options(5));
  game::HeadlessDriver& driver = run.driver;
  for (int i = 0; i < 30; ++i) driver.StepFrame();
  const float show = TrackPieceWorld::Shared().ShowCullDistance;

  struct Case {
    const char* what;
    bool rendererOn;
    float ahead;  // metres beyond the runner's chest, along the world's x
    bool seen;
  };
  // One row is seen and two are not, each for its own reason. The last distance is derived from
  // the world's limit: if pieces were shown up to 200, the coin would lie 250 ahead.
  const Case cases[] = {
      {"on screen at the runner's chest", true, 0.0f, true},
      {"its piece hidden", false, 0.0f, false},
      {"beyond the distance pieces are shown at", true, show + 50.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BonusItem* coin = Lay(BonusItemType::Coin, Chest() + glm::vec3(c.ahead, 0.0f, 0.0f));
    ASSERT_NE(coin, nullptr);
    coin->SetVisibility(c.rendererOn);
    const int coins = driver.Player()->CoinCountTotal;
    driver.StepFrame();
    EXPECT_EQ(coin->logicEnabled, c.seen);
    // Being seen is not enough to be collected; the coin must also lie at the chest, hence both
    // conditions.
    EXPECT_EQ(coin->HasBeenCollected, c.seen && c.ahead == 0.0f);
    EXPECT_EQ(driver.Player()->CoinCountTotal > coins, c.seen && c.ahead == 0.0f);
    if (!c.seen) {
      // Coming on screen switches its logic on: at the runner's chest it is collected that frame.
      coin->SetVisibility(true);
      // The runner has moved on by a frame since the coin was laid, so the chest is asked for
      // again.
      coin->position = Chest();
      driver.StepFrame();
      EXPECT_TRUE(coin->logicEnabled);
      EXPECT_TRUE(coin->HasBeenCollected);
    }
  }
}

TEST_F(BonusItemsInPlay, AGemBeforeTheFirstGemSpacingRemembersTheGemsTutorial) {
  LiveRun run(Options(5));
  game::HeadlessDriver& driver = run.driver;
  driver.StepFrame();
  GameController& c = *driver.Controller();
  struct Case {
    float distance;
    int stored;
  };
  // The track's gem spacing is 500 m.
  for (const Case& row : {Case{0.0f, 1}, Case{499.0f, 1}, Case{600.0f, 0}}) {
    SCOPED_TRACE(row.distance);
    // Cleared for each row, or the 1 stored by an earlier row would still be there at 600 m, where
    // nothing may be stored.
    c.Prefs->SetInt("GemsTutorial", 0);
    // The distance is written directly, so the rows on either side of 500 need no running: 499
    // stores the flag and 600 does not.
    c.DistanceTraveled = row.distance;
    const int gems = driver.Player()->GemCountTotal;
    ASSERT_NE(Lay(BonusItemType::Gem, Chest()), nullptr);
    driver.StepFrame();
    EXPECT_EQ(driver.Player()->GemCountTotal, gems + 1);
    EXPECT_EQ(c.Prefs->GetInt("GemsTutorial", 0), row.stored);
  }
  EXPECT_EQ(engine::PlayerPrefs::GetInt("GemsTutorial", 0), 0) << "the last row stored nothing";
}

TEST_F(BonusItemsInPlay, HiddenPickupsShuffleTheirLooksUntilTheThirdEyeShowsTheTrueOne) {
  game::WindowSession s(Options(3), false);
  s.Start();
  for (int i = 0; i < 20; ++i) s.StepFrame(kDt);
  const BonusItemPool& pool = *s.Driver().Items();
  // High above the runner: seen all along, never reached.
  BonusItem* magnet = Lay(BonusItemType::Vacuum, Chest() + glm::vec3(0.0f, 12.0f, 0.0f));
  ASSERT_NE(magnet, nullptr);
  // The item view is addressed by place in the pool, so this index stands for the magnet in LookAt
  // and GlowAt.
  const int index = IndexOf(pool, magnet);

  // A set keeps each look once, so its size counts different disguises and not the number of
  // changes.
  std::set<BonusItemType> looks;
  for (int i = 0; i < 60; ++i) {
    s.StepFrame(kDt);
    ASSERT_TRUE(magnet->logicEnabled);
    looks.insert(magnet->ShownLook());
    EXPECT_EQ(s.ItemView().LookAt(index), magnet->ShownLook()) << "the scene wears the look the item shows";
  }
  EXPECT_GE(looks.size(), 4u) << "a second of play cycles through the disguises";
  EXPECT_FALSE(magnet->powerUpRendOn);
  EXPECT_TRUE(magnet->effectsPlaying);
  EXPECT_FALSE(magnet->thirdEyeEffectPlaying);
  ASSERT_NE(s.ItemView().GlowAt(index), nullptr);
  EXPECT_TRUE(s.ItemView().GlowAt(index)->activeSelf()) << "a pickup glows while its effect plays";

  // The third eye: the disguise ends at its next change and never comes back.
  BonusButtons* bar = BonusButtons::main();
  ASSERT_NE(bar, nullptr);
  // The third eye is a consumable, so the player is given one before the button is used.
  PickupInventory::EarnConsumable(Player(), bar->ThirdEyeID, 1);
  bar->UseThirdEye();
  ASSERT_TRUE(BonusItem::bShowAll);
  // Twelve frames, a fifth of a second, give the current disguise time to reach its next change.
  // The 30 frames after that show that the shuffle does not start again.
  for (int i = 0; i < 12; ++i) s.StepFrame(kDt);
  EXPECT_EQ(magnet->ShownLook(), BonusItemType::Vacuum);
  EXPECT_FALSE(magnet->IsShuffling());
  for (int i = 0; i < 30; ++i) s.StepFrame(kDt);
  EXPECT_EQ(magnet->ShownLook(), BonusItemType::Vacuum);
  EXPECT_EQ(s.ItemView().LookAt(index), BonusItemType::Vacuum);

  // A pickup coming on screen now shows its own look at once, with the third eye's glow.
  BonusItem* boost = Lay(BonusItemType::Boost, Chest() + glm::vec3(0.0f, 12.0f, 0.0f));
  ASSERT_NE(boost, nullptr);
  // A single frame is enough here: with bShowAll already set, a new item has no disguise to finish
  // first.
  s.StepFrame(kDt);
  EXPECT_EQ(boost->ShownLook(), BonusItemType::Boost);
  EXPECT_TRUE(boost->thirdEyeEffectPlaying);
  EXPECT_EQ(s.ItemView().LookAt(IndexOf(pool, boost)), BonusItemType::Boost);

  // The next run starts without the third eye: pickups hide again.
  s.Driver().Player()->Kill(DeathTypes::Fall, 0.0f);
  // Waits for the save-me menu for at most 600 frames, or ten seconds, so a menu that does not
  // appear cannot hang the test. Declining the offer then leads on to the post-run pages.
  for (int i = 0; i < 600 && !s.Hud().IsResurrectMenuShowing(); ++i) s.StepFrame(kDt);
  s.Hud().DeclineSaveMe();
  engine::ui::UiTestDriver ui(s.Ui());
  ASSERT_TRUE(postrun::PlayAgain(s, ui));
  // The flag is static and shared by all items, so it outlives the run that set it unless the new
  // run clears it.
  EXPECT_FALSE(BonusItem::bShowAll);
  BonusItem* poof = Lay(BonusItemType::Poof, Chest() + glm::vec3(0.0f, 12.0f, 0.0f));
  ASSERT_NE(poof, nullptr);
  s.StepFrame(kDt);
  EXPECT_FALSE(poof->powerUpRendOn);
  EXPECT_TRUE(poof->IsShuffling());
  EXPECT_FALSE(poof->thirdEyeEffectPlaying);
  s.Quit();
}

TEST_F(BonusItemsInPlay, CoinsGemsAndCardsShowTheirOwnLookAlways) {
  LiveRun run(Options(5));
  game::HeadlessDriver& driver = run.driver;
  driver.StepFrame();
  // These types are not disguised, and the third eye is not in use here, so the true look cannot
  // be its doing.
  for (BonusItemType type : {BonusItemType::Coin, BonusItemType::CoinTriple, BonusItemType::Gem,
                             BonusItemType::TornadoToken, BonusItemType::Shield}) {
    BonusItem* item = Lay(type, Chest() + glm::vec3(0.0f, 12.0f, 0.0f));
    ASSERT_NE(item, nullptr);
    // A disguise is given 12 frames to change in the shuffle test, so 20 frames leave room for a
    // wrong look to appear.
    for (int i = 0; i < 20; ++i) driver.StepFrame();
    EXPECT_EQ(item->ShownLook(), type) << BonusItem::TypeIndex(type);
    EXPECT_FALSE(item->IsShuffling());
  }
}

}  // namespace
