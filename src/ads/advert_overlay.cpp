/*
 * Builds one hidden panel and uses it again for each advert. Open stores the format, the wait and
 * the callback, Tick runs the wait down to zero, and Close hides the panel and reports the result.
 * The seconds left decide both what the player reads and whether closing counts as finished or
 * skipped. The close button and the back key both go through Close, so the same rules hold for
 * each.
 */
#include "ads/advert_overlay.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <memory>
#include <utility>

#include "engine/text_format.h"
#include "engine/ui/button.h"
#include "engine/ui/component.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "localisation/localization.h"

using engine::ui::Button;
using engine::ui::Label;
using engine::ui::Sprite;
using engine::ui::Widget;

namespace {

void Stretch(Widget& widget) {
  widget.anchorMin = {0.0f, 0.0f};
  widget.anchorMax = {1.0f, 1.0f};
  widget.size = {0.0f, 0.0f};
}

// The label spans the panel's width less 80 units, and y is its offset from mid-height, positive
// upwards.
Label& AddLabel(Widget& parent, const char* name, float y, int fontSize) {
  Label& label = parent.Add<Label>(name);
  label.anchorMin = {0.0f, 0.5f};
  label.anchorMax = {1.0f, 0.5f};
  label.size = {-80.0f, 60.0f};
  label.position = {0.0f, y};
  label.fontSize = fontSize;
  label.SetDepth(2);
  return label;
}

std::string Word(std::string_view key) { return Localization::SharedInstance().Get(key); }

}  // namespace

AdvertOverlay::AdvertOverlay(engine::ui::UiRoot& root) {
  auto panel = std::make_unique<Widget>(engine::ui::WidgetType::Panel, "advert_overlay");
  Stretch(*panel);
  panel->SetDepth(kDepth);
  panel->layer = kLayer;
  // Modal too: whatever dialog is open below, only the advert takes the pointer.
  panel->modal = true;
  // The backdrop takes every press aimed at the game behind the advert.
  Sprite& backdrop = panel->Add<Sprite>("backdrop");
  Stretch(backdrop);
  backdrop.spriteName = "black";
  backdrop.color = {0.08f, 0.1f, 0.16f, 0.96f};
  backdrop.interactive = true;
  Sprite& card = panel->Add<Sprite>("card");
  card.anchorMin = card.anchorMax = {0.5f, 0.5f};
  card.size = {760.0f, 360.0f};
  card.spriteName = "dialog_back";
  card.SetDepth(1);
  AddLabel(*panel, "title", 110.0f, 40);
  AddLabel(*panel, "body", 30.0f, 28);
  AddLabel(*panel, "countdown", -50.0f, 30);
  Button& close = panel->Add<Button>("close");
  close.anchorMin = close.anchorMax = {0.5f, 0.5f};
  close.size = {240.0f, 80.0f};
  close.position = {0.0f, -130.0f};
  close.normalSprite = "btn_red";
  close.pressedSprite = "btn_red_pressed";
  close.SetDepth(3);
  Label& closeLabel = close.Add<Label>("label");
  Stretch(closeLabel);
  closeLabel.fontSize = 30;
  close.onClick.Connect([this](Button&) { Close(); });
  // The back key belongs to the advert while it is open: it presses the close button (an
  // interstitial still counting down ignores it), and never reaches a dialog or the run below.
  auto& backKey = panel->AddComponent<engine::ui::Component>("AdvertBackKey");
  backKey.On(std::string(engine::ui::UiRoot::kBackMessageModal), [this](const engine::ui::MessageArg& arg) {
    // The message carries a pointer to the key press, so the cast yields a pointer to that
    // pointer, or null when the argument holds another type. Both levels are tested before use.
    auto* const* press = std::any_cast<engine::ui::BackKeyPress*>(&arg);
    if (press == nullptr || *press == nullptr || (*press)->handled || !IsOpen()) return;
    (*press)->handled = true;
    Close();
  });
  Widget& attached = root.Attach(std::move(panel));
  attached.SetActive(false);
  panel_ = &attached;
}

AdvertOverlay::~AdvertOverlay() {
  if (Widget* panel = panel_.Get()) panel->Destroy();
}

bool AdvertOverlay::IsOpen() const {
  const Widget* panel = panel_.Get();
  return panel != nullptr && panel->ActiveSelf();
}

bool AdvertOverlay::Open(std::string_view network, AdvertFormat format, float seconds, Done done) {
  Widget* panel = panel_.Get();
  // On refusal the new callback is dropped uncalled, and the advert already open keeps its own
  // state.
  if (panel == nullptr || IsOpen()) return false;
  format_ = format;
  secondsLeft_ = seconds;
  // No countdown from zero up equals -1, so the ShowCountdown call below must write the texts even
  // if the last advert ended on the same number.
  shownWhole_ = -1;
  done_ = std::move(done);
  const bool rewarded = format == AdvertFormat::Rewarded;
  panel->Find<Label>("title")->SetText(engine::Format(Word("Lbl_AdvertTitle"), network));
  panel->Find<Label>("body")->SetText(Word(rewarded ? "Lbl_AdvertRewardedBody" : "Lbl_AdvertBody"));
  panel->SetActive(true);
  ShowCountdown();
  return true;
}

void AdvertOverlay::Tick(float realSeconds) {
  if (!IsOpen() || secondsLeft_ <= 0.0f) return;
  // Clamped at zero, the exact value that ShowCountdown and Close take as over; later ticks then
  // return early.
  secondsLeft_ = std::max(0.0f, secondsLeft_ - realSeconds);
  ShowCountdown();
}

void AdvertOverlay::ShowCountdown() {
  Widget* panel = panel_.Get();
  if (panel == nullptr) return;
  // Rounding up keeps the text and the result in step: 4.2 s reads as 5, 0.1 s still reads as 1,
  // and 0 appears only when the wait is really over.
  const int whole = static_cast<int>(std::ceil(secondsLeft_));
  // The labels are rewritten only when the whole number changes: going from 4.9 to 4.1 s touches
  // nothing, as both read 5.
  if (whole == shownWhole_) return;
  shownWhole_ = whole;
  const bool over = whole <= 0;
  const bool rewarded = format_ == AdvertFormat::Rewarded;
  std::string countdown;
  if (over) {
    countdown = Word(rewarded ? "Lbl_AdvertRewardEarned" : "Lbl_AdvertOver");
  } else {
    countdown = engine::Format(Word(rewarded ? "Lbl_AdvertRewardIn" : "Lbl_AdvertClosesIn"), whole);
  }
  panel->Find<Label>("countdown")->SetText(std::move(countdown));
  auto* close = panel->Find<Button>("close");
  // A rewarded advert can be left at any time, so its button is there from the start and only its
  // caption changes.
  close->SetActive(over || rewarded);
  close->Find<Label>("label")->SetText(Word(over ? "Btn_AdvertClose" : "Btn_AdvertSkip"));
}

void AdvertOverlay::Close() {
  Widget* panel = panel_.Get();
  if (panel == nullptr || !IsOpen()) return;
  // An interstitial's button only shows once its wait is over.
  if (format_ == AdvertFormat::Interstitial && secondsLeft_ > 0.0f) return;
  // Hidden before the callback runs, so IsOpen is already false there and the callback may open
  // another advert.
  panel->SetActive(false);
  const AdvertResult result = secondsLeft_ <= 0.0f ? AdvertResult::Finished : AdvertResult::Skipped;
  // Moved to a local first, because a callback that calls Open assigns done_ and would otherwise
  // replace the function while it runs. The member is then emptied explicitly, since a moved-from
  // std::function is left in an unspecified state.
  Done done = std::move(done_);
  done_ = nullptr;
  if (done) done(result);
}
