/*
 * Turns layout JSON into a widget tree. LoadResource fetches the text, LoadText parses it, and
 * Build walks the nodes through BuildNode and then settles radio groups over the finished tree.
 * For each node a maker picked by type creates the widget and reads its own fields, after which
 * the shared fields, the components and the children follow. One Context travels down the
 * recursion so that log lines can name the node, and a bad nested node costs only its own subtree.
 */
#include "engine/ui/layout_loader.h"

#include <cmath>
#include <cstdlib>
#include <optional>

#include "engine/log.h"
#include "engine/resources.h"
#include "engine/text_format.h"
#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/grid.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/popup_list.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite.h"

namespace engine::ui {

// Shared by reference through one Build call. BuildNode moves the path to its node on entry and
// puts it back before returning.
struct LayoutLoader::Context {
  std::string source;
  std::string path;  // of the node being read, for log lines
};

namespace {

template <typename... Args>
void Warn(std::string_view pattern, const Args&... args) {
  LogSink::Write(LogLevel::Warning, Format(pattern, args...));
}

// The one checked reader of a layout node's fields: a missing field keeps the default
// quietly, a field of the wrong kind keeps it with a log line.
class Fields {
 public:
  Fields(const Json& node, const LayoutLoader::Context& context) : node_(node), context_(context) {}

  // Null means the key is absent. An explicit JSON null is still found, so readers treat it as a
  // value of the wrong kind and log it. The pointer refers into the node and lives only as long as
  // the node does.
  const Json* Get(std::string_view key) const {
    const auto it = node_.find(key);
    return it == node_.end() ? nullptr : &*it;
  }

  // Only logs; the caller still has to return its fallback.
  void Bad(std::string_view key, std::string_view wanted) const {
    Warn("ui layout {0}: {1}.{2} should be {3}, keeping the default", context_.source, context_.path, key, wanted);
  }

  float Number(std::string_view key, float fallback) const {
    const Json* value = Get(key);
    if (!value) return fallback;
    if (value->is_number()) {
      const double number = value->get<double>();
      if (std::isfinite(number)) return static_cast<float>(number);
    }
    Bad(key, "a number");
    return fallback;
  }

  // Needs a number written as an integer: 3 is accepted, while 3.0 is parsed as a float and
  // refused. The range check comes before the cast, so the narrowing to int cannot overflow for
  // the values it lets through.
  int Integer(std::string_view key, int fallback) const {
    const Json* value = Get(key);
    if (!value) return fallback;
    if (value->is_number_integer()) {
      const auto number = value->get<std::int64_t>();
      if (number >= -1000000 && number <= 1000000) return static_cast<int>(number);
    }
    Bad(key, "a whole number");
    return fallback;
  }

  bool Bool(std::string_view key, bool fallback) const {
    const Json* value = Get(key);
    if (!value) return fallback;
    if (value->is_boolean()) return value->get<bool>();
    Bad(key, "true or false");
    return fallback;
  }

  std::string Text(std::string_view key, std::string fallback = {}) const {
    const Json* value = Get(key);
    if (!value) return fallback;
    if (value->is_string()) return value->get<std::string>();
    Bad(key, "a text");
    return fallback;
  }

  // Items that are not texts are dropped with a log line each, and the good ones are kept in
  // order. A value that is not a list gives an empty result.
  std::vector<std::string> Texts(std::string_view key) const {
    std::vector<std::string> out;
    const Json* value = Get(key);
    if (!value) return out;
    if (!value->is_array()) {
      Bad(key, "a list of texts");
      return out;
    }
    for (const auto& item : *value) {
      if (item.is_string()) {
        out.push_back(item.get<std::string>());
      } else {
        Bad(key, "a list of texts");
      }
    }
    return out;
  }

  // Stays silent on failure, so that callers accepting several forms, such as ReadLayout, can log
  // one message naming them all.
  std::optional<Vec2> Pair(const Json& value) const {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) return std::nullopt;
    const Vec2 pair{value[0].get<double>(), value[1].get<double>()};
    if (!std::isfinite(pair.x) || !std::isfinite(pair.y)) return std::nullopt;
    return pair;
  }

  Vec2 Vector(std::string_view key, Vec2 fallback) const {
    const Json* value = Get(key);
    if (!value) return fallback;
    if (auto pair = Pair(*value)) return *pair;
    Bad(key, "[x, y]");
    return fallback;
  }

  // A number means the same on both axes.
  Vec2 Scale(std::string_view key, Vec2 fallback) const {
    const Json* value = Get(key);
    if (value && value->is_number()) return Vec2(Number(key, 1.0f));
    return Vector(key, fallback);
  }

  // Accepts a hex text or three or four numbers on a 0 to 1 scale. Components are clamped without
  // a log line, so [255, 128, 0] becomes (1, 1, 0) with full alpha. Unparsable text and lists with
  // a non-number fall through to the shared message at the end.
  Color Colour(std::string_view key, Color fallback) const {
    const Json* value = Get(key);
    if (!value) return fallback;
    if (value->is_string()) {
      if (auto parsed = ParseHex(value->get<std::string>())) return *parsed;
    } else if (value->is_array() && (value->size() == 3 || value->size() == 4)) {
      // Starting from all ones leaves alpha opaque when the list has three entries.
      Color colour{1.0f};
      bool ok = true;
      for (std::size_t i = 0; i < value->size(); ++i) {
        ok = ok && (*value)[i].is_number();
        if (ok) colour[static_cast<int>(i)] = static_cast<float>((*value)[i].get<double>());
      }
      if (ok) return glm::clamp(colour, Color{0.0f}, Color{1.0f});
    }
    Bad(key, "\"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a]");
    return fallback;
  }

  // Matches the text exactly, case included, against a name table. On a miss the log line lists
  // the accepted names, for example "left | center | right", so a new table row also shows up in
  // the message.
  template <typename Enum, std::size_t N>
  Enum Choice(std::string_view key, const std::pair<std::string_view, Enum> (&table)[N], Enum fallback) const {
    const Json* value = Get(key);
    if (!value) return fallback;
    if (value->is_string()) {
      for (const auto& [name, choice] : table) {
        if (name == value->get<std::string>()) return choice;
      }
    }
    std::string names;
    for (const auto& entry : table) names += (names.empty() ? "" : " | ") + std::string(entry.first);
    Bad(key, names);
    return fallback;
  }

 private:
  // Reads two hex digits per channel: "#ff8000" gives 1, about 0.502 and 0, and alpha stays 1
  // unless a fourth pair is present.
  static std::optional<Color> ParseHex(const std::string& text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    Color colour{1.0f};
    for (std::size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
      char* end = nullptr;
      const std::string digits = text.substr(i, 2);
      const long value = std::strtol(digits.c_str(), &end, 16);
      // strtol stops at the first character it cannot use, so for "1g" the end pointer falls short
      // of two characters and the whole colour is refused.
      if (end != digits.c_str() + 2) return std::nullopt;
      colour[static_cast<int>(c)] = static_cast<float>(value) / 255.0f;
    }
    return colour;
  }

  // Both members are references, so a Fields must not outlive its node or context. Because the
  // path is read at logging time, a message names whatever node the context points to at that
  // moment.
  const Json& node_;
  const LayoutLoader::Context& context_;
};

// Fractions of the parent, with y growing upwards: 0 is the bottom edge and 1 the top. Equal min
// and max make a point; different ones make a stretch along that axis.
struct AnchorPreset {
  std::string_view name;
  Vec2 min, max;
};

constexpr AnchorPreset kAnchors[] = {
    {"bottom_left", {0.0f, 0.0f}, {0.0f, 0.0f}}, {"bottom", {0.5f, 0.0f}, {0.5f, 0.0f}},
    {"bottom_right", {1.0f, 0.0f}, {1.0f, 0.0f}}, {"left", {0.0f, 0.5f}, {0.0f, 0.5f}},
    {"center", {0.5f, 0.5f}, {0.5f, 0.5f}},       {"right", {1.0f, 0.5f}, {1.0f, 0.5f}},
    {"top_left", {0.0f, 1.0f}, {0.0f, 1.0f}},     {"top", {0.5f, 1.0f}, {0.5f, 1.0f}},
    {"top_right", {1.0f, 1.0f}, {1.0f, 1.0f}},    {"stretch", {0.0f, 0.0f}, {1.0f, 1.0f}},
    {"stretch_top", {0.0f, 1.0f}, {1.0f, 1.0f}},  {"stretch_bottom", {0.0f, 0.0f}, {1.0f, 0.0f}},
};

const std::pair<std::string_view, Alignment> kAlignments[] = {
    {"left", Alignment::Left}, {"center", Alignment::Center}, {"right", Alignment::Right}};
const std::pair<std::string_view, FillDirection> kFillDirections[] = {
    {"horizontal", FillDirection::Horizontal}, {"vertical", FillDirection::Vertical},
    {"radial360", FillDirection::Radial360}};
const std::pair<std::string_view, Grid::Arrangement> kArrangements[] = {
    {"horizontal", Grid::Arrangement::Horizontal}, {"vertical", Grid::Arrangement::Vertical}};
const std::pair<std::string_view, ScrollView::Movement> kMovements[] = {
    {"horizontal", ScrollView::Movement::Horizontal}, {"vertical", ScrollView::Movement::Vertical},
    {"both", ScrollView::Movement::Both}};

// Anchors, pivot and size: a point preset also sets the pivot to the same corner, so
// "top_left" with "pos": [20, -20] sits 20 units in from the corner; a stretch preset fills
// the parent unless "size" says otherwise.
void ReadLayout(Widget& widget, const Fields& fields) {
  // Set only by a preset, so anchorMin and anchorMax given without one leave the default size as
  // it was.
  bool stretched = false;
  if (const Json* anchor = fields.Get("anchor")) {
    bool known = false;
    if (anchor->is_string()) {
      for (const AnchorPreset& preset : kAnchors) {
        if (preset.name != anchor->get<std::string>()) continue;
        widget.anchorMin = preset.min;
        widget.anchorMax = preset.max;
        stretched = preset.min != preset.max;
        // A stretched widget pivots at the middle, except on an axis where it hugs an edge:
        // "stretch_top" gets (0.5, 1) and "stretch" gets (0.5, 0.5).
        widget.pivot = stretched ? Vec2{0.5f, preset.min.y == preset.max.y ? preset.min.y : 0.5f} : preset.min;
        known = true;
      }
    } else if (auto pair = fields.Pair(*anchor)) {
      widget.SetAnchor(*pair);
      widget.pivot = *pair;
      known = true;
    }
    if (!known) fields.Bad("anchor", "a preset such as \"top_left\" or [x, y]");
  }
  // Explicit fields are read after the preset and fall back to what it set, so a layout can take a
  // preset and override a single part of it.
  widget.anchorMin = fields.Vector("anchorMin", widget.anchorMin);
  widget.anchorMax = fields.Vector("anchorMax", widget.anchorMax);
  widget.pivot = fields.Vector("pivot", widget.pivot);
  widget.position = fields.Vector("pos", widget.position);
  // On an axis that is still stretched after the overrides, the default size is 0, so the widget
  // matches the anchored span. With "stretch_top" the width defaults to 0 while the height keeps
  // the widget's own default.
  Vec2 defaultSize = widget.size;
  if (stretched) {
    if (widget.anchorMin.x != widget.anchorMax.x) defaultSize.x = 0.0f;
    if (widget.anchorMin.y != widget.anchorMax.y) defaultSize.y = 0.0f;
  }
  widget.size = fields.Vector("size", defaultSize);
  widget.scale = fields.Scale("scale", widget.scale);
}

// Runs after the maker, so fallbacks such as widget.interactive are the defaults of the concrete
// type: controls start out interactive because their constructor says so.
void ReadCommon(Widget& widget, const Fields& fields) {
  ReadLayout(widget, fields);
  widget.SetActive(fields.Bool("active", true));
  widget.SetDepth(fields.Integer("depth", 0));
  widget.layer = fields.Integer("layer", -1);
  // Integer allows a far wider range, so the layer is narrowed here. Writing -1 is accepted
  // quietly as the default; 32 is logged and becomes -1.
  if (widget.layer < -1 || widget.layer > 31) {
    fields.Bad("layer", "a layer from 0 to 31");
    widget.layer = -1;
  }
  widget.modal = fields.Bool("modal", false);
  widget.interactive = fields.Bool("interactive", widget.interactive);
  widget.alpha = std::clamp(fields.Number("alpha", 1.0f), 0.0f, 1.0f);
  widget.color = fields.Colour("color", widget.color);
  widget.tags = fields.Texts("tags");
}

// The enabled flag belongs to Control rather than Widget, so each maker of a control calls this
// itself instead of leaving it to ReadCommon.
void ReadControl(Control& control, const Fields& fields) { control.SetEnabled(fields.Bool("enabled", true)); }

std::unique_ptr<Widget> MakePanel(const std::string& name, const Fields&) { return std::make_unique<Panel>(name); }

std::unique_ptr<Widget> MakeLabel(const std::string& name, const Fields& fields) {
  auto label = std::make_unique<Label>(name);
  label->SetText(fields.Text("text"));
  label->font = fields.Text("font");
  // A size of zero or less becomes 1 without a log line.
  label->fontSize = std::max(1, fields.Integer("fontSize", label->fontSize));
  label->alignment = fields.Choice("align", kAlignments, label->alignment);
  return label;
}

std::unique_ptr<Widget> MakeSprite(const std::string& name, const Fields& fields) {
  auto sprite = std::make_unique<Sprite>(name);
  sprite->atlas = fields.Text("atlas");
  sprite->spriteName = fields.Text("sprite");
  sprite->SetFillAmount(fields.Number("fill", 1.0f));
  sprite->fillDirection = fields.Choice("fillDirection", kFillDirections, sprite->fillDirection);
  sprite->fillInvert = fields.Bool("fillInvert", false);
  return sprite;
}

std::unique_ptr<Widget> MakeButton(const std::string& name, const Fields& fields) {
  auto button = std::make_unique<Button>(name);
  ReadControl(*button, fields);
  button->normalSprite = fields.Text("sprite");
  button->hoverSprite = fields.Text("hoverSprite");
  button->pressedSprite = fields.Text("pressedSprite");
  button->disabledSprite = fields.Text("disabledSprite");
  return button;
}

std::unique_ptr<Widget> MakeCheckBox(const std::string& name, const Fields& fields) {
  auto box = std::make_unique<CheckBox>(name);
  ReadControl(*box, fields);
  box->group = fields.Integer("group", 0);
  box->optionCanBeNone = fields.Bool("optionCanBeNone", false);
  box->checkSprite = fields.Text("sprite");
  // Set silently because the box has no tree yet and its group cannot be resolved; Build does that
  // once all the boxes exist.
  box->SetValueSilently(fields.Bool("value", false));
  return box;
}

std::unique_ptr<Widget> MakeSlider(const std::string& name, const Fields& fields) {
  auto slider = std::make_unique<Slider>(name);
  ReadControl(*slider, fields);
  slider->direction = fields.Choice("direction", kFillDirections, slider->direction);
  slider->numberOfSteps = std::max(0, fields.Integer("steps", 0));
  slider->thumbSprite = fields.Text("sprite");
  slider->SetValue(fields.Number("value", 0.0f));
  return slider;
}

std::unique_ptr<Widget> MakeProgressBar(const std::string& name, const Fields& fields) {
  auto bar = std::make_unique<ProgressBar>(name);
  bar->foregroundSprite = fields.Text("sprite");
  bar->backgroundSprite = fields.Text("background");
  bar->direction = fields.Choice("direction", kFillDirections, bar->direction);
  bar->SetValue(fields.Number("value", 0.0f));
  return bar;
}

std::unique_ptr<Widget> MakePopupList(const std::string& name, const Fields& fields) {
  auto list = std::make_unique<PopupList>(name);
  ReadControl(*list, fields);
  // The items must be in place before the selection is read, since Select picks from them.
  list->items = fields.Texts("items");
  if (const Json* selection = fields.Get("selection")) {
    // A text selects by item and anything else goes through Integer, so a selection of the wrong
    // kind is passed on as -1.
    const bool chosen = selection->is_string() ? list->Select(selection->get<std::string>())
                                               : list->Select(fields.Integer("selection", -1));
    if (!chosen) fields.Bad("selection", "one of the items");
  }
  return list;
}

std::unique_ptr<Widget> MakeGrid(const std::string& name, const Fields& fields) {
  auto grid = std::make_unique<Grid>(name);
  grid->cellSize = fields.Vector("cell", grid->cellSize);
  // Negative values become 0, which Grid takes as one unbroken line.
  grid->maxPerLine = std::max(0, fields.Integer("maxPerLine", 0));
  grid->arrangement = fields.Choice("arrangement", kArrangements, grid->arrangement);
  grid->hideInactive = fields.Bool("hideInactive", true);
  grid->orderByName = fields.Bool("orderByName", true);
  return grid;
}

std::unique_ptr<Widget> MakeScrollView(const std::string& name, const Fields& fields) {
  auto view = std::make_unique<ScrollView>(name);
  view->movement = fields.Choice("movement", kMovements, view->movement);
  view->SetContentSize(fields.Vector("content", {0.0f, 0.0f}));
  return view;
}

using Maker = std::unique_ptr<Widget> (*)(const std::string&, const Fields&);
// Maps the "type" text of a node to its maker. A new widget type needs a maker and a row here; the
// shared fields are then read for it by ReadCommon.
const std::pair<std::string_view, Maker> kMakers[] = {
    {"panel", MakePanel},       {"label", MakeLabel},           {"sprite", MakeSprite},
    {"button", MakeButton},     {"checkbox", MakeCheckBox},     {"slider", MakeSlider},
    {"progressbar", MakeProgressBar}, {"popuplist", MakePopupList}, {"grid", MakeGrid},
    {"scrollview", MakeScrollView},
};

Maker FindMaker(std::string_view type) {
  for (const auto& [name, maker] : kMakers) {
    if (name == type) return maker;
  }
  return nullptr;
}

}  // namespace

// Registering a name again replaces its factory, so each name has one entry. Factories are looked
// up while a tree is built, so they must be registered before the layouts that use them are
// loaded.
void LayoutLoader::RegisterComponent(std::string typeName, ComponentFactory factory) {
  for (auto& entry : factories_) {
    if (entry.first == typeName) {
      entry.second = std::move(factory);
      return;
    }
  }
  factories_.emplace_back(std::move(typeName), std::move(factory));
}

std::unique_ptr<Widget> LayoutLoader::Build(const Json& node, std::string_view source) const {
  Context context{std::string(source), ""};
  auto widget = BuildNode(node, context);
  if (widget) {
    // Done once on the whole tree, because boxes of one group may sit under different parents.
    const int extra = NormaliseRadioGroups(*widget);
    if (extra > 0) Warn("ui layout {0}: {1} check boxes were on beside another of their group, switched off", source, extra);
  }
  return widget;
}

// Returns null for a node that is not an object or has an unknown type; its children are then
// never visited. Every return leaves context.path as it was on entry, which the caller relies on
// when it goes on to its next child.
std::unique_ptr<Widget> LayoutLoader::BuildNode(const Json& node, Context& context) const {
  const std::string parentPath = context.path;
  if (!node.is_object()) {
    Warn("ui layout {0}: a node under \"{1}\" is not an object, skipped", context.source, parentPath);
    return nullptr;
  }
  const auto typeIt = node.find("type");
  const std::string type = typeIt != node.end() && typeIt->is_string() ? typeIt->get<std::string>() : "";
  const auto nameIt = node.find("name");
  // A node without a usable name takes its type as its name, so a nameless button is called
  // "button". The missing name is logged further down, once the type is known to be valid.
  const std::string name = nameIt != node.end() && nameIt->is_string() ? nameIt->get<std::string>() : type;
  context.path = parentPath.empty() ? name : parentPath + "/" + name;

  const Maker maker = FindMaker(type);
  if (!maker) {
    Warn("ui layout {0}: unknown widget type \"{1}\" at \"{2}\", skipped", context.source, type, context.path);
    context.path = parentPath;
    return nullptr;
  }
  const Fields fields(node, context);
  if (nameIt == node.end() || !nameIt->is_string()) fields.Bad("name", "a text");
  std::unique_ptr<Widget> widget = maker(name, fields);
  ReadCommon(*widget, fields);
  // Attached before the layout's children are built, so a component factory cannot count on them
  // being there.
  AddComponents(*widget, node, context);

  if (const Json* children = fields.Get("children")) {
    if (!children->is_array()) {
      fields.Bad("children", "a list of nodes");
    } else {
      for (const Json& childNode : *children) {
        auto child = BuildNode(childNode, context);
        if (!child) continue;
        // Looked up before the child is added, or it would find itself. The duplicate is still
        // added; only lookups by name are affected.
        if (widget->Child(child->Name())) {
          Warn("ui layout {0}: \"{1}\" has two children named \"{2}\"; paths reach the first", context.source,
               context.path, child->Name());
        }
        widget->AddChild(std::move(child));
      }
    }
  }
  context.path = parentPath;
  return widget;
}

void LayoutLoader::AddComponents(Widget& widget, const Json& node, Context& context) const {
  const auto it = node.find("components");
  if (it == node.end()) return;
  if (!it->is_array()) {
    Fields(node, context).Bad("components", "a list");
    return;
  }
  // Stands in for the settings of an entry written as a bare name, so a factory receives an object
  // either way.
  static const Json kNoSettings = Json::object();
  for (const Json& entry : *it) {
    // The entry is const, and indexing a const object with a missing key is undefined, so contains
    // has to be checked first.
    const Json* typeValue = entry.is_string() ? &entry : (entry.is_object() && entry.contains("type") ? &entry["type"] : nullptr);
    const std::string type = typeValue && typeValue->is_string() ? typeValue->get<std::string>() : "";
    const ComponentFactory* factory = nullptr;
    for (const auto& known : factories_) {
      if (known.first == type) factory = &known.second;
    }
    // A factory may also refuse by returning null. That is logged like an unknown type, and the
    // widget keeps its other components.
    std::unique_ptr<Component> component = factory ? (*factory)(entry.is_object() ? entry : kNoSettings) : nullptr;
    if (!component) {
      Warn("ui layout {0}: unknown component \"{1}\" on \"{2}\", skipped", context.source, type, context.path);
      continue;
    }
    widget.AddComponent(std::move(component));
  }
}

// Unreadable text is logged as an error and gives null. Null can also come from Build, when the
// root node itself cannot be made, so callers must check the result in either case.
std::unique_ptr<Widget> LayoutLoader::LoadText(std::string_view text, std::string_view source) const {
  std::string error;
  const auto json = ParseJson(text, {}, &error);
  if (!json) {
    LogSink::Write(LogLevel::Error, Format("ui layout {0}: unreadable ({1})", source, error));
    return nullptr;
  }
  return Build(*json, source);
}

std::unique_ptr<Widget> LayoutLoader::LoadResource(std::string_view resourcePath) const {
  const auto text = Resources::Shared().LoadText(resourcePath);
  if (!text) {
    LogSink::Write(LogLevel::Error, Format("ui layout {0}: not found", resourcePath));
    return nullptr;
  }
  // The resource path doubles as the source name in later log lines.
  return LoadText(*text, resourcePath);
}

}  // namespace engine::ui
