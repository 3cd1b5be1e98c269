#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/ui/component.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/ui_types.h"

// Keeps a widget in the current language: a label shows the dictionary text of `key` (or,
// for a money widget, the amount in the language's currency format), a sprite shows the
// picture the key names. It refreshes when it is switched on, when "OnLocalize" arrives for
// a language it has not shown, and when Localization refreshes the tagged widgets.
//
// Layouts attach it as "components": [{"type": "UILocalize", "key": "Btn_Play"}]; a bare
// "UILocalize" takes the label's layout text as its key. Further fields: "systemFont"
// (a companion label "<name>_sysFont" draws the text in the device's system font),
// "EnglishSize" ... "PortugueseSize" (the widget's scale in that language; 0 keeps the
// authored scale), "isMoney" and "money".
class UILocalize : public engine::ui::Component {
 public:
  static constexpr const char* kTypeName = "UILocalize";
  static constexpr const char* kRefreshMessage = "OnLocalize";
  static constexpr const char* kSystemFontSuffix = "_sysFont";
  // The languages with a size field, in field order.
  static constexpr std::array<std::string_view, 11> kSizedLanguages = {
      "English", "French",  "German",  "Italian",  "Spanish",   "Dutch",
      "Russian", "Chinese_Traditional", "Chinese_Simplified", "Korean", "Portuguese"};

  explicit UILocalize(std::string key = {});

  const std::string& Key() const { return key_; }
  void SetKey(std::string key);
  // Shows `amount` as money from now on.
  void SetMoney(double amount);
  // Writes the text of the current language into the widget.
  void Localize();

  // The scale of the widget in `language` ("FrenchSize"); 0 keeps the authored scale.
  void SetSize(std::string_view language, float size);
  float Size(std::string_view language) const;
  bool useSystemFont = false;
  bool isMoney = false;
  double money = 0.0;
  const std::string& LocalizedLanguage() const { return mLanguage; }

  void OnEnable() override { Localize(); }
  void Update(float dt, float unscaledDt) override;

  // Lets layouts loaded by `loader` attach the component.
  static void RegisterWith(engine::ui::LayoutLoader& loader);
  // Gives every label of `tree` whose layout text is a key without a UILocalize one.
  static void AttachToLabels(engine::ui::Widget& tree);
  // Refreshes every widget of `tree` tagged "UILocalize", shown or not.
  static void LocalizeTagged(engine::ui::Widget& tree);

 private:
  void Start();
  std::string Text();
  void ShowText(const std::string& text);
  void ApplySize();
  // Shown for another language, or from a dictionary read since.
  bool IsStale();

  std::string key_;
  std::string mLanguage;
  int dictionary_ = -1;
  std::unordered_map<std::string, std::string> cachedText;
  std::array<float, kSizedLanguages.size()> sizes_{};
  std::optional<engine::ui::Vec2> authoredScale_;
  bool started_ = false;
};
