/*
 * Keeps one font file name per slot in a single static object shared by the static methods. A
 * label's font name picks the slot, the slot indexes the array, and a changed file raises the
 * generation.
 */
#include "engine/ui/master_fonts.h"

#include <array>

namespace engine::ui {
namespace {

struct MasterFontFiles {
  std::array<std::string, static_cast<std::size_t>(MasterFonts::Slot::Count)> files;
  int generation = 0;
};

MasterFontFiles& Files() {
  static MasterFontFiles files;
  return files;
}

}  // namespace

MasterFonts::Slot MasterFonts::SlotFor(std::string_view labelFont) {
  return labelFont == kTitleName ? Slot::Title : Slot::Main;
}

// `Slot::Count` is one past the array, so `at` throws for it.
const std::string& MasterFonts::File(Slot slot) { return Files().files.at(static_cast<std::size_t>(slot)); }

void MasterFonts::SetFile(Slot slot, std::string_view file) {
  std::string& current = Files().files.at(static_cast<std::size_t>(slot));
  // Setting the same file again must not look like a switch to readers of the generation.
  if (current == file) return;
  current = std::string(file);
  ++Files().generation;
}

int MasterFonts::Generation() { return Files().generation; }

void MasterFonts::Reset() { Files() = {}; }

}  // namespace engine::ui
