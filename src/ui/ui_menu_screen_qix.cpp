/*
 * Claims an unhandled back key only while showing, then hides the screen before asking for the
 * main menu.
 */
#include "ui/ui_menu_screen_qix.h"

#include "ui/ui_manager_qix.h"

void UIMenuScreenQix::OnEscapeButtonClicked(engine::ui::BackKeyPress& press) {
  if (press.handled || !IsShowing()) return;
  press.handled = true;
  GoBack();
}

void UIMenuScreenQix::GoBack() {
  disappear();
  if (UIManagerQix* manager = UIManagerQix::SharedInstance) manager->ShowMainMenu();
}
