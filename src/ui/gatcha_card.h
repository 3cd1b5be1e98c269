#pragma once

#include <cstdint>
#include <string>

#include "engine/ui/widget.h"
#include "ui/gatcha_data_set.h"

// One card on the card-flip table: its place as authored, whether it is open, the prize drawn
// for it and the widgets that show it (the prize label and icon, the box picture and three
// effects: the flight glow, the open box and the empty box).
struct GatchaCard {
  engine::ui::WidgetRef root;
  engine::ui::Vec2 origLocalPos{0.0f, 0.0f};
  engine::ui::Vec2 origScale{1.0f, 1.0f};
  bool isFlipped = false;
  // Paid for (or its token used) and waiting for its key: no second press opens it again.
  bool isOpening = false;
  GatchaDataSet data;
  // What the prize gives: the drawn amount, a score bonus already multiplied.
  std::int32_t prizeAmount = 0;
  std::string prizeText;
  std::string prizeIcon;
  engine::ui::WidgetRef label;
  engine::ui::WidgetRef icon;
  engine::ui::WidgetRef musicBox;
  engine::ui::WidgetRef fx;
  engine::ui::WidgetRef fxOpenBox;
  engine::ui::WidgetRef fxEmpty;
};
