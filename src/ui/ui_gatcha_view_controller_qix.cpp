/*
 * Runs a table of prize cards, opened first with free keys and then for coins at a doubling price.
 * appear() resets the table, draws the prizes and deals, on a first visit after the instructions.
 * A press then passes through OnCardPressed, ChargeForCard, FlyKey, FlipCard and FlipCardComplete,
 * so the cost is taken at the start and the prize given and saved at the end. canSwitchCard is a
 * short lock after a press, while canSwitchCard2 stays false until the deal is over. The next
 * button reveals the unopened cards and leaves through OnRemoveGatcha, which raises onLeft.
 */
#include "ui/ui_gatcha_view_controller_qix.h"

#include <algorithm>
#include <optional>

#include "common/kx.h"
#include "common/safe_math.h"
#include "engine/player_prefs.h"
#include "engine/text_format.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "localisation/localization.h"
#include "objectives/objectives_data_updater.h"
#include "pickups/consumable_rewards.h"
#include "pickups/consumable_store.h"
#include "pickups/base_consumable.h"
#include "pickups/pickup_inventory.h"
#include "profile/game_profile.h"
#include "profile/player_stats.h"
#include "run/audio_manager.h"
#include "run/game_controller.h"
#include "ui/advert_choice.h"
#include "ui/ui_manager_qix.h"
#include "run/game_player.h"

using engine::ui::Sprite;
using engine::ui::TweenProperty;
using engine::ui::Vec2;
using engine::ui::Widget;

namespace {

constexpr int kCardCount = 6;
constexpr const char* kCounterKey = "gatchaCounter";
constexpr const char* kNoCardsKey = "noCardsDisplayed";
constexpr const char* kClosedBox = "musicbox_closed";
constexpr const char* kOpenedBox = "musicbox_opened";
constexpr const char* kCoinIcon = "currency_coin";
constexpr const char* kScoreIcon = "icon_stats_score";
// How far the banner slides up out of sight.
constexpr float kBannerHiddenLift = 200.0f;

// A consumable prize is the consumable the in-run bar offers for that kind.
std::optional<RankRewardType> RewardKindOf(GatchaType type) {
  // There is no default branch, so a compiler that checks enum switches can point here when a kind
  // is added.
  switch (type) {
    case GatchaType::HeadStart: return RankRewardType::HeadStartConsumables;
    case GatchaType::BigHeadStart: return RankRewardType::MegaHeadStartConsumables;
    case GatchaType::StumbleProof: return RankRewardType::NoStumbleConsumables;
    case GatchaType::ThirdEye: return RankRewardType::ThirdEyeConsumables;
    case GatchaType::EMPTY:
    case GatchaType::COINS:
    case GatchaType::SCORE_BONUS: break;
  }
  return std::nullopt;
}

// Empty both for prizes that are not consumables and for a kind that has no consumable id.
std::optional<int> ConsumableIdOf(GatchaType type) {
  const std::optional<RankRewardType> kind = RewardKindOf(type);
  return kind ? ConsumableRewards::ConsumableIdFor(*kind) : std::nullopt;
}

GameProfile* Profile() { return GameProfile::SharedInstance(); }

std::int32_t BankedCoins() {
  GameProfile* profile = Profile();
  return profile != nullptr ? profile->Player().coinCount : 0;
}

void PlayEffect(Effects effect) {
  if (AudioManager* audio = AudioManager::sharedInstance) audio->PlayFX(effect);
}

// dynamic_cast turns a null widget into null, so a part the layout lacks, or one of another type,
// is passed over.
void SetSprite(Widget* widget, std::string name) {
  if (auto* sprite = dynamic_cast<Sprite*>(widget)) sprite->spriteName = std::move(name);
}

void SetLabel(Widget* widget, std::string text) {
  if (auto* label = dynamic_cast<engine::ui::Label*>(widget)) label->SetText(std::move(text));
}

void SetActive(Widget* widget, bool active) {
  if (widget != nullptr) widget->SetActive(active);
}

}  // namespace

UIGatchaViewControllerQix::UIGatchaViewControllerQix(engine::ui::UiRoot& root, std::string_view layout)
    : UIViewControllerQix(root, "UIGatchaViewControllerQix", layout), data(GatchaData::LoadResource()) {
  if (!IsLoaded()) return;
  BindCards();
  for (int key = 0; key < kKeyCount; ++key) {
    const Widget* widget = Part("keys/key" + std::to_string(key));
    // A missing key still gets an entry, so that entry n belongs to key n; ShowKeys and FlyKey
    // index the list without a check.
    keyHomes_.push_back(widget != nullptr ? widget->position : Vec2{0.0f, 0.0f});
  }
  Connect("next", [this] { OnNextPressed(); });
  Connect("no_more_cards/ok", [this] { OnNoCardsPressed(); });
  Connect("instructions/ok", [this] {
    Hide("instructions");
    DealCards();
  });
}

std::string UIGatchaViewControllerQix::CardPath(int card) { return "cards/card" + std::to_string(card); }

void UIGatchaViewControllerQix::BindCards() {
  for (int i = 0; i < kCardCount; ++i) {
    Widget* widget = Part(CardPath(i));
    if (widget == nullptr) {
      KX::WARN("{0}: card {1} is missing", ClassName(), CardPath(i));
      // Later cards move up when one is missing: without card2, the widget card3 becomes cards[2].
      // An index into cards is therefore not always the number in the widget's name.
      continue;
    }
    GatchaCard card;
    card.root = widget;
    card.origLocalPos = widget->position;
    card.origScale = widget->scale;
    card.label = widget->Find("label");
    card.icon = widget->Find("icon");
    card.musicBox = widget->Find("box");
    card.fx = widget->Find("fx");
    card.fxOpenBox = widget->Find("fx_open");
    card.fxEmpty = widget->Find("fx_empty");
    cards.push_back(card);
    const int index = static_cast<int>(cards.size()) - 1;
    // The handler keeps the index, not a pointer to the card, because cards may move its elements
    // as it grows.
    Connect(CardPath(i), [this, index] { OnCardPressed(index); });
  }
}

GamePlayer* UIGatchaViewControllerQix::Runner() const { return controller != nullptr ? controller->Player : nullptr; }

// ---------------------------------------------------------------- entering

void UIGatchaViewControllerQix::appear() {
  if (!IsLoaded()) return;
  UIViewControllerQix::appear();
  // Seeded on the first appearance only, so a later visit carries on the sequence instead of
  // drawing the same prizes again.
  if (!randomSeeded_) {
    // The screen's own source: the game's stays untouched by a visit.
    const auto seed = static_cast<std::uint32_t>(controller != nullptr ? controller->Seed : 1);
    random_.Seed(seed ^ 0x9E3779B9u);
    randomSeeded_ = true;
  }
  // A negative count becomes 0, and the cap bounds how far currentKey can climb, since it picks
  // the key widget and its home position.
  availableCards = std::clamp(availableCards, 0, kMaxFreeCards);
  visible = true;
  if (UIManagerQix* screens = UIManagerQix::SharedInstance) screens->Adverts().AtMoment(AdvertMoment::CardFlipsOpened);
  leaving_ = false;
  gatchaCounter = engine::PlayerPrefs::GetInt(kCounterKey, 0);
  noCardsDisplayed = engine::PlayerPrefs::GetInt(kNoCardsKey, 0) != 0;
  // Needs the clamped availableCards, because UpdateLabel chooses the banner's text from it.
  Reset();
  cardFromRun = availableCards > 0;
  currentKey = 0;
  ShowKeys();
  ShowBank();
  const GamePlayer* runner = Runner();
  // The best coin total seen so far, put back on leaving. A run of 300 coins that pays 100 and
  // wins 50 stands at 250 but leaves with 300; had it won 500, it would stand at 700 and leave
  // with 700.
  maxCoinScoreThisRun = runner != nullptr ? runner->CoinCountTotal : 0;
  // The two long texts keep their line breaks.
  Localization& words = Localization::SharedInstance();
  SetText("instructions/message", Localization::WithLineBreaks(words.Get("Gat_Instructions")));
  SetText("no_more_cards/message", Localization::WithLineBreaks(words.Get("Gat_NoMoreCards")));
  if (Widget* notice = Part("no_more_cards")) {
    // A fade left over from an earlier visit would go on changing the notice's alpha and could
    // hide it later.
    Root().Tweens().KillAll(*notice);
    notice->alpha = 1.0f;
    notice->SetActive(false);
  }
  noticeUp_ = false;
  // Without a free opening the way on shows from the start.
  SetShown("next", availableCards == 0);
  if (gatchaCounter == 0) {
    // The first visit ever explains the cards before dealing them.
    for (GatchaCard& card : cards) SetActive(card.root.Get(), false);
    Show("instructions");
  } else {
    Hide("instructions");
    DealCards();
  }
}

void UIGatchaViewControllerQix::Reset() {
  if (!IsLoaded()) return;
  // The waits of DealCards and RevealNext are tied to the screen widget; one left running could
  // unlock the cards or leave the screen in the middle of a new visit.
  Root().Tweens().KillAll(*Screen());
  currentPrice = startingPrice;
  totalCardsFlipped = 0;
  showNoMoreCards = false;
  canSwitchCard = true;
  canSwitchCard2 = false;
  lockSeconds_ = 0.0f;
  for (GatchaCard& card : cards) CloseCard(card);
  // Prizes are drawn before any press, so what RevealNext shows is what the closed cards really
  // held. The exception is the very first card, whose prize OnCardPressed replaces.
  PopulateCards();
  if (Widget* banner = Part("banner")) {
    banner->SetActive(true);
    Root().Tweens().KillAll(*banner);
  }
  UpdateLabel();
}

void UIGatchaViewControllerQix::CloseCard(GatchaCard& card) {
  card.isFlipped = false;
  card.isOpening = false;
  if (Widget* root = card.root.Get()) {
    // Stopped before the values are restored, or a running tween would overwrite them on its next
    // step.
    Root().Tweens().KillAll(*root);
    root->position = card.origLocalPos;
    root->scale = card.origScale;
  }
  SetSprite(card.musicBox.Get(), kClosedBox);
  SetLabel(card.label.Get(), "");
  SetActive(card.icon.Get(), false);
  for (Widget* effect : {card.fx.Get(), card.fxOpenBox.Get(), card.fxEmpty.Get()}) SetActive(effect, false);
}

void UIGatchaViewControllerQix::PopulateCards() {
  for (GatchaCard& card : cards) {
    card.data = GetRandomGatcha();
    DescribePrize(card);
  }
}

GatchaDataSet UIGatchaViewControllerQix::GetRandomGatcha() {
  // Dividing a 32-bit draw by 2^32 gives a number from 0 up to but not including 1; a draw of
  // 2147483648, for example, gives 0.5.
  const double u = static_cast<double>(random_.NextUInt()) / 4294967296.0;
  return data.Draw(u);
}

// Works out the amount, text and icon from card.data, so it must run again whenever the data is
// replaced. Text and icon are cleared first because an empty card returns without setting them.
void UIGatchaViewControllerQix::DescribePrize(GatchaCard& card) {
  card.prizeAmount = card.data.amount;
  card.prizeText.clear();
  card.prizeIcon.clear();
  switch (card.data.type) {
    case GatchaType::EMPTY: return;
    case GatchaType::COINS:
      card.prizeText = std::to_string(card.prizeAmount);
      card.prizeIcon = kCoinIcon;
      return;
    case GatchaType::SCORE_BONUS: {
      GameProfile* profile = Profile();
      const int multiplier = profile != nullptr ? profile->GetScoreMultiplier() : 1;
      // The multiplier is applied here once, so the number on the card is the number given: 500
      // points at a multiplier of 4 show and pay 2000. FlipCardComplete must not multiply again.
      card.prizeAmount = SafeMath::SaturatingMultiply(card.data.amount, multiplier);
      card.prizeText = std::to_string(card.prizeAmount);
      card.prizeIcon = kScoreIcon;
      return;
    }
    case GatchaType::HeadStart:
    case GatchaType::BigHeadStart:
    case GatchaType::StumbleProof:
    case GatchaType::ThirdEye: break;
  }
  if (const std::optional<int> id = ConsumableIdOf(card.data.type)) {
    card.prizeText = PickupInventory::GetConsumableLocalizeString(*id);
    if (const auto consumable = ConsumableStore::ConsumableFromID(*id)) card.prizeIcon = consumable->IconName;
  }
}

// Changes only what is seen and gives nothing, which lets FlipCard and RevealNext share it.
void UIGatchaViewControllerQix::ShowPrize(GatchaCard& card) {
  SetSprite(card.musicBox.Get(), kOpenedBox);
  SetLabel(card.label.Get(), card.prizeText);
  SetSprite(card.icon.Get(), card.prizeIcon);
  SetActive(card.icon.Get(), !card.prizeIcon.empty());
}

void UIGatchaViewControllerQix::DealCards() {
  float delay = 0.0f;
  for (GatchaCard& card : cards) {
    Widget* root = card.root.Get();
    if (root == nullptr) continue;
    root->SetActive(true);
    root->scale = {0.0f, 0.0f};
    Root().Tweens().TweenScale(*root, card.origScale, kDealSeconds).SetDelay(delay).SetIgnoreTimeScale();
    // After the loop the delay stands one stagger past the last card's start, so the wait below
    // ends one stagger after that card has reached full size.
    delay += kDealStagger;
  }
  PlayEffect(Effects::qix_Gatcha_Deal);
  // Presses count once the last card lies on the table.
  Root().Tweens()
      .Wait(delay + kDealSeconds, Screen())
      .SetIgnoreTimeScale()
      .OnComplete([this] { canSwitchCard2 = true; });
}

void UIGatchaViewControllerQix::ShowKeys() {
  for (int key = 0; key < kKeyCount; ++key) {
    Widget* widget = Part("keys/key" + std::to_string(key));
    if (widget == nullptr) continue;
    // An earlier flight leaves the key at a card, so it is put back home before it is shown.
    widget->position = keyHomes_[static_cast<std::size_t>(key)];
    widget->SetActive(key < availableCards);
  }
}

void UIGatchaViewControllerQix::ShowBank() { SetText("bank/label", std::to_string(BankedCoins())); }

void UIGatchaViewControllerQix::ShowNext() { Show("next"); }

void UIGatchaViewControllerQix::UpdateLabel() {
  Localization& words = Localization::SharedInstance();
  std::string text;
  if (availableCards >= 2) {
    text = engine::Format(words.Get("Gat_AvailableCards"), availableCards);
  } else if (availableCards == 1) {
    text = engine::Format(words.Get("Gat_AvailableCard"), 1);
  } else {
    text = engine::Format(words.Get("Gat_PayforCard"), currentPrice);
  }
  SetText("banner/label", std::move(text));
  // The check for an empty list matters: with no cards bound, 0 >= 0 would hold and the banner
  // would go away at once.
  if (totalCardsFlipped >= static_cast<int>(cards.size()) && !cards.empty()) SlideBannerAway();
}

void UIGatchaViewControllerQix::SlideBannerAway() {
  Widget* banner = Part("banner");
  if (banner == nullptr) return;
  Root().Tweens().KillAll(*banner);
  Root()
      .Tweens()
      .TweenPosition(*banner, {banner->position.x, banner->position.y + kBannerHiddenLift}, kSlideSeconds)
      .SetIgnoreTimeScale()
      .OnComplete([this] { Hide("banner"); });
}

// ---------------------------------------------------------------- opening a card

void UIGatchaViewControllerQix::OnCardPressed(int index) {
  if (index < 0 || index >= static_cast<int>(cards.size()) || leaving_) return;
  GatchaCard& card = cards[static_cast<std::size_t>(index)];
  // Covers a press within the lock, a press before the deal is over, and a press on a card that is
  // open or on its way.
  if (!canSwitchCard || !canSwitchCard2 || card.isFlipped || card.isOpening) return;
  // The price matters only once the free cards are used up; a bank that holds exactly the price is
  // enough.
  if (availableCards <= 0 && BankedCoins() < currentPrice) return;
  canSwitchCard = false;
  // Refresh counts this down and then lets the next press through.
  lockSeconds_ = kSwitchLockSeconds;
  if (gatchaCounter == 0) {
    // The first card ever opened always gives a head start.
    gatchaCounter = 1;
    engine::PlayerPrefs::SetInt(kCounterKey, 1);
    engine::PlayerPrefs::Save();
    card.data = GatchaDataSet{GatchaType::HeadStart, 1, 0, true};
    // The prize drawn by Reset was already described, so its text and icon have to be rebuilt for
    // the replacement.
    DescribePrize(card);
  }
  // Charged now, not when the key lands: a second press during the flight sees the new bank.
  const int key = availableCards > 0 ? currentKey++ : kKeyCount - 1;
  // The key above had to be picked before the charge: ChargeForCard lowers availableCards, and the
  // last free card would otherwise fly the paid card's key.
  card.isOpening = true;
  ChargeForCard();
  FlyKey(index, key);
}

// Takes either coins or one free card, never both. The caller has already checked that the bank
// covers the price.
void UIGatchaViewControllerQix::ChargeForCard() {
  GameProfile* profile = Profile();
  if (availableCards <= 0) {
    cardFromRun = false;
    const std::int32_t price = currentPrice;
    if (profile != nullptr) profile->UpdateCoinsPostSession(-price, true);
    // The run's own total follows the bank down; maxCoinScoreThisRun keeps the higher figure for
    // leaving.
    if (GamePlayer* runner = Runner()) runner->CoinCountTotal = SafeMath::SaturatingAdd(runner->CoinCountTotal, -price);
    ShowBank();
    // Each paid card costs twice the one before: from a starting price of 100 the next ones cost
    // 200, 400 and 800. Saturating keeps a long series from overflowing.
    currentPrice = SafeMath::SaturatingMultiply(currentPrice, 2);
    ObjectivesDataUpdater::AddToGenericStat(ObjectiveType::PaidDestinyCard, 1.0f);
    return;
  }
  --availableCards;
  if (profile != nullptr) profile->Player().PopChanceToken();
  ObjectivesDataUpdater::AddToGenericStat(ObjectiveType::UsedDestinyCard, 1.0f);
  if (availableCards > 0) return;
  if (!noCardsDisplayed) {
    // Only noted here, since the card is still closed; FlipCardComplete raises the notice after
    // the prize has been given.
    showNoMoreCards = true;
  } else {
    currentPrice = startingPrice;
    UpdateLabel();
    ShowNext();
  }
}

void UIGatchaViewControllerQix::FlyKey(int index, int key) {
  Widget* keyWidget = Part("keys/key" + std::to_string(key));
  const GatchaCard& card = cards[static_cast<std::size_t>(index)];
  if (keyWidget == nullptr) {
    // Without a key to fly the card opens at once, so a card already paid for is never left
    // waiting.
    OnKeyArrived(index, key);
    return;
  }
  keyWidget->position = keyHomes_[static_cast<std::size_t>(key)];
  keyWidget->SetActive(true);
  SetActive(card.fx.Get(), true);
  Root()
      .Tweens()
      .TweenPosition(*keyWidget, card.origLocalPos, kKeyFlightSeconds)
      .SetEase(engine::ui::Ease::OutQuad)
      .SetIgnoreTimeScale()
      .OnComplete([this, index, key] { OnKeyArrived(index, key); });
}

void UIGatchaViewControllerQix::OnKeyArrived(int index, int key) {
  Hide("keys/key" + std::to_string(key));
  FlipCard(index);
}

void UIGatchaViewControllerQix::FlipCard(int index) {
  GatchaCard& card = cards[static_cast<std::size_t>(index)];
  // Keeps a card from being counted and paid out twice.
  if (card.isFlipped) return;
  card.isOpening = false;
  card.isFlipped = true;
  // Raised before UpdateLabel, which compares it with the number of cards to decide whether the
  // banner slides away.
  ++totalCardsFlipped;
  UpdateLabel();
  SetActive(card.fx.Get(), false);
  const bool empty = card.data.type == GatchaType::EMPTY;
  PlayEffect(empty ? Effects::qix_Poof_activate : Effects::qix_UI_Menu_levelUp);
  SetActive(empty ? card.fxEmpty.Get() : card.fxOpenBox.Get(), true);
  ShowPrize(card);
  Widget* root = card.root.Get();
  if (root == nullptr) {
    // With no widget to turn, the prize is still given straight away.
    FlipCardComplete(index);
    return;
  }
  // The box turns over: it narrows to nothing and widens again open.
  Root().Tweens().TweenScale(*root, {0.0f, card.origScale.y}, kFlipSeconds * 0.5f).SetIgnoreTimeScale();
  // Delayed by half the flip so that the two tweens do not pull at the scale together: in a flip
  // of 0.4 seconds the first runs to 0.2 and this one from 0.2 to 0.4.
  Root()
      .Tweens()
      .TweenScale(*root, card.origScale, kFlipSeconds * 0.5f)
      .SetDelay(kFlipSeconds * 0.5f)
      .SetIgnoreTimeScale()
      .OnComplete([this, index] { FlipCardComplete(index); });
}

void UIGatchaViewControllerQix::FlipCardComplete(int index) {
  const GatchaCard& card = cards[static_cast<std::size_t>(index)];
  GameProfile* profile = Profile();
  GamePlayer* runner = Runner();
  switch (card.data.type) {
    case GatchaType::EMPTY: break;
    case GatchaType::COINS:
      if (profile != nullptr) profile->UpdateCoinsPostSession(card.prizeAmount, true);
      if (runner != nullptr) {
        runner->CoinCountTotal = SafeMath::SaturatingAdd(runner->CoinCountTotal, card.prizeAmount);
        // Raised only by winnings, so coins spent on cards never lower it.
        maxCoinScoreThisRun = std::max(maxCoinScoreThisRun, runner->CoinCountTotal);
      }
      ShowBank();
      break;
    case GatchaType::SCORE_BONUS:
      if (runner != nullptr) runner->AddScore(card.prizeAmount, true);
      break;
    case GatchaType::HeadStart:
    case GatchaType::BigHeadStart:
    case GatchaType::StumbleProof:
    case GatchaType::ThirdEye:
      if (const std::optional<RankRewardType> kind = RewardKindOf(card.data.type); kind && profile != nullptr) {
        ConsumableRewards::Earn(profile->Player(), *kind, card.prizeAmount);
      }
      break;
  }
  SaveProgress();
  // After any card, not only an empty one: else the last free card's prize leaves the
  // player without the notice and so without the way on.
  if (showNoMoreCards) NoMoreCards();
}

// The card's cost and prize reach the disk with it, whatever happens next.
void UIGatchaViewControllerQix::SaveProgress() {
  Save();
  engine::PlayerPrefs::Save();
}

// Writes the profile only; the counters kept in PlayerPrefs need their own save, which
// SaveProgress adds.
void UIGatchaViewControllerQix::Save() {
  if (GameProfile* profile = Profile()) profile->Serialize();
}

// ---------------------------------------------------------------- the notice

void UIGatchaViewControllerQix::NoMoreCards() {
  showNoMoreCards = false;
  // Stored, so the notice comes up once and later visits go straight to the next button when the
  // free cards run out.
  engine::PlayerPrefs::SetInt(kNoCardsKey, 1);
  engine::PlayerPrefs::Save();
  noCardsDisplayed = true;
  UpdateLabel();
  Widget* notice = Part("no_more_cards");
  if (notice == nullptr) {
    // The next button otherwise appears when the notice is dismissed, so without a notice it has
    // to be shown here.
    ShowNext();
    return;
  }
  noticeUp_ = true;
  notice->alpha = 0.0f;
  notice->SetActive(true);
  Root().Tweens().KillAll(*notice);
  Root().Tweens().TweenAlpha(*notice, 1.0f, kFadeSeconds).From(0.0f).SetIgnoreTimeScale();
}

void UIGatchaViewControllerQix::OnNoCardsPressed() {
  // Also guarantees that the notice exists, which the lines below rely on.
  if (!IsNoMoreCardsShowing()) return;
  Widget* notice = Part("no_more_cards");
  // Lowered before the fade: the widget stays active until the fade ends, and a second press or
  // the back key must not dismiss it again.
  noticeUp_ = false;
  Root().Tweens().KillAll(*notice);
  Root()
      .Tweens()
      .TweenAlpha(*notice, 0.0f, kFadeSeconds)
      .SetIgnoreTimeScale()
      .OnComplete([this] {
        if (Widget* n = Part("no_more_cards")) {
          n->SetActive(false);
          n->alpha = 1.0f;
        }
      });
  ShowNext();
}

bool UIGatchaViewControllerQix::IsNoMoreCardsShowing() const {
  const Widget* notice = Part("no_more_cards");
  return noticeUp_ && notice != nullptr && notice->ActiveInHierarchy();
}

bool UIGatchaViewControllerQix::IsInstructionsShowing() const {
  const Widget* panel = Part("instructions");
  return panel != nullptr && panel->ActiveInHierarchy();
}

bool UIGatchaViewControllerQix::IsNextShowing() const {
  const Widget* next = Part("next");
  return next != nullptr && next->ActiveInHierarchy();
}

void UIGatchaViewControllerQix::OnEscapeButtonClickedModel(engine::ui::BackKeyPress& press) {
  // The press stays unhandled unless the notice is up, and is claimed only when it dismissed
  // something.
  if (!IsNoMoreCardsShowing()) return;
  OnNoCardsPressed();
  press.handled = true;
}

// ---------------------------------------------------------------- leaving

bool UIGatchaViewControllerQix::AnyCardOpening() const {
  return std::any_of(cards.begin(), cards.end(), [](const GatchaCard& card) { return card.isOpening; });
}

void UIGatchaViewControllerQix::OnNextPressed() {
  // A card on its way open finishes first: its prize is paid for.
  if (leaving_ || AnyCardOpening()) return;
  leaving_ = true;
  // Stays false until the next deal is complete, so no card can be bought during the reveal.
  canSwitchCard2 = false;
  Hide("next");
  RevealNext();
}

// The closed cards turn over one after another, showing what they held; nothing is given.
void UIGatchaViewControllerQix::RevealNext() {
  const auto closed = std::find_if(cards.begin(), cards.end(), [](const GatchaCard& c) { return !c.isFlipped; });
  if (closed == cards.end()) {
    Root()
        .Tweens()
        .Wait(kHoldAfterRevealSeconds, Screen())
        .SetIgnoreTimeScale()
        .OnComplete([this] { OnRemoveGatcha(); });
    return;
  }
  // Marked before the wait, so the next call finds the following card and the chain ends when none
  // is left closed. totalCardsFlipped is left alone because the card was not opened by the player.
  closed->isFlipped = true;
  ShowPrize(*closed);
  // Dimmed to set it apart from the opened cards; OnRemoveGatcha restores full alpha, which
  // CloseCard does not.
  if (Widget* root = closed->root.Get()) root->alpha = 0.6f;
  Root()
      .Tweens()
      .Wait(kRevealStagger, Screen())
      .SetIgnoreTimeScale()
      .OnComplete([this] { RevealNext(); });
}

void UIGatchaViewControllerQix::OnRemoveGatcha() {
  // Coins paid for cards do not lower the run's result.
  if (GamePlayer* runner = Runner()) runner->CoinCountTotal = maxCoinScoreThisRun;
  visible = false;
  Save();
  engine::PlayerPrefs::Save();
  for (GatchaCard& card : cards) {
    if (Widget* root = card.root.Get()) root->alpha = 1.0f;
  }
  // Raised last, so handlers find the coin total restored, the profile saved and the cards at full
  // alpha.
  onLeft.Raise();
}

void UIGatchaViewControllerQix::Refresh(float dt, float unscaledDt) {
  if (canSwitchCard || lockSeconds_ <= 0.0f) return;
  // Unscaled time lets the lock run out even when game time is slowed or stopped. Once it falls to
  // zero or below, the check above returns early, so CanSwitchCard is called once per lock.
  lockSeconds_ -= unscaledDt;
  if (lockSeconds_ <= 0.0f) CanSwitchCard();
}
