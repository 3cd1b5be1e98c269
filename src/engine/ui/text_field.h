#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/ui/label.h"
#include "engine/ui/signal.h"

namespace engine::ui {

// A one-line text entry drawn as a label: the prompt followed by what was typed. Typing
// appends (control characters are dropped, the line is kept within `maxLength` bytes),
// backspace removes the last character, and submitting hands the line over and empties it.
class TextField : public Label {
 public:
  static constexpr std::size_t kDefaultMaxLength = 200;

  explicit TextField(std::string name, std::string prompt = "> ");

  void Insert(std::string_view typed);
  void Backspace();
  void Submit();
  void Clear();
  const std::string& Typed() const { return typed_; }

  std::size_t maxLength = kDefaultMaxLength;
  Signal<const std::string&> onSubmit;

 private:
  void Show();

  std::string prompt_;
  std::string typed_;
};

}  // namespace engine::ui
