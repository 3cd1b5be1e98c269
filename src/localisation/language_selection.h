#pragma once

#include "engine/ui/component.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/signal.h"

namespace engine::ui {
class PopupList;
}

// Makes a pop-up list the language chooser: it lists the built-in dictionaries with the
// current language chosen, and choosing an entry switches the game to it. A language
// switched elsewhere (the settings button) shows as the chosen entry too.
// Layouts attach it as "components": ["LanguageSelection"] on a "popuplist".
class LanguageSelection : public engine::ui::Component {
 public:
  static constexpr const char* kTypeName = "LanguageSelection";

  LanguageSelection();
  ~LanguageSelection() override;

  // Fills the list and chooses the current language (also done when switched on).
  void Fill();
  void OnEnable() override { Fill(); }

  static void RegisterWith(engine::ui::LayoutLoader& loader);

 private:
  engine::ui::PopupList* List() const;

  engine::ui::Signal<>::Id languageChanged_ = 0;
  bool connected_ = false;
  bool filling_ = false;
};
