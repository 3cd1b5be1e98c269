#include "localisation/ui_localize.h"

#include "engine/ui/label.h"
#include "localisation/localization.h"

UILocalize::UILocalize(std::string key) : Component(kTypeName), key_(std::move(key)) {
  On(kRefreshMessage, [this](const engine::ui::MessageArg&) { Localize(); });
}

void UILocalize::SetKey(std::string key) {
  key_ = std::move(key);
  Localize();
}

void UILocalize::Localize() {
  auto* label = dynamic_cast<engine::ui::Label*>(Owner());
  if (label == nullptr) return;
  if (key_.empty()) key_ = label->Text();
  Localization& words = Localization::SharedInstance();
  label->SetText(words.Get(key_));
  language_ = words.currentLanguage();
}

// A label switched on after a language change catches up on its first frame.
void UILocalize::Update(float, float) {
  if (language_ != Localization::SharedInstance().currentLanguage()) Localize();
}

void UILocalize::RegisterWith(engine::ui::LayoutLoader& loader) {
  loader.RegisterComponent(kTypeName, [](const engine::Json& fields) {
    std::string key;
    if (const auto it = fields.find("key"); it != fields.end() && it->is_string()) key = it->get<std::string>();
    return std::make_unique<UILocalize>(std::move(key));
  });
}

void UILocalize::AttachToLabels(engine::ui::Widget& tree) {
  if (auto* label = dynamic_cast<engine::ui::Label*>(&tree);
      label != nullptr && !label->Text().empty() && label->GetComponent<UILocalize>() == nullptr) {
    label->AddComponent<UILocalize>(label->Text()).Localize();
  } else if (auto* own = tree.GetComponent<UILocalize>()) {
    own->Localize();
  }
  for (const auto& child : tree.Children()) AttachToLabels(*child);
}
