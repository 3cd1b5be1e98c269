/*
 * Raises the click signal while the button is enabled and active.
 */
#include "engine/ui/button.h"

namespace engine::ui {

bool Button::Click() {
  if (!IsEnabled() || !ActiveInHierarchy()) return false;
  onClick.Raise(*this);
  return true;
}

}  // namespace engine::ui
