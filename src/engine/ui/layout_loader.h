#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/json.h"
#include "engine/ui/widget.h"

namespace engine::ui {

// Builds widget trees from layout files (data/ui/*.json). Each node is an object:
//   "type"      panel | label | sprite | button | checkbox | slider | progressbar |
//               popuplist | grid | scrollview (anything else is logged and skipped)
//   "name", "anchor" (a preset such as "top_left" or "stretch", or [x, y]), "anchorMin",
//   "anchorMax", "pivot", "pos", "size", "scale", "active", "depth", "layer", "modal",
//   "interactive", "alpha", "color" ("#rrggbb", "#rrggbbaa" or [r, g, b, a]), "tags",
//   "components", "children", and the fields of each type (see the .cpp table).
// Bad values are logged and replaced by the field's default; nothing throws.
class LayoutLoader {
 public:
  using ComponentFactory = std::function<std::unique_ptr<Component>(const Json& fields)>;

  // Lets layouts attach components by type name: "components": ["UILocalize", {...}].
  void RegisterComponent(std::string typeName, ComponentFactory factory);

  // The tree of one node; nothing when the node itself cannot be built. `source` names the
  // file in log lines.
  std::unique_ptr<Widget> Build(const Json& node, std::string_view source) const;
  std::unique_ptr<Widget> LoadText(std::string_view text, std::string_view source) const;
  // A built-in resource such as "ui/hud".
  std::unique_ptr<Widget> LoadResource(std::string_view resourcePath) const;

  // Where in which file the loader is, for its log lines.
  struct Context;

 private:
  std::unique_ptr<Widget> BuildNode(const Json& node, Context& context) const;
  void AddComponents(Widget& widget, const Json& node, Context& context) const;

  std::vector<std::pair<std::string, ComponentFactory>> factories_;
};

}  // namespace engine::ui
