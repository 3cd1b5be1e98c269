#pragma once

#include <string>
#include <string_view>

namespace engine::ui {

// The two fonts every label draws with. A label names one through its `font` field: empty
// (or "main") for the main font, "title" for the title font; any other name, such as a
// system-font name, draws with the main font. The game points the two at other font files
// when the language needs other glyphs; the front-end reads the file of each label's font
// every frame, so a switch shows at once. Main thread only.
class MasterFonts {
 public:
  enum class Slot { Main, Title, Count };

  static constexpr std::string_view kMainName = "main";
  static constexpr std::string_view kTitleName = "title";

  static Slot SlotFor(std::string_view labelFont);
  // The font file of the slot; empty until the game set one (the front-end keeps its own).
  static const std::string& File(Slot slot);
  static const std::string& FileFor(std::string_view labelFont) { return File(SlotFor(labelFont)); }
  static void SetFile(Slot slot, std::string_view file);
  // Counts the changes, so a reader can tell a switch happened.
  static int Generation();

  static void Reset();
};

}  // namespace engine::ui
