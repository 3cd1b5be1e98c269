#pragma once

#include <string>
#include <string_view>
#include <vector>

class UIManagerQix;

// The one-time hints of the menus: each event id opens its dialog once on this device; the
// ids shown are stored ("menuTutorials", in decimal joined by ",").
class MenuTutorials {
 public:
  static constexpr std::string_view kStoredKey = "menuTutorials";
  // Event 4 speaks only to a player with this many banked coins to spend.
  static constexpr int kPostRunCoins = 2500;

  // Reads the stored list.
  explicit MenuTutorials(UIManagerQix& screens);

  // 0 powers, 1 modifiers, 2 utilities (the store's pages), 3 a modifier bought, 4 after a
  // run with coins to spend; any other id, or one already shown, does nothing.
  void SendEvent(int id);
  const std::vector<int>& Activated() const { return menuTutorialsActivated; }
  bool WasShown(int id) const;

  // "3,0,1" as a list; a damaged text reads as empty.
  static std::vector<int> ParseList(std::string_view text, bool* damaged = nullptr);
  static std::string WriteList(const std::vector<int>& ids);

 private:
  // True when a dialog was opened.
  bool Show(int id);
  void OfferModifiers();
  void Record(int id);

  UIManagerQix& screens_;
  std::vector<int> menuTutorialsActivated;
};
