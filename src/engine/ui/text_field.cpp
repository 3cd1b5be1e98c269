/*
 * Holds the typed text apart from the prompt and rebuilds the label's text from both after each
 * edit, so backspace cannot eat into the prompt.
 */
#include "engine/ui/text_field.h"

namespace engine::ui {

TextField::TextField(std::string name, std::string prompt) : Label(std::move(name)), prompt_(std::move(prompt)) {
  interactive = true;
  alignment = Alignment::Left;
  Show();
}

void TextField::Insert(std::string_view typed) {
  for (char c : typed) {
    // Without the cast, bytes of multi-byte characters would be negative where `char` is signed
    // and be dropped as control characters.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) continue;
    if (typed_.size() >= maxLength) break;
    typed_ += c;
  }
  Show();
}

void TextField::Backspace() {
  if (typed_.empty()) return;
  // Whole characters go: continuation bytes of a multi-byte character go with their lead.
  std::size_t end = typed_.size() - 1;
  while (end > 0 && (static_cast<unsigned char>(typed_[end]) & 0xC0) == 0x80) --end;
  // For an "a" followed by a two-byte character, `end` goes from 2 to 1 and "a" remains.
  typed_.erase(end);
  Show();
}

void TextField::Submit() {
  // Copied and cleared first, so text a handler inserts is kept.
  const std::string line = typed_;
  Clear();
  onSubmit.Raise(line);
}

void TextField::Clear() {
  typed_.clear();
  Show();
}

void TextField::Show() { SetText(prompt_ + typed_); }

}  // namespace engine::ui
