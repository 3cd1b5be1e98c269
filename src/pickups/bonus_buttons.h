#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pickups/ability_used.h"

class BaseConsumable;
class PlayerStats;

// The buttons of the in-run bonus bar.
enum class BonusButton {
  DoubleCoins,
  Discount,
  PowerDuration,
  CoinMeterSpeed,
  Luck,
  HeadStart,
  BigHeadStart,
  BonusMultiplier,
  StumbleProof,
  ThirdEye,
};

// How the HUD draws the bar. The bar decides what is shown; the view only shows it.
class BonusButtonsView {
 public:
  virtual ~BonusButtonsView() = default;
  virtual void ShowButton(BonusButton button, int count) = 0;
  virtual void HideButton(BonusButton button) = 0;
  virtual void ShowGemCount(int gems) = 0;
  virtual void HideGemCount() = 0;
  // The label of a used consumable or modifier (its title, for the HUD to localise).
  virtual void ShowLabel(std::string_view text) = 0;
  virtual void HidePickupLabels() = 0;
  virtual void RestartIconBlink() = 0;
  virtual void DisableFastTravelButton(int destinationEnvironmentSetId) = 0;
  virtual void CloseFastTravelButtons() = 0;
};

// The in-run bar of consumables and modifiers: shown at run start, hidden by itself seven
// seconds later. A plain object with the bar's state and actions; the HUD binds its buttons
// to the actions and draws through `BonusButtonsView`. One exists while the HUD does.
class BonusButtons {
 public:
  static constexpr float kAutoHideSeconds = 7.0f;
  static constexpr float PIXELS_TO_OFFSCREEN = 150.0f;
  static constexpr float ANIMATION_BOUNCINESS = 1.5f;
  static constexpr float ANIMATION_SPEED = 3.0f;

  static BonusButtons* main() { return main_; }

  explicit BonusButtons(BonusButtonsView* view = nullptr);
  // The HUD that draws the bar; none draws nothing.
  void SetView(BonusButtonsView* view) { view_ = view; }
  BonusButtonsView* View() const { return view_; }
  ~BonusButtons();
  BonusButtons(const BonusButtons&) = delete;
  BonusButtons& operator=(const BonusButtons&) = delete;

  // The authored ids of the modifiers' artifacts and of the consumables on the bar.
  int DoubleCoinsID = 0;
  int DiscountID = 1;
  int PowerDurationID = 2;
  int CoinMeterSpeedID = 3;
  int LuckID = 4;
  int HeadStartID = 0;
  int BigHeadStartID = 1;
  int BonusMultiplierID = 2;
  int StumbleProofID = 3;
  int ThirdEyeID = 5;

  std::vector<BonusButton> purchasedModifiers;
  std::vector<BonusButton> purchasedConsumables;
  int UsedAbilityFlags = 0;

  // Run start: modifiers, bonus multiplier, third eye and the run's flags are cleared.
  // Call after the runner has taken its score multiplier for the run.
  void OnRunStart();
  void ShowAllButtons();
  void HideConsumableAndModifierButtons();  // after the delay
  void HideConsumableAndModifierButtonsNow();
  void CancelHideConsumableAndModifierButtons();
  // The automatic hide counts down in game time.
  void Step(float deltaTime);
  bool IsShown() const { return shown_; }
  bool IsHidePending() const { return hideTimer_.has_value(); }

  bool CanShowConsumables() const;
  bool CanShowModifiers() const;

  void UseHeadStart();
  void UseBigHeadStart();
  void UseBonusMultiplier();
  void UseStumbleProof();
  void UseThirdEye();
  void TriggerTripleCoins();
  void TriggerDiscount();
  void TriggerPowerDuration();
  void TriggerCoinMeterSpeed();
  void TriggerLuck();
  // A fast-travel button: spends that destination's ticket and starts the journey.
  bool FastTravelTo(int destinationEnvironmentSetId);
  // The environment a fast-travel button offers from `currentEnvironmentSetId`: the first
  // other one, in set order, the player holds a ticket to; -1 for none.
  static int FastTravelDestination(const PlayerStats& player, int currentEnvironmentSetId);

  void HideHeadStarts();
  void HideDiscountButton();
  void AddAbilityUsedFlag(AbilityUsed flag);
  void ResetAbilityUsedFlags() { UsedAbilityFlags = 0; }
  void UpdateGemCount();

  // The tutorial that introduces the bar: the first modifier used closes it, stores its
  // setting and gives its consumable.
  void BeginTutorial(std::string settingKey, int consumableId);
  bool IsTutorialRunning() const { return tutorial_.has_value(); }

 private:
  struct ConsumableUse {
    int id;
    BonusButton button;
    bool playsSound;
    std::array<AbilityUsed, 2> flags;
  };
  struct ModifierUse {
    int id;
    BonusButton button;
    AbilityUsed flag;
    bool refreshesCoinUpgrades;
  };
  struct Tutorial {
    std::string settingKey;
    int consumableId;
  };

  bool UseConsumable(const ConsumableUse& use);
  void TriggerModifier(const ModifierUse& use);
  void ShowButton(BonusButton button, int count, std::vector<BonusButton>& shown);
  void HideButton(BonusButton button);
  void AfterHeadStart(BonusButton otherButton);
  void CloseTutorial();

  static inline BonusButtons* main_ = nullptr;
  BonusButtonsView* view_;
  bool shown_ = false;
  std::optional<float> hideTimer_;
  std::optional<Tutorial> tutorial_;
  std::vector<std::shared_ptr<BaseConsumable>> activeConsumables_;
};
