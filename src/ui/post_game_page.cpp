/*
 * Gives the post-run pages a shared way to change named parts of their layout and to animate bars.
 * The setters go through Part, and a missing page, a missing part or a part of the wrong type
 * makes the call do nothing. SetText and SetKey are opposites on a localised label: the first
 * detaches it from its key, the second attaches it again. TweenBar starts a bar moving, and
 * IsTweening lets a coroutine wait for it.
 */
#include "ui/post_game_page.h"

#include "engine/ui/label.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/sprite.h"
#include "localisation/localization.h"
#include "localisation/ui_localize.h"
#include "ui/ui_post_game_view_controller_qix.h"

using engine::ui::Widget;

PostGamePage::PostGamePage(UIPostGameViewControllerQix& screen, Widget* page) : screen_(screen), page_(page) {}

void PostGamePage::SetActive(bool on) {
  if (Widget* page = page_.Get()) page->SetActive(on);
}

bool PostGamePage::IsActive() const {
  const Widget* page = page_.Get();
  return page != nullptr && page->ActiveSelf();
}

engine::ui::UiRoot& PostGamePage::Root() const { return screen_.Interface(); }

Widget* PostGamePage::Part(std::string_view path) const {
  Widget* page = page_.Get();
  return page != nullptr ? page->Find(path) : nullptr;
}

std::string PostGamePage::Words(std::string_view key) { return Localization::SharedInstance().Get(key); }

void PostGamePage::SetText(std::string_view path, std::string text) const {
  auto* label = dynamic_cast<engine::ui::Label*>(Part(path));
  if (label == nullptr) return;
  // A number or a filled-in text no longer follows the label's layout key.
  if (auto* words = label->GetComponent<UILocalize>()) words->SetEnabled(false);
  label->SetText(std::move(text));
}

void PostGamePage::SetKey(std::string_view path, std::string key) const {
  auto* label = dynamic_cast<engine::ui::Label*>(Part(path));
  if (label == nullptr) return;
  if (auto* words = label->GetComponent<UILocalize>()) {
    // An earlier SetText may have switched the component off, so it is enabled again along with
    // the new key.
    words->SetEnabled(true);
    words->SetKey(key);
  } else {
    label->SetText(Words(key));
  }
}

void PostGamePage::SetShown(std::string_view path, bool shown) const {
  if (Widget* part = Part(path)) part->SetActive(shown);
}

void PostGamePage::SetBar(std::string_view path, float value) const {
  if (auto* bar = dynamic_cast<engine::ui::ProgressBar*>(Part(path))) {
    // A tween still running would overwrite the value on its next step.
    Root().Tweens().KillAll(*bar);
    bar->SetValue(value);
  }
}

void PostGamePage::SetSprite(std::string_view path, std::string sprite) const {
  if (auto* picture = dynamic_cast<engine::ui::Sprite*>(Part(path))) picture->spriteName = std::move(sprite);
}

void PostGamePage::TweenBar(std::string_view path, float value) const {
  auto* bar = dynamic_cast<engine::ui::ProgressBar*>(Part(path));
  if (bar == nullptr) return;
  Root().Tweens().KillAll(*bar);
  // Starts from the value the bar has now, so a bar stopped midway does not jump. The last
  // argument ties the tween to the bar, which is how KillAll and IsTweening find it.
  Root().Tweens().TweenValue(bar->Value(), value, kBarSeconds, [bar](float v) { bar->SetValue(v); }, bar);
}

bool PostGamePage::IsTweening(std::string_view path) const {
  const Widget* part = Part(path);
  // A missing part reads as not tweening, so a loop waiting on it ends at once.
  return part != nullptr && Root().Tweens().IsTweening(*part);
}
