#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/ui_root.h"

namespace engine::ui {

// The outcome of a driven action; on failure `reason` says why ("hidden: hud/pause_panel
// is inactive", "disabled", "masked by modal dialog_confirm", ...).
struct DriverResult {
  bool ok = false;
  std::string reason;

  explicit operator bool() const { return ok; }
  static DriverResult Ok() { return {true, {}}; }
  static DriverResult Fail(std::string why) { return {false, std::move(why)}; }
};

// Operates an interface as a player would, by widget path, for tests and scripted runs.
// A click goes through the real pointer path at the widget's centre, so everything that
// would stop a finger stops it too.
class UiTestDriver {
 public:
  explicit UiTestDriver(UiRoot& root) : root_(root) {}

  DriverResult Click(std::string_view path);
  // Moves a slider as a drag would (the value is clamped to 0..1).
  DriverResult SetSlider(std::string_view path, float value);
  // Opens a pop-up list and picks the item.
  DriverResult Choose(std::string_view path, std::string_view item);
  // Types into the text field at `path`, as the keyboard would while it shows.
  DriverResult Type(std::string_view path, std::string_view text);
  // Submits the text field's line (the return key).
  DriverResult Enter(std::string_view path);
  // Why the pointer could not reach this widget now; nothing when it can.
  std::optional<std::string> WhyUnreachable(std::string_view path) const;

  // A label's text; nothing when there is no label at the path.
  std::optional<std::string> Text(std::string_view path) const;
  bool IsShown(std::string_view path) const;

  bool PressBack() { return root_.PressBack(); }
  // One frame with the given scaled and real times.
  void Advance(float dt, float unscaledDt) { root_.Update(dt, unscaledDt); }
  // `seconds` of real time in frames of `frame` seconds, the game clock running at `timeScale`.
  void AdvanceFor(float seconds, float frame = 1.0f / 60.0f, float timeScale = 1.0f);

  UiRoot& Root() { return root_; }

 private:
  std::optional<std::string> Unreachable(const Widget* widget, std::string_view path) const;

  UiRoot& root_;
};

}  // namespace engine::ui
