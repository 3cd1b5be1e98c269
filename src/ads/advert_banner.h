#pragma once

#include <string_view>

#include "engine/ui/ui_root.h"

// A banner across the top of the screen (the standard one; the large one is never shown). It shows the network's advert once
// loaded; it takes no presses, so nothing under it stops working. Once removed it is gone
// for the rest of the application's run.
class AdvertBanner {
 public:
  static constexpr int kDepth = 1100;

  // `name` is the widget's ("advert_banner", "advert_large_banner").
  AdvertBanner(engine::ui::UiRoot& root, std::string_view name);
  ~AdvertBanner();
  AdvertBanner(const AdvertBanner&) = delete;
  AdvertBanner& operator=(const AdvertBanner&) = delete;

  void Show(std::string_view network);
  void Remove();
  bool IsShowing() const;
  bool IsRemoved() const { return removed_; }

 private:
  engine::ui::WidgetRef panel_;
  bool removed_ = false;
};
