/*
 * Checks who hears a message sent through the widget tree, and how the back key travels as such a
 * message. Components register a handler by message name, and the argument arrives as a std::any
 * that the handler has to unpack. Handlers write to one shared vector, so its order is the order
 * of delivery.
 */
#include <gtest/gtest.h>

#include "engine/ui/panel.h"
#include "engine/ui/ui_root.h"

namespace engine::ui {
namespace {

// Records what it hears in a shared log.
class Listener : public Component {
 public:
  Listener(std::string name, std::vector<std::string>& log) : Component(std::move(name)), log_(log) {
    On("OnLocalize", [this](const MessageArg& arg) {
      // The pointer form of any_cast yields null instead of throwing when the argument is empty or
      // of another type, and that is logged as a dash.
      const auto* language = std::any_cast<std::string>(&arg);
      log_.push_back(Name() + ":" + (language ? *language : "-"));
    });
  }

 private:
  std::vector<std::string>& log_;
};

TEST(Broadcast, ReachesOnlyEnabledComponentsOfActiveWidgets) {
  UiRoot root;
  std::vector<std::string> heard;
  Widget& menu = root.Top().Add<Panel>("menu");
  Widget& shown = menu.Add<Panel>("shown");
  Widget& hidden = menu.Add<Panel>("hidden");
  Widget& underHidden = hidden.Add<Panel>("under_hidden");
  menu.AddComponent<Listener>("menu", heard);
  shown.AddComponent<Listener>("shown", heard);
  hidden.AddComponent<Listener>("hidden", heard);
  underHidden.AddComponent<Listener>("under_hidden", heard);
  shown.AddComponent<Listener>("switched_off", heard).SetEnabled(false);
  hidden.SetActive(false);

  // The argument is built as a std::string on purpose: a bare literal would be stored as const
  // char* and fail the cast in Listener. Of five listeners, two count.
  EXPECT_EQ(root.Broadcast("OnLocalize", std::string("French")), 2);
  EXPECT_EQ(heard, (std::vector<std::string>{"menu:French", "shown:French"}));

  heard.clear();
  EXPECT_EQ(root.Broadcast("OnSomethingNobodyHandles"), 0);
  EXPECT_EQ(shown.SendMessage("OnLocalize"), 1);
  EXPECT_EQ(heard, std::vector<std::string>{"shown:-"});
  // GetComponent looks at the widget itself and does not search its children.
  EXPECT_EQ(menu.GetComponent("shown"), nullptr);
  EXPECT_NE(shown.GetComponent("shown"), nullptr);
  EXPECT_NE(shown.GetComponent<Listener>(), nullptr);
}

// A screen or dialog that acts on the back key when it is the first to hear it.
class BackHandler : public Component {
 public:
  BackHandler(std::string name, const char* message, std::vector<std::string>& log)
      : Component(std::move(name)) {
    On(message, [this, &log](const MessageArg& arg) {
      // The argument carries a pointer, so marking the press handled is seen by the handlers that
      // run after this one. The handler has to check the flag itself, because it may be called for
      // a press already taken.
      auto* press = std::any_cast<BackKeyPress*>(arg);
      if (press->handled) return;
      press->handled = true;
      log.push_back(Name());
    });
  }
};

TEST(BackKey, GoesToTheOpenDialogFirstThenToTheTopmostScreen) {
  UiRoot root;
  std::vector<std::string> acted;
  Widget& menu = root.Top().Add<Panel>("menu");
  Widget& store = root.Top().Add<Panel>("store");  // added later: drawn above the menu
  Widget& dialog = root.Top().Add<Panel>("dialog");
  dialog.SetDepth(100);
  menu.AddComponent<BackHandler>("menu", UiRoot::kBackMessage, acted);
  store.AddComponent<BackHandler>("store", UiRoot::kBackMessage, acted);
  dialog.AddComponent<BackHandler>("dialog", UiRoot::kBackMessageModal, acted);

  // Each press is used up by one handler. Hiding that handler's widget lets the next press fall
  // through to the one below.
  EXPECT_TRUE(root.PressBack());
  dialog.SetActive(false);
  EXPECT_TRUE(root.PressBack());
  store.SetActive(false);
  EXPECT_TRUE(root.PressBack());
  menu.SetActive(false);
  // With nobody left to act, the press is reported as not handled.
  EXPECT_FALSE(root.PressBack());
  EXPECT_EQ(acted, (std::vector<std::string>{"dialog", "store", "menu"}));
}

}  // namespace
}  // namespace engine::ui
