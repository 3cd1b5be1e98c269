/*
 * Keeps a pop-up list and the shared Localization in step both ways: Fill writes the languages and
 * the current one into the list, and a choice in the list calls SetLanguage. The constructor
 * subscribes Fill to language changes, and the destructor must undo that because the handler holds
 * this.
 */
#include "localisation/language_selection.h"

#include "engine/ui/popup_list.h"
#include "localisation/localization.h"

LanguageSelection::LanguageSelection() : Component(kTypeName) {
  languageChanged_ = Localization::SharedInstance().RegisterForOnLanguageChanged([this] { Fill(); });
}

LanguageSelection::~LanguageSelection() {
  Localization::SharedInstance().UnRegisterForOnLanguageChanged(languageChanged_);
}

engine::ui::PopupList* LanguageSelection::List() const { return dynamic_cast<engine::ui::PopupList*>(Owner()); }

void LanguageSelection::Fill() {
  engine::ui::PopupList* list = List();
  if (list == nullptr) return;
  Localization& words = Localization::SharedInstance();
  filling_ = true;
  list->items = words.Languages();
  list->Select(words.currentLanguage());
  filling_ = false;
  // Fill runs again on each enable and language change; a second connection would call SetLanguage
  // twice per choice.
  if (connected_) return;
  connected_ = true;
  list->onChange.Connect([this](engine::ui::PopupList&, const std::string& language) {
    // The list showing the language already in force is no choice of the player's.
    if (!filling_) Localization::SharedInstance().SetLanguage(language);
  });
}

void LanguageSelection::RegisterWith(engine::ui::LayoutLoader& loader) {
  loader.RegisterComponent(kTypeName, [](const engine::Json&) { return std::make_unique<LanguageSelection>(); });
}
