/*
 * Turns widget paths into pointer events, text field calls and frame updates on one UiRoot,
 * reporting failures as text. Pointer actions first pass through Unreachable, which tests one
 * obstacle at a time and names the first it meets, then send press and release to the root at
 * points taken from the widget's rectangle. Typing and submitting bypass the pointer and need only
 * an active text field. No action runs a frame itself, so anything that depends on time moves on
 * through AdvanceFor or Advance.
 */
#include "engine/ui/ui_test_driver.h"

#include <algorithm>
#include <cmath>

#include "engine/text_format.h"
#include "engine/ui/control.h"
#include "engine/ui/label.h"
#include "engine/ui/popup_list.h"
#include "engine/ui/slider.h"
#include "engine/ui/text_field.h"

namespace engine::ui {

std::optional<std::string> UiTestDriver::Unreachable(const Widget* widget, std::string_view path) const {
  if (!widget) return Format("no widget at {0}", path);
  // The climb starts at the widget, so the message names the nearest inactive one, which may be a
  // panel far above the path asked for.
  for (const Widget* w = widget; w; w = w->Parent()) {
    if (!w->ActiveSelf() || w->IsDestroyed()) return Format("hidden: {0} is inactive", w->Path());
  }
  if (const auto* control = dynamic_cast<const Control*>(widget); control && !control->IsEnabled()) {
    return Format("disabled: {0}", path);
  }
  if (!widget->interactive) return Format("not clickable: {0}", path);
  // The modal itself and everything below it pass; a widget in any other branch is refused even
  // when it is drawn in plain view.
  if (const Widget* modal = root_.TopmostModal(); modal && modal != widget && !modal->IsAncestorOf(*widget)) {
    return Format("masked by modal {0}", modal->Path());
  }
  const int layer = widget->EffectiveLayer();
  // With a mask of 4 only layer 2 passes, since 1 << 2 is 4; layer 0 gives 1 and is refused.
  if ((root_.EventMask() & (1u << layer)) == 0) return Format("masked: layer {0} is outside the event mask", layer);
  const Rect rect = widget->WorldRect();
  const Rect screen{{0.0f, 0.0f}, root_.ScreenSize()};
  if (!screen.Contains(rect.Center())) return Format("off screen: {0}", path);
  // This comes last because a hit test tells only which widget won; the checks above give the more
  // precise reason when there is one.
  const Widget* hit = root_.HitTest(rect.Center());
  if (hit != widget) return Format("covered by {0}", hit ? hit->Path() : std::string("nothing (clipped)"));
  return std::nullopt;
}

std::optional<std::string> UiTestDriver::WhyUnreachable(std::string_view path) const {
  return Unreachable(root_.Find(path), path);
}

DriverResult UiTestDriver::Click(std::string_view path) {
  Widget* widget = root_.Find(path);
  // Unreachable also reports a null widget, so the dereference below is reached only with a real
  // one.
  if (auto why = Unreachable(widget, path)) return DriverResult::Fail(*why);
  const Vec2 at = widget->WorldRect().Center();
  root_.PointerDown(at);
  root_.PointerUp(at);
  return DriverResult::Ok();
}

namespace {

// Returns the field and leaves `failure` alone, or returns null with `failure` filled. In the
// first two cases `field` is already null, so only the hidden case needs its own return.
TextField* FieldAt(UiRoot& root, std::string_view path, DriverResult& failure) {
  Widget* widget = root.Find(path);
  auto* field = dynamic_cast<TextField*>(widget);
  if (widget == nullptr) {
    failure = DriverResult::Fail(Format("missing: {0}", path));
  } else if (field == nullptr) {
    failure = DriverResult::Fail(Format("not a text field: {0}", path));
  } else if (!field->ActiveInHierarchy()) {
    failure = DriverResult::Fail(Format("hidden: {0} is inactive", path));
    return nullptr;
  }
  return field;
}

}  // namespace

DriverResult UiTestDriver::Type(std::string_view path, std::string_view text) {
  DriverResult failure;
  TextField* field = FieldAt(root_, path, failure);
  if (field == nullptr) return failure;
  field->Insert(text);
  return DriverResult::Ok();
}

DriverResult UiTestDriver::Enter(std::string_view path) {
  DriverResult failure;
  TextField* field = FieldAt(root_, path, failure);
  if (field == nullptr) return failure;
  field->Submit();
  return DriverResult::Ok();
}

DriverResult UiTestDriver::SetSlider(std::string_view path, float value) {
  Widget* widget = root_.Find(path);
  auto* slider = dynamic_cast<Slider*>(widget);
  // A missing widget slips past this test on purpose and is reported by Unreachable, after which
  // `slider` cannot be null.
  if (widget && !slider) return DriverResult::Fail(Format("not a slider: {0}", path));
  if (auto why = Unreachable(widget, path)) return DriverResult::Fail(*why);
  // Press at the centre, then drag along the slider to where the value lies (the far ends
  // for values past 0 or 1, as a finger overshooting the track would).
  const Rect rect = slider->WorldRect();
  // Only NaN differs from itself; std::clamp would let it through into the target point, so it
  // becomes 0.
  const float t = value == value ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
  Vec2 target = rect.Center();
  if (slider->direction == FillDirection::Vertical) {
    target.y = rect.min.y + t * rect.Size().y;
  } else {
    // A track from x = 100 to 300 with value 0.25 puts the target at x = 150, with y left at the
    // centre.
    target.x = rect.min.x + t * rect.Size().x;
  }
  root_.PointerDown(rect.Center());
  root_.PointerMove(target);
  root_.PointerUp(target);
  return DriverResult::Ok();
}

DriverResult UiTestDriver::Choose(std::string_view path, std::string_view item) {
  Widget* widget = root_.Find(path);
  auto* list = dynamic_cast<PopupList*>(widget);
  if (widget && !list) return DriverResult::Fail(Format("not a pop-up list: {0}", path));
  if (auto why = Unreachable(widget, path)) return DriverResult::Fail(*why);
  // When the list holds the same text twice, the first one is chosen.
  const auto it = std::find(list->items.begin(), list->items.end(), item);
  if (it == list->items.end()) return DriverResult::Fail(Format("{0} has no item \"{1}\"", path, item));
  if (!list->IsOpen()) {
    const Vec2 at = list->WorldRect().Center();
    root_.PointerDown(at);
    root_.PointerUp(at);
  }
  const Vec2 at = list->ItemRect(static_cast<int>(it - list->items.begin())).Center();
  // Unreachable vouched only for the list's centre, so the row's own point is tested before the
  // press. Failing here does not close the list again.
  if (root_.HitTest(at) != list) return DriverResult::Fail(Format("item \"{0}\" of {1} is covered", item, path));
  root_.PointerDown(at);
  root_.PointerUp(at);
  return DriverResult::Ok();
}

std::optional<std::string> UiTestDriver::Text(std::string_view path) const {
  const auto* label = dynamic_cast<const Label*>(root_.Find(path));
  if (!label) return std::nullopt;
  return label->Text();
}

bool UiTestDriver::IsShown(std::string_view path) const {
  const Widget* widget = root_.Find(path);
  return widget && widget->ActiveInHierarchy();
}

void UiTestDriver::AdvanceFor(float seconds, float frame, float timeScale) {
  // Written as a negation so that NaN is refused along with zero and negative frames, which would
  // break the division below.
  if (!(frame > 0.0f)) return;
  // Whole frames, then what is left, so the clock lands on `seconds` and float drift adds
  // no stray frame.
  const int frames = static_cast<int>(std::floor(seconds / frame + 1e-4f));
  // Update takes game time first and real time second: a timeScale of 0 freezes the game clock
  // while real time still passes.
  for (int i = 0; i < frames; ++i) root_.Update(frame * timeScale, frame);
  // For 0.25 seconds in frames of 0.1, two whole frames run and about 0.05 is left. The rest can
  // come out slightly negative after the rounding allowance above, and then no extra frame runs.
  const float rest = seconds - static_cast<float>(frames) * frame;
  if (rest > 1e-6f) root_.Update(rest * timeScale, rest);
}

}  // namespace engine::ui
