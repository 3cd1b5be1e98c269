/*
 * Builds a 640 by 50 strip at the top centre of the screen, hidden until Show writes the network's
 * name into it. The UI root takes ownership of the panel, so this class keeps a widget reference
 * and tests it for null before each use.
 */
#include "ads/advert_banner.h"

#include <memory>
#include <string>

#include "engine/text_format.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "localisation/localization.h"

using engine::ui::Label;
using engine::ui::Sprite;
using engine::ui::Widget;

AdvertBanner::AdvertBanner(engine::ui::UiRoot& root, std::string_view name) {
  auto panel = std::make_unique<Widget>(engine::ui::WidgetType::Panel, std::string(name));
  panel->anchorMin = {0.5f, 1.0f};
  panel->anchorMax = {0.5f, 1.0f};
  panel->pivot = {0.5f, 1.0f};
  panel->size = {640.0f, 50.0f};
  panel->SetDepth(kDepth);
  Sprite& back = panel->Add<Sprite>("background");
  back.anchorMin = {0.0f, 0.0f};
  back.anchorMax = {1.0f, 1.0f};
  back.size = {0.0f, 0.0f};
  // A warm strip that reads as an advert, not as a part of the game's own screens.
  back.spriteName = "meter_fill";
  back.color = {0.98f, 0.86f, 0.42f, 1.0f};
  Label& text = panel->Add<Label>("label");
  text.anchorMin = {0.0f, 0.0f};
  text.anchorMax = {1.0f, 1.0f};
  // With stretched anchors the size is relative to the parent, so -20 leaves the text 620 of the
  // strip's 640 units.
  text.size = {-20.0f, 0.0f};
  text.fontSize = 24;
  text.color = {0.12f, 0.1f, 0.08f, 1.0f};
  text.SetDepth(1);
  Widget& attached = root.Attach(std::move(panel));
  attached.SetActive(false);
  panel_ = &attached;
}

AdvertBanner::~AdvertBanner() {
  if (Widget* panel = panel_.Get()) panel->Destroy();
}

void AdvertBanner::Show(std::string_view network) {
  Widget* panel = panel_.Get();
  // After Remove, a later Show does nothing.
  if (panel == nullptr || removed_) return;
  panel->Find<Label>("label")->SetText(
      engine::Format(Localization::SharedInstance().Get("Lbl_AdvertBanner"), network));
  panel->SetActive(true);
}

void AdvertBanner::Remove() {
  // Set before the panel is looked up, so the removal is recorded even if the widget has already
  // gone.
  removed_ = true;
  if (Widget* panel = panel_.Get()) panel->SetActive(false);
}

bool AdvertBanner::IsShowing() const {
  const Widget* panel = panel_.Get();
  return panel != nullptr && panel->ActiveSelf();
}
