/*
 * Keeps the state a windowless run waits on. Hint panels are handed out hidden for the run to
 * fade, a message starts a countdown that Step runs down, and counters and last texts record what
 * was shown. Ability tutorials are marked as played on the shared controller within the same call.
 */
#include "game/headless_hud.h"

#include "pickups/bonus_buttons.h"
#include "run/game_controller.h"

namespace game {

namespace {
// Lessons restart after deaths, so a tutorial shows a few dozen panels at most.
constexpr std::size_t kHintRoom = 64;
}  // namespace

HeadlessHud::HeadlessHud() { hintsShown_.reserve(kHintRoom); }

void HeadlessHud::Step(float dt) {
  // May end slightly below zero; the label counts as visible only above zero, so no clamp is
  // needed.
  if (labelTimeLeft_ > 0.0f) labelTimeLeft_ -= dt;
}

void HeadlessHud::Clear() {
  panels_ = {};
  prompts_ = {};
  hintsShown_.clear();
  lastMessage_.clear();
  labelTimeLeft_ = 0.0f;
  abilityTutorials_ = {};
  envChangeHuds_ = 0;
  lastEnvChangeText_.clear();
  countLabelsShown_ = true;
}

void HeadlessHud::ShowEnvChangeHud(std::string_view localisedKey) {
  envChangeHuds_ += 1;
  lastEnvChangeText_.assign(localisedKey);
}

void HeadlessHud::ShowEnvProgress(std::string_view icon, std::string_view titleKey) {
  envProgressShown_ = true;
  envProgress_ = 0.0f;
  envProgressIcon_.assign(icon);
}

const BonusButtons* HeadlessHud::BonusBarButtons() const { return BonusButtons::main(); }

bool HeadlessHud::TutorialButtonVisible(bool utility) const {
  const BonusButtons* bar = BonusBarButtons();
  if (bar == nullptr || !bar->IsShown()) return false;
  return utility ? bar->CanShowConsumables() : bar->CanShowModifiers();
}

void HeadlessHud::ShowAbilityTutorial(bool isUtility) {
  abilityTutorials_[isUtility ? 1 : 0] += 1;
  GameController* controller = GameController::SharedInstance;
  if (controller != nullptr) {
    if (isUtility) {
      controller->MarkUtilityTutorialPlayed();
    } else {
      controller->MarkAbilityTutorialPlayed();
    }
  }
  countLabelsShown_ = true;
  collectCoinsHint_ = false;
}

// A hint reuses its one panel, so a pointer from an earlier showing sees this reset too.
TutorialPanel* HeadlessHud::Show(Hint hint) {
  TutorialPanel& panel = panels_[static_cast<std::size_t>(hint)];
  panel.visible = false;
  panel.alpha = 0.0f;
  hintsShown_.push_back(hint);
  return &panel;
}

void HeadlessHud::ShowTutorialMessage(std::string_view localisedKey, TutorialMessageType) {
  lastMessage_.assign(localisedKey);
  // 1.5 s of hold plus 0.5 s of fade: a new message restarts the full 2.0 s.
  labelTimeLeft_ = kMessageHoldSeconds + kMessageFadeSeconds;
}

}  // namespace game
