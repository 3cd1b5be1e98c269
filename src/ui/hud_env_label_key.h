#pragma once

#include <string>
#include <string_view>

#include "engine/ui/label.h"
#include "localisation/ui_localize.h"

// Gives a label of the HUD's environment panels a localised key: it follows language switches.
inline void SetHudLabelKey(engine::ui::Label* label, std::string_view key) {
  if (label == nullptr) return;
  if (auto* words = label->GetComponent<UILocalize>()) {
    words->SetEnabled(true);
    words->SetKey(std::string(key));
  } else {
    label->AddComponent<UILocalize>(std::string(key)).Localize();
  }
}
