#pragma once

#include <string>
#include <string_view>

#include "engine/routine.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/widget.h"

class UIPostGameViewControllerQix;
struct RunFoldReport;

// What the three post-run pages share: their part of the screen, the labels, bars and ticks
// they write, and the presentation each plays as a resumable routine stepped once a frame.
class PostGamePage {
 public:
  static constexpr float kBarSeconds = 0.6f;
  static constexpr float kSlideSeconds = 0.3f;
  static constexpr float kSlideDistance = 1400.0f;

  PostGamePage(UIPostGameViewControllerQix& screen, engine::ui::Widget* page);
  virtual ~PostGamePage() = default;
  PostGamePage(const PostGamePage&) = delete;
  PostGamePage& operator=(const PostGamePage&) = delete;

  engine::ui::Widget* Page() const { return page_.Get(); }
  void SetActive(bool on);
  bool IsActive() const;

 protected:
  engine::ui::Widget* Part(std::string_view path) const;
  void SetText(std::string_view path, std::string text) const;
  void SetKey(std::string_view path, std::string key) const;
  void SetShown(std::string_view path, bool shown) const;
  void SetBar(std::string_view path, float value) const;
  void SetSprite(std::string_view path, std::string sprite) const;
  // Fills the bar at `path` from where it stands to `value` over kBarSeconds of game time.
  void TweenBar(std::string_view path, float value) const;
  bool IsTweening(std::string_view path) const;
  engine::ui::UiRoot& Root() const;
  static std::string Words(std::string_view key);

  UIPostGameViewControllerQix& screen_;

 private:
  engine::ui::WidgetRef page_;
};
