#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::ui {

class Widget;

// The optional argument of a named message; empty when the sender gives none.
using MessageArg = std::any;
using MessageHandler = std::function<void(const MessageArg&)>;

// Behaviour attached to a widget and found by its name. A component receives named
// messages through the handlers it registers, and a per-frame Update while its widget is
// active and the component is enabled.
class Component {
 public:
  explicit Component(std::string name) : name_(std::move(name)) {}
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  const std::string& Name() const { return name_; }
  Widget* Owner() const { return owner_; }

  bool IsEnabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  // Enabled, and its widget is active through all its parents.
  bool IsActiveAndEnabled() const;

  // A second handler for the same message replaces the first.
  void On(std::string message, MessageHandler handler);
  bool Handles(std::string_view message) const;
  // Calls the handler for `message`, if any; true when there was one.
  bool Receive(std::string_view message, const MessageArg& arg);

  virtual void Update(float dt, float unscaledDt) {}
  // Called by the interface root before the first Update after the component was enabled
  // or its widget switched on (and before its very first Update).
  virtual void OnEnable() {}

 private:
  friend class Widget;
  friend class UiRoot;

  // The interface frame of the last Update; a gap means the component was off in between.
  std::int64_t lastUpdateFrame_ = -2;

  std::string name_;
  Widget* owner_ = nullptr;
  bool enabled_ = true;
  std::vector<std::pair<std::string, MessageHandler>> handlers_;
};

}  // namespace engine::ui
