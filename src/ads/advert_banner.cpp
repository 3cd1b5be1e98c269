#include "ads/advert_banner.h"

#include <memory>

#include "engine/text_format.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "localisation/localization.h"

using engine::ui::Label;
using engine::ui::Sprite;
using engine::ui::Widget;

AdvertBanner::AdvertBanner(engine::ui::UiRoot& root) {
  auto panel = std::make_unique<Widget>(engine::ui::WidgetType::Panel, "advert_banner");
  panel->anchorMin = {0.5f, 1.0f};
  panel->anchorMax = {0.5f, 1.0f};
  panel->pivot = {0.5f, 1.0f};
  panel->size = {640.0f, 64.0f};
  panel->SetDepth(kDepth);
  Sprite& back = panel->Add<Sprite>("background");
  back.anchorMin = {0.0f, 0.0f};
  back.anchorMax = {1.0f, 1.0f};
  back.size = {0.0f, 0.0f};
  back.spriteName = "banner_back";
  Label& text = panel->Add<Label>("label");
  text.anchorMin = {0.0f, 0.0f};
  text.anchorMax = {1.0f, 1.0f};
  text.size = {-20.0f, 0.0f};
  text.fontSize = 24;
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
  if (panel == nullptr || removed_) return;
  panel->Find<Label>("label")->SetText(
      engine::Format(Localization::SharedInstance().Get("Lbl_AdvertBanner"), network));
  panel->SetActive(true);
}

void AdvertBanner::Remove() {
  removed_ = true;
  if (Widget* panel = panel_.Get()) panel->SetActive(false);
}

bool AdvertBanner::IsShowing() const {
  const Widget* panel = panel_.Get();
  return panel != nullptr && panel->ActiveSelf();
}
