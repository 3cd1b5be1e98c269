/*
 * Turns a key or an amount of money into text for the current language and puts it on the owning
 * widget: a label shows it, a sprite takes it as its picture name. The setters, the refresh
 * message, the per-frame check and the tree walks lead to Localize. It prepares the widget on its
 * first run, shows the text, records the language and dictionary generation, then sets the scale.
 * IsStale compares that record with the current state to decide whether a refresh is due.
 */
#include "localisation/ui_localize.h"

#include <algorithm>

#include "engine/json_fields.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "localisation/localization.h"

using engine::ui::Label;
using engine::ui::Sprite;
using engine::ui::Widget;

namespace {

// An unknown language gives the array's size, one past the last index, so callers must check the
// result before indexing sizes_.
std::size_t SizeIndex(std::string_view language) {
  const auto& names = UILocalize::kSizedLanguages;
  return static_cast<std::size_t>(std::find(names.begin(), names.end(), language) - names.begin());
}

// Just in front of the widget it speaks for.
constexpr int kCompanionDepth = 1;

}  // namespace

UILocalize::UILocalize(std::string key) : Component(kTypeName), key_(std::move(key)) {
  On(kRefreshMessage, [this](const engine::ui::MessageArg&) {
    if (IsStale()) Localize();
  });
}

void UILocalize::SetKey(std::string key) {
  key_ = std::move(key);
  // A key ends the money display; otherwise Text would go on formatting the amount.
  isMoney = false;
  Localize();
}

void UILocalize::SetMoney(double amount) {
  money = amount;
  isMoney = true;
  Localize();
}

void UILocalize::SetSize(std::string_view language, float size) {
  // Unknown languages are ignored, and a negative size becomes 0, which stands for the authored
  // scale.
  if (const std::size_t i = SizeIndex(language); i < sizes_.size()) sizes_[i] = std::max(0.0f, size);
}

float UILocalize::Size(std::string_view language) const {
  const std::size_t i = SizeIndex(language);
  return i < sizes_.size() ? sizes_[i] : 0.0f;
}

// At start the widget is tagged for Localization's refreshes and gets its companion.
void UILocalize::Start() {
  started_ = true;
  Widget* owner = Owner();
  if (!owner->HasTag(Localization::kLocalizeTag)) owner->tags.emplace_back(Localization::kLocalizeTag);
  auto* label = dynamic_cast<Label*>(owner);
  // Start runs once, so useSystemFont has to be set before the first Localize. Looking the
  // companion up by name keeps an existing one from being doubled.
  if (!useSystemFont || label == nullptr || label->Child(label->Name() + kSystemFontSuffix) != nullptr) return;
  auto& companion = label->Add<Label>(label->Name() + kSystemFontSuffix);
  companion.SetAnchor({0.5f, 0.5f});
  companion.size = label->size;
  companion.fontSize = label->fontSize;
  companion.alignment = label->alignment;
  companion.color = label->color;
  companion.SetDepth(kCompanionDepth);
}

std::string UILocalize::Text() {
  Localization& words = Localization::SharedInstance();
  // Amounts bypass the cache, so cachedText holds dictionary texts alone.
  if (isMoney) return words.FormatMoney(money);
  if (const auto it = cachedText.find(key_); it != cachedText.end()) return it->second;
  return cachedText.emplace(key_, words.Get(key_)).first->second;
}

void UILocalize::ShowText(const std::string& text) {
  Widget* owner = Owner();
  if (auto* sprite = dynamic_cast<Sprite*>(owner)) {
    sprite->spriteName = text;
    return;
  }
  auto* label = dynamic_cast<Label*>(owner);
  if (label == nullptr) return;
  auto* companion = label->Find<Label>(label->Name() + kSystemFontSuffix);
  if (companion == nullptr) {
    label->SetText(text);
    return;
  }
  // The device draws the words; the label itself stays empty so they show once.
  label->SetText({});
  companion->SetText(text);
  companion->font = Localization::SharedInstance().currentAndroidFont;
}

void UILocalize::ApplySize() {
  Widget* owner = Owner();
  const float size = Size(mLanguage);
  if (size > 0.0f) {
    // Saved once, before the first override, so going from one sized language to another does not
    // take an override for the authored scale. With scale 1, French 0.8 and German 0.9, French
    // saves 1, German leaves that alone, and a language of size 0 restores 1.
    if (!authoredScale_) authoredScale_ = owner->scale;
    owner->scale = {size, size};
  } else if (authoredScale_) {
    // A language without its own size shows the widget as authored, not at the last one's.
    owner->scale = *authoredScale_;
    authoredScale_.reset();
  }
}

void UILocalize::Localize() {
  Widget* owner = Owner();
  if (owner == nullptr) return;
  if (!started_) Start();
  auto* label = dynamic_cast<Label*>(owner);
  // Must come before ShowText, which overwrites or empties the label. The layout text becomes the
  // key and stays so for later languages.
  if (key_.empty() && label != nullptr && !isMoney) key_ = label->Text();
  Localization& words = Localization::SharedInstance();
  // Remembered texts belong to the language and the dictionary they were looked up in.
  if (IsStale()) cachedText.clear();
  ShowText(Text());
  // Set after the staleness check, which needs the old values, and before ApplySize, which reads
  // the new language.
  mLanguage = words.currentLanguage();
  dictionary_ = words.DictionaryGeneration();
  ApplySize();
}

// A label switched on after a language change catches up on its first frame.
void UILocalize::Update(float, float) {
  if (IsStale()) Localize();
}

bool UILocalize::IsStale() {
  Localization& words = Localization::SharedInstance();
  return mLanguage != words.currentLanguage() || dictionary_ != words.DictionaryGeneration();
}

void UILocalize::RegisterWith(engine::ui::LayoutLoader& loader) {
  loader.RegisterComponent(kTypeName, [](const engine::Json& fields) {
    auto words = std::make_unique<UILocalize>(engine::JsonFields::String(fields, "key", ""));
    words->useSystemFont = engine::JsonFields::Bool(fields, "systemFont", false);
    // Assigned directly: SetMoney would force isMoney on and call Localize before the component
    // has a widget.
    words->isMoney = engine::JsonFields::Bool(fields, "isMoney", false);
    words->money = engine::JsonFields::Float(fields, "money", 0.0f);
    for (std::string_view language : kSizedLanguages) {
      words->SetSize(language, engine::JsonFields::Float(fields, std::string(language) + "Size", 0.0f));
    }
    return words;
  });
}

void UILocalize::AttachToLabels(Widget& tree) {
  // A label with text but no component gets one keyed by that text. A widget that already has one
  // is just refreshed, so a second pass does not add another to it.
  if (auto* label = dynamic_cast<Label*>(&tree);
      label != nullptr && !label->Text().empty() && label->GetComponent<UILocalize>() == nullptr) {
    label->AddComponent<UILocalize>(label->Text()).Localize();
  } else if (auto* own = tree.GetComponent<UILocalize>()) {
    own->Localize();
  }
  // By index: a label's system-font companion joins the children on its first refresh.
  for (std::size_t i = 0; i < tree.Children().size(); ++i) AttachToLabels(*tree.Children()[i]);
}

void UILocalize::LocalizeTagged(Widget& tree) {
  if (tree.HasTag(Localization::kLocalizeTag)) {
    // There is no staleness check here, so the text is rewritten even in an unchanged language. A
    // disabled component is left to catch up through OnEnable.
    if (auto* words = tree.GetComponent<UILocalize>(); words != nullptr && words->IsEnabled()) words->Localize();
  }
  for (std::size_t i = 0; i < tree.Children().size(); ++i) LocalizeTagged(*tree.Children()[i]);
}
