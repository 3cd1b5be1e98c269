/*
 * Keeps a component's message handlers in a list with one entry per message name, which On fills
 * and Receive searches from the front. Being active depends on the component's own flag and on its
 * owner, so an unattached component is inactive.
 */
#include "engine/ui/component.h"

#include "engine/ui/widget.h"

namespace engine::ui {

bool Component::IsActiveAndEnabled() const {
  return enabled_ && owner_ != nullptr && owner_->ActiveInHierarchy();
}

void Component::On(std::string message, MessageHandler handler) {
  for (auto& entry : handlers_) {
    if (entry.first == message) {
      entry.second = std::move(handler);
      return;
    }
  }
  handlers_.emplace_back(std::move(message), std::move(handler));
}

bool Component::Handles(std::string_view message) const {
  for (const auto& entry : handlers_) {
    // An entry holding an empty function counts as no handler, so registering one mutes the
    // message.
    if (entry.first == message && entry.second) return true;
  }
  return false;
}

bool Component::Receive(std::string_view message, const MessageArg& arg) {
  for (const auto& entry : handlers_) {
    if (entry.first == message && entry.second) {
      // A copy, so a handler that replaces itself does not pull its own closure away.
      MessageHandler handler = entry.second;
      handler(arg);
      return true;
    }
  }
  return false;
}

}  // namespace engine::ui
