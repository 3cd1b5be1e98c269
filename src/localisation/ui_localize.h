#pragma once

#include <string>
#include <string_view>

#include "engine/ui/component.h"
#include "engine/ui/layout_loader.h"

// Keeps a label's text in the current language: the label shows the dictionary text of
// `key`, refreshed when the widget is switched on and when the language changes.
// Layouts attach it as "components": [{"type": "UILocalize", "key": "Btn_Play"}]; a bare
// "UILocalize" takes the label's layout text as its key.
class UILocalize : public engine::ui::Component {
 public:
  static constexpr const char* kTypeName = "UILocalize";
  static constexpr const char* kRefreshMessage = "OnLocalize";

  explicit UILocalize(std::string key = {});

  const std::string& Key() const { return key_; }
  void SetKey(std::string key);
  // Writes the text of the current language into the widget.
  void Localize();

  void Update(float dt, float unscaledDt) override;

  // Lets layouts loaded by `loader` attach the component.
  static void RegisterWith(engine::ui::LayoutLoader& loader);
  // Gives every label of `tree` whose layout text is a key without a UILocalize one.
  static void AttachToLabels(engine::ui::Widget& tree);

 private:
  std::string key_;
  std::string language_;
};
