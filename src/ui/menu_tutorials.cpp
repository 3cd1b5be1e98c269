#include "ui/menu_tutorials.h"

MenuTutorials::MenuTutorials(UIManagerQix& screens) : screens_(screens) {}

void MenuTutorials::SendEvent(int id) {}
