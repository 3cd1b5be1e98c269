#pragma once

#include <vector>

class UIManagerQix;

// The one-time hints of the menus: each event id opens its dialog once on this device; the
// ids shown are stored ("menuTutorials").
class MenuTutorials {
 public:
  explicit MenuTutorials(UIManagerQix& screens);

  void SendEvent(int id);
  const std::vector<int>& Activated() const { return menuTutorialsActivated; }

 private:
  UIManagerQix& screens_;
  std::vector<int> menuTutorialsActivated;
};
