/*
 * Keeps check boxes that share a non-zero group exclusive. Members are found by walking the widget
 * tree from its top, so a group spans the whole tree.
 */
#include "engine/ui/check_box.h"

#include <algorithm>
#include <vector>

namespace engine::ui {
namespace {

template <typename Visit>
void ForEachBox(Widget& widget, const Visit& visit) {
  if (auto* box = dynamic_cast<CheckBox*>(&widget)) visit(*box);
  for (std::size_t i = 0; i < widget.Children().size(); ++i) ForEachBox(*widget.Children()[i], visit);
}

}  // namespace

void CheckBox::SetValue(bool value) {
  if (value_ == value) return;
  if (value && group != 0) {
    ForEachBox(Top(), [this](CheckBox& other) {
      if (&other != this && other.group == group && other.value_) {
        // Set directly rather than through SetValue(), which would walk the tree again. These
        // handlers run while this box still holds its old value.
        other.value_ = false;
        other.onChange.Raise(other, false);
      }
    });
  }
  value_ = value;
  onChange.Raise(*this, value);
}

bool CheckBox::Toggle() {
  if (!IsEnabled() || !ActiveInHierarchy()) return false;
  // A checked group member can't be toggled off unless optionCanBeNone allows an empty group.
  if (group != 0 && value_ && !optionCanBeNone) return false;
  SetValue(!value_);
  return true;
}

// The first checked box of each group in tree order stays on.
int NormaliseRadioGroups(Widget& top) {
  std::vector<int> seen;
  int switchedOff = 0;
  ForEachBox(top, [&](CheckBox& box) {
    if (box.group == 0 || !box.Value()) return;
    if (std::find(seen.begin(), seen.end(), box.group) == seen.end()) {
      seen.push_back(box.group);
    } else {
      box.SetValueSilently(false);
      ++switchedOff;
    }
  });
  return switchedOff;
}

}  // namespace engine::ui
