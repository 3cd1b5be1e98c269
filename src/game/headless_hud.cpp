#include "game/headless_hud.h"

namespace game {

namespace {
// Lessons restart after deaths, so a tutorial shows a few dozen panels at most.
constexpr std::size_t kHintRoom = 64;
}  // namespace

HeadlessHud::HeadlessHud() { hintsShown_.reserve(kHintRoom); }

void HeadlessHud::Step(float dt) {
  if (labelTimeLeft_ > 0.0f) labelTimeLeft_ -= dt;
}

void HeadlessHud::Clear() {
  panels_ = {};
  prompts_ = {};
  hintsShown_.clear();
  lastMessage_.clear();
  labelTimeLeft_ = 0.0f;
  collectCoinsHint_ = false;
}

TutorialPanel* HeadlessHud::Show(Hint hint) {
  TutorialPanel& panel = panels_[static_cast<std::size_t>(hint)];
  panel.visible = false;
  panel.alpha = 0.0f;
  hintsShown_.push_back(hint);
  return &panel;
}

void HeadlessHud::ShowTutorialMessage(std::string_view localisedKey, TutorialMessageType) {
  lastMessage_.assign(localisedKey);
  labelTimeLeft_ = kMessageHoldSeconds + kMessageFadeSeconds;
}

}  // namespace game
