/*
 * Places widgets in a live interface and checks that UILocalize keeps them in the current
 * language. New words reach a widget by two routes: a switch refreshes registered interfaces at
 * once, and the component refreshes itself during the root's update. A check that follows
 * SetLanguage without a Frame relies on the first route, while Frame gives the second its chance.
 * The same component also handles money, scale, picture names and a system-font companion.
 */
#include <memory>
#include <string>

#include "engine/ui/label.h"
#include "engine/ui/layout_loader.h"
#include "engine/ui/panel.h"
#include "engine/ui/popup_list.h"
#include "engine/ui/sprite.h"
#include "engine/ui/ui_root.h"
#include "engine/ui/ui_test_driver.h"
#include "localisation/language_selection.h"
#include "localisation/ui_localize.h"
#include "localisation_fixture.h"

namespace {

using engine::ui::Label;
using engine::ui::Panel;
using engine::ui::Sprite;

constexpr float kDt = 1.0f / 60.0f;

// An interface registered with Localization, with a menu of localised widgets.
class UILocalizeTest : public LocalisationTest {
 protected:
  UILocalizeTest() { words.RegisterInterface(root); }
  // The words outlive each test but the root does not. This body runs before the members are
  // destroyed, so the root is unregistered while it still exists.
  ~UILocalizeTest() override { words.UnregisterInterface(root); }

  Label& AddLabel(const char* name, const char* key) {
    Label& label = menu.Add<Label>(name);
    // Localize is called by hand so that the text is there before any frame has run.
    label.AddComponent<UILocalize>(key).Localize();
    return label;
  }
  UILocalize& Words(Label& label) { return *label.GetComponent<UILocalize>(); }
  void Frame() { root.Update(kDt, kDt); }

  // Declared before the driver and the menu, which both refer to it, because members are built in
  // this order.
  engine::ui::UiRoot root;
  engine::ui::UiTestDriver ui{root};
  engine::ui::Widget& menu = root.Top().Add<Panel>("menu");
};

TEST_F(UILocalizeTest, ASwitchRetranslatesLabelsAlreadyShown) {
  Label& yes = AddLabel("yes", "Btn_Yes");
  EXPECT_EQ(yes.Text(), "Yes");
  words.SetLanguage("French");
  EXPECT_EQ(yes.Text(), "Oui");
  EXPECT_EQ(Words(yes).LocalizedLanguage(), "French");
  words.SetLanguage("Chinese_Simplified");
  EXPECT_EQ(yes.Text(), "\xE6\x98\xAF");
}

TEST_F(UILocalizeTest, AHiddenLabelCatchesUpWhenItIsShown) {
  Label& yes = AddLabel("yes", "Btn_Yes");
  menu.SetActive(false);
  // An interface nobody registered: only the widget's own refresh can bring it up to date.
  words.UnregisterInterface(root);
  words.SetLanguage("French");
  EXPECT_EQ(yes.Text(), "Yes");
  menu.SetActive(true);
  Frame();
  EXPECT_EQ(yes.Text(), "Oui");
  // Restores the registration that the fixture's destructor takes away.
  words.RegisterInterface(root);
}

TEST_F(UILocalizeTest, ALabelSwitchedBackOnRefreshesEvenInTheSameLanguage) {
  Label& yes = AddLabel("yes", "Btn_Yes");
  Frame();
  // The language has not changed, so a component that only compared languages would leave this
  // text standing. Being shown again must itself cause the refresh.
  yes.SetText("scribbled over");
  menu.SetActive(false);
  Frame();
  menu.SetActive(true);
  Frame();
  EXPECT_EQ(yes.Text(), "Yes");
}

TEST_F(UILocalizeTest, TheLanguagePackDialogSpeaksTheDeviceLanguageUntilTheGameReapplies) {
  words.SetLanguage("English");  // the player's stored choice
  Label& yes = AddLabel("yes", "Btn_Yes");
  engine::DeviceInfo::SetSystemLanguage("French");
  // This swaps the words without switching the language, so the label is checked only after a
  // frame has let the component notice.
  words.LoadDictionarOnly();
  Frame();
  EXPECT_EQ(yes.Text(), "Oui");
  // The check is done: the game's own language comes back, words and all.
  words.SetLanguage();
  EXPECT_EQ(words.Get("Btn_Yes"), "Yes");
  EXPECT_EQ(yes.Text(), "Yes");
  EXPECT_EQ(words.currentLanguage(), "English");
}

TEST_F(UILocalizeTest, PerLanguageSizesScaleTheWidgetAndZeroKeepsTheAuthoredScale) {
  Label& title = menu.Add<Label>("title");
  // Set before the component is added, so 1.5 is the authored scale it has to return to.
  title.scale = {1.5f, 1.5f};
  auto& localize = title.AddComponent<UILocalize>("Ttl_Paused");
  localize.SetSize("French", 0.8f);
  localize.SetSize("Chinese_Simplified", 1.2f);
  localize.Localize();
  EXPECT_EQ(title.scale, (engine::ui::Vec2{1.5f, 1.5f}));
  words.SetLanguage("French");
  // A size replaces the authored scale and is not multiplied into it: 1.5 times 0.8 would give
  // 1.2.
  EXPECT_EQ(title.scale, (engine::ui::Vec2{0.8f, 0.8f}));
  words.SetLanguage("Chinese_Simplified");
  EXPECT_EQ(title.scale, (engine::ui::Vec2{1.2f, 1.2f}));
  // English has no size of its own: the label is as authored, not as Chinese left it.
  words.SetLanguage("English");
  EXPECT_EQ(title.scale, (engine::ui::Vec2{1.5f, 1.5f}));
}

TEST_F(UILocalizeTest, MoneyIsWrittenInTheCurrentCulture) {
  Label& price = menu.Add<Label>("price");
  auto& localize = price.AddComponent<UILocalize>();
  localize.SetMoney(1234.5);
  EXPECT_EQ(price.Text(), "$1,234.50");
  words.SetLanguage("French");
  EXPECT_EQ(price.Text(), "1\u00A0234,50\u00A0\u20AC");
  // Setting a key ends the money display, and the text changes at once without a call to Localize.
  localize.SetKey("Btn_Yes");
  EXPECT_EQ(price.Text(), "Oui");
}

TEST_F(UILocalizeTest, TheSystemFontCompanionCarriesTheText) {
  WriteDictionary("English", "Btn_Yes = Yes\n");
  // Comes after WriteDictionary, which resets the words.
  words.fontPaths[static_cast<std::size_t>(FontFamily::Standard)].androidFont = "Roboto";
  Label& yes = menu.Add<Label>("yes");
  yes.fontSize = 30;
  auto& localize = yes.AddComponent<UILocalize>("Btn_Yes");
  localize.useSystemFont = true;
  localize.Localize();
  // The companion is a child named after its label with "_sysFont" added. It takes over the
  // label's size and text and uses the platform's font, while the label itself is left empty.
  auto* companion = yes.Find<Label>("yes_sysFont");
  ASSERT_NE(companion, nullptr);
  EXPECT_EQ(companion->Text(), "Yes");
  EXPECT_EQ(companion->fontSize, 30);
  EXPECT_EQ(companion->font, "Roboto");
  EXPECT_EQ(yes.Text(), "");  // the words show once
  // A second pass must reuse the companion, or every language switch would add another child.
  localize.Localize();
  EXPECT_EQ(yes.Children().size(), 1u);
}

TEST_F(UILocalizeTest, APictureShowsThePictureItsKeyNames) {
  WriteDictionary("English", "Img_Logo = logo_en\n");
  WriteDictionary("French", "Img_Logo = logo_fr\n");
  Sprite& logo = menu.Add<Sprite>("logo");
  // On a sprite the translated text is used as a picture name, so Img_Logo gives logo_en in
  // English and logo_fr in French.
  logo.AddComponent<UILocalize>("Img_Logo").Localize();
  EXPECT_EQ(logo.spriteName, "logo_en");
  words.SetLanguage("French");
  EXPECT_EQ(logo.spriteName, "logo_fr");
}

TEST_F(UILocalizeTest, LayoutsSetTheFields) {
  engine::ui::LayoutLoader loader;
  // The loader has to know the component type before it reads a layout that names it.
  UILocalize::RegisterWith(loader);
  auto tree = loader.LoadText(R"({"type": "label", "name": "t", "text": "Ttl_Paused",
      "components": [{"type": "UILocalize", "FrenchSize": 0.8, "KoreanSize": 1.1, "systemFont": true},
                     {"type": "UILocalize", "key": "x", "isMoney": true, "money": 2.5}]})", "test");
  ASSERT_NE(tree, nullptr);
  const auto& components = tree->Components();
  ASSERT_EQ(components.size(), 2u);
  auto* first = dynamic_cast<UILocalize*>(components[0].get());
  auto* second = dynamic_cast<UILocalize*>(components[1].get());
  ASSERT_TRUE(first && second);
  EXPECT_FLOAT_EQ(first->Size("French"), 0.8f);
  EXPECT_FLOAT_EQ(first->Size("Korean"), 1.1f);
  // A language the layout gives no size for reads as zero, which means the authored scale is kept.
  EXPECT_FLOAT_EQ(first->Size("English"), 0.0f);
  EXPECT_TRUE(first->useSystemFont);
  EXPECT_TRUE(second->isMoney);
  EXPECT_DOUBLE_EQ(second->money, 2.5);
  // The first component was given no key in the layout, so it takes the label's own text,
  // Ttl_Paused, as its key.
  first->Localize();
  EXPECT_EQ(first->Key(), "Ttl_Paused");
  EXPECT_TRUE(tree->HasTag(Localization::kLocalizeTag));
}

TEST_F(UILocalizeTest, TheLanguageListShowsTheDictionariesAndChoosingOneSwitches) {
  auto& list = menu.Add<engine::ui::PopupList>("languages");
  list.size = {300.0f, 60.0f};
  list.AddComponent<LanguageSelection>();
  Label& yes = AddLabel("yes", "Btn_Yes");
  Frame();
  EXPECT_EQ(list.items, (std::vector<std::string>{"English", "French", "Chinese_Simplified"}));
  EXPECT_EQ(list.SelectedItem(), "English");
  // The choice travels from the list to the words and on to the label within this call, with no
  // frame in between.
  ASSERT_TRUE(ui.Choose("menu/languages", "French"));
  EXPECT_EQ(words.currentLanguage(), "French");
  EXPECT_EQ(yes.Text(), "Oui");
  // Switched from elsewhere, the list follows.
  words.CycleLanguages();
  // French is followed by Chinese_Simplified. The language is read back and not spelt out, so this
  // checks agreement and not the order.
  EXPECT_EQ(list.SelectedItem(), words.currentLanguage());
}

}  // namespace
