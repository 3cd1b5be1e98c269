/*
 * Adds a hidden red badge to the corner of each listed button it can find and later switches it
 * between a number, an exclamation mark and nothing. The constructor builds three parallel lists
 * of widget references, indexed by the button's place in the path list. ShowFor asks the badge
 * service for values, and its callback lands in SetNotification, which turns one value into the
 * visibility of the three parts.
 */
#include "ui/notification_icons.h"

#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "notifications/notification_system.h"

using engine::ui::Label;
using engine::ui::Sprite;
using engine::ui::Widget;

namespace {

Label& AddBadgeLabel(Widget& badge, std::string name, std::string text) {
  Label& label = badge.Add<Label>(std::move(name));
  label.anchorMin = {0.0f, 0.0f};
  label.anchorMax = {1.0f, 1.0f};
  label.size = {0.0f, 0.0f};
  label.fontSize = 26;
  label.SetText(std::move(text));
  return label;
}

}  // namespace

NotificationIcons::NotificationIcons(Widget* screen, const std::vector<std::string>& buttonPaths) {
  for (const std::string& path : buttonPaths) {
    Widget* button = screen != nullptr && !path.empty() ? screen->Find(path) : nullptr;
    // Empty references still go into the three lists, so button 2 keeps index 2 even when the path
    // for button 1 finds nothing.
    if (button == nullptr) {
      iconBackgrounds.emplace_back();
      iconLabels.emplace_back();
      iconExclamations.emplace_back();
      continue;
    }
    Sprite& badge = button->Add<Sprite>("notice");
    badge.spriteName = "btn_red";
    badge.SetAnchor({1.0f, 1.0f});
    badge.position = {-kBadgeSize * 0.3f, -kBadgeSize * 0.3f};
    badge.size = {kBadgeSize, kBadgeSize};
    badge.SetDepth(50);
    iconBackgrounds.emplace_back(&badge);
    iconLabels.emplace_back(&AddBadgeLabel(badge, "number", ""));
    iconExclamations.emplace_back(&AddBadgeLabel(badge, "exclamation", "!"));
    badge.SetActive(false);
  }
}

void NotificationIcons::SetNotification(int button, int value) {
  if (button < 0 || static_cast<std::size_t>(button) >= iconBackgrounds.size()) return;
  // Stored even when the button has no badge, so it holds the last value sent, not the last one
  // shown.
  curIconValue = value;
  Widget* background = iconBackgrounds[static_cast<std::size_t>(button)].Get();
  auto* number = dynamic_cast<Label*>(iconLabels[static_cast<std::size_t>(button)].Get());
  Widget* exclamation = iconExclamations[static_cast<std::size_t>(button)].Get();
  if (background == nullptr || number == nullptr || exclamation == nullptr) return;
  const bool shown = value >= 0;
  // Value 4 shows the label "4"; 0 and 12 show the exclamation mark; -1 hides the background and
  // both labels.
  const bool counted = value >= 1 && value <= 9;
  background->SetActive(shown);
  number->SetActive(shown && counted);
  number->SetText(counted ? std::to_string(value) : "");
  exclamation->SetActive(shown && !counted);
}

void NotificationIcons::ShowFor(UiScreenName screen) {
  NotificationSystem* badges = NotificationSystem::SharedInstance;
  if (badges == nullptr) {
    for (std::size_t button = 0; button < iconBackgrounds.size(); ++button) SetNotification(static_cast<int>(button), -1);
    return;
  }
  badges->SetNotificationIconsForThisPage(screen, [this](int button, int value) { SetNotification(button, value); });
}
