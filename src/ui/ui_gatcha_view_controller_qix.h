#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/random.h"
#include "engine/ui/signal.h"
#include "ui/gatcha_card.h"
#include "ui/gatcha_data.h"
#include "ui/ui_view_controller_qix.h"

class GameController;
class GamePlayer;

// The card-flip screen after a run in which the player holds chance tokens: six face-down
// cards, one opened per token brought (at most two), more for banked coins at a price that
// doubles with each paid card. Each card holds a prize drawn by weight from the prize table:
// coins (to the bank and the run's coin total), a score bonus for the finished run, a
// consumable, or nothing. Leaving it raises `onLeft` (the manager folds the run and opens the
// post-run screen).
//
// The draws come from the screen's own random source, seeded from the game's seed when the
// screen is first shown: a visit draws nothing from the game's source, so it never changes
// the runs that follow. A card is charged (coins or a token) when it is pressed, before its
// key flies, and the profile and the stored settings are saved after every card.
class UIGatchaViewControllerQix : public UIViewControllerQix {
 public:
  static constexpr int kMaxFreeCards = 2;
  static constexpr int kKeyCount = 3;
  static constexpr std::int32_t kStartingPrice = 200;
  static constexpr float kSwitchLockSeconds = 1.0f;
  static constexpr float kDealSeconds = 0.25f;
  static constexpr float kDealStagger = 0.1f;
  static constexpr float kKeyFlightSeconds = 0.6f;
  static constexpr float kFlipSeconds = 0.3f;
  static constexpr float kRevealStagger = 0.3f;
  static constexpr float kHoldAfterRevealSeconds = 1.0f;
  static constexpr float kSlideSeconds = 0.4f;
  static constexpr float kFadeSeconds = 0.3f;

  explicit UIGatchaViewControllerQix(engine::ui::UiRoot& root, std::string_view layout = "ui/gatcha");

  // Set by the manager before `appear`: the chance tokens brought from the run.
  int availableCards = 0;
  // The run whose result the prizes change (its runner's coins and score).
  GameController* controller = nullptr;

  std::vector<GatchaCard> cards;
  std::int32_t startingPrice = kStartingPrice;
  std::int32_t currentPrice = kStartingPrice;
  int currentKey = 0;
  bool cardFromRun = false;
  bool noCardsDisplayed = false;
  bool showNoMoreCards = false;
  GatchaData data;
  int totalCardsFlipped = 0;
  bool canSwitchCard = true;
  bool canSwitchCard2 = false;
  int gatchaCounter = 0;
  std::int32_t maxCoinScoreThisRun = 0;
  bool visible = false;

  void appear() override;
  void Reset();
  void PopulateCards();
  GatchaDataSet GetRandomGatcha();
  void UpdateLabel();
  void OnCardPressed(int card);
  void OnKeyArrived(int card, int key);
  void FlipCard(int card);
  void FlipCardComplete(int card);
  void NoMoreCards();
  void OnNoCardsPressed();
  void OnNextPressed();
  void OnRemoveGatcha();
  void CanSwitchCard() { canSwitchCard = true; }
  void OnEscapeButtonClickedModel(engine::ui::BackKeyPress& press) override;
  void Refresh(float dt, float unscaledDt) override;

  bool IsNoMoreCardsShowing() const;
  bool IsInstructionsShowing() const;
  bool IsNextShowing() const;
  // The widget path of a card's button, for the player's finger ("cards/card0").
  static std::string CardPath(int card);

  engine::ui::Signal<> onLeft;

 private:
  void BindCards();
  void DealCards();
  void CloseCard(GatchaCard& card);
  void DescribePrize(GatchaCard& card);
  void ShowPrize(GatchaCard& card);
  // The first steps of an opening: the coins or the token it costs.
  void ChargeForCard();
  void FlyKey(int card, int key);
  void RevealNext();
  void ShowKeys();
  void ShowBank();
  void ShowNext();
  void SlideBannerAway();
  void SaveProgress();
  void Save();
  bool AnyCardOpening() const;
  GamePlayer* Runner() const;

  engine::GameRandom random_;
  bool randomSeeded_ = false;
  bool leaving_ = false;
  bool noticeUp_ = false;
  float lockSeconds_ = 0.0f;
  std::vector<engine::ui::Vec2> keyHomes_;
};
