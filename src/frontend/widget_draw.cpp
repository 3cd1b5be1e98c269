/*
 * Turns laid-out widgets into flat rectangles, icon quads and lines of text on the draw list's
 * screen layer, and carries pointer events the other way, from window pixels to the widget tree.
 * AppendWidgets picks a routine by the widget's dynamic type. Shapes stay in virtual units while
 * they are filled and clipped, and become pixels only as they are pushed. Push order is paint
 * order, so each routine adds its background before what lies on it. A picture name found in the
 * icon atlas gives a textured cell; any other name gives a flat colour.
 */
#include "frontend/widget_draw.h"

#include <algorithm>

#include "engine/ui/button.h"
#include "engine/ui/check_box.h"
#include "engine/ui/label.h"
#include "engine/ui/master_fonts.h"
#include "engine/ui/progress_bar.h"
#include "engine/ui/slider.h"
#include "engine/ui/sprite.h"
#include "frontend/icon_atlas.h"

namespace frontend {
namespace {

using engine::ui::DrawItem;
using engine::ui::Rect;

// The prefix is compared with the start of a name, so one entry also covers its "_pressed" and
// "_disabled" forms.
struct PictureColour {
  std::string_view prefix;
  glm::vec4 colour;
};

// First matching prefix wins, so the specific names come before the families.
constexpr PictureColour kPictures[] = {
    {"black", {0.0f, 0.0f, 0.0f, 1.0f}},
    {"hud_bar", {0.05f, 0.08f, 0.13f, 0.62f}},
    {"currency_coin", {1.0f, 0.8f, 0.2f, 1.0f}},
    {"currency_gem", {0.35f, 0.9f, 1.0f, 1.0f}},
    {"icon_stats", {0.92f, 0.92f, 1.0f, 1.0f}},
    {"icon_power", {1.0f, 0.62f, 0.2f, 1.0f}},
    // The powers' own icons, in the colours of their pickups.
    {"storeItemBoost", {1.0f, 0.55f, 0.15f, 1.0f}},
    {"storeItemVacuum", {0.92f, 0.22f, 0.18f, 1.0f}},
    {"storeItemPoof", {0.7f, 0.42f, 1.0f, 1.0f}},
    {"storeItemHypnosis", {0.35f, 0.6f, 1.0f, 1.0f}},
    {"storeItem", {1.0f, 0.62f, 0.2f, 1.0f}},
    // The store's modifiers, characters and level marks.
    {"modifier", {0.45f, 0.8f, 0.55f, 1.0f}},
    {"charIcon", {0.95f, 0.72f, 0.55f, 1.0f}},
    {"rank_on", {1.0f, 0.8f, 0.2f, 1.0f}},
    {"rank_off", {0.2f, 0.24f, 0.34f, 0.9f}},
    {"icon_map", {0.5f, 0.8f, 0.45f, 1.0f}},
    {"meter_back", {0.05f, 0.08f, 0.13f, 0.62f}},
    {"meter_fill", {1.0f, 1.0f, 1.0f, 0.9f}},
    {"fx_glow", {1.0f, 0.92f, 0.45f, 0.55f}},
    {"btn_pause", {0.12f, 0.17f, 0.27f, 0.85f}},
    {"btn_power", {0.2f, 0.24f, 0.42f, 0.95f}},
    {"btn_green", {0.2f, 0.62f, 0.3f, 1.0f}},
    {"btn_red", {0.72f, 0.24f, 0.2f, 1.0f}},
    {"btn_video", {0.3f, 0.4f, 0.8f, 1.0f}},
    {"btn_bonus", {0.36f, 0.26f, 0.55f, 0.92f}},
    {"btn_", {0.3f, 0.35f, 0.45f, 1.0f}},
    {"banner_back", {0.06f, 0.1f, 0.18f, 0.85f}},
    // The languages' own logos sit on the same banner until their art is in.
    {"logoQix", {0.06f, 0.1f, 0.18f, 0.85f}},
    {"dialog_back", {0.08f, 0.12f, 0.2f, 0.95f}},
    {"env_bar_back", {0.05f, 0.08f, 0.13f, 0.7f}},
    {"env_bar_fill", {0.45f, 0.85f, 0.4f, 1.0f}},
    // The card-flip table: face-down cards, their boxes and the keys that open them.
    {"gatcha_card", {0.42f, 0.2f, 0.5f, 1.0f}},
    {"gatcha_key", {1.0f, 0.85f, 0.25f, 1.0f}},
    {"musicbox_opened", {0.95f, 0.78f, 0.45f, 1.0f}},
    {"musicbox", {0.55f, 0.33f, 0.18f, 1.0f}},
    {"tut_arrow", {1.0f, 0.88f, 0.3f, 0.95f}},
    {"tut_finger", {1.0f, 1.0f, 1.0f, 0.9f}},
    {"tut_", {0.2f, 0.32f, 0.55f, 0.7f}},
};

// From one line's middle to the next, in font heights.
constexpr float kLineSpacing = 1.25f;

// Half-transparent grey for a name that no prefix matches, so the picture still shows up on
// screen.
constexpr glm::vec4 kUnknownPicture{0.5f, 0.5f, 0.5f, 0.5f};
// Sliders and tick boxes until their art is in: a dark well, a bright fill.
constexpr glm::vec4 kControlBack{0.05f, 0.08f, 0.13f, 0.85f};
constexpr glm::vec4 kControlFill{0.45f, 0.85f, 0.4f, 1.0f};

// The length test must come first: with a shorter text the unsigned subtraction would wrap and
// substr would throw.
bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Rectangles that do not overlap come out inverted: x 0..10 against a clip of 20..30 gives min 20
// and max 10. Callers must therefore reject sizes that are not positive.
Rect Clip(const DrawItem& item, Rect rect) {
  if (!item.clipped) return rect;
  return {glm::max(rect.min, item.clip.min), glm::min(rect.max, item.clip.max)};
}

// Here the item supplies only its clip; the caller has already multiplied its tint into the
// colour.
void AddRect(Rect rect, glm::vec4 colour, const DrawItem& item, const ScreenMapping& mapping, DrawList& list) {
  rect = Clip(item, rect);
  const glm::vec2 size = rect.Size();
  if (size.x <= 0.0f || size.y <= 0.0f || colour.a <= 0.0f) return;
  ScreenDraw draw;
  // With y up, the minimum corner is the lower left one. The position needs the mapping's offset,
  // while the size takes only the scale.
  draw.sprite.position = mapping.ToPixels(rect.min);
  draw.sprite.size = size * mapping.scale;
  draw.sprite.color = colour;
  list.screen.push_back(std::move(draw));
}

// The part `shown` of a picture laid over `whole`, cut from the atlas cell `uv` to match, so
// a clipped or partly filled icon shows its own part rather than a squeezed whole.
void AddIcon(Rect whole, Rect shown, const glm::vec4& uv, glm::vec4 colour, const DrawItem& item,
             const ScreenMapping& mapping, DrawList& list) {
  // Only the shown part is clipped. The whole rectangle stays as it was, since the atlas fractions
  // are measured against it.
  shown = Clip(item, shown);
  const glm::vec2 size = shown.Size();
  const glm::vec2 wholeSize = whole.Size();
  // The whole size is tested too because it is the divisor just below.
  if (size.x <= 0.0f || size.y <= 0.0f || wholeSize.x <= 0.0f || wholeSize.y <= 0.0f || colour.a <= 0.0f) return;
  const glm::vec2 from = (shown.min - whole.min) / wholeSize;
  const glm::vec2 to = (shown.max - whole.min) / wholeSize;
  ScreenDraw draw;
  draw.sprite.position = mapping.ToPixels(shown.min);
  draw.sprite.size = size * mapping.scale;
  draw.sprite.color = colour;
  draw.sprite.icon = true;
  // The cell holds the atlas coordinates of the minimum corner in x, y and of the maximum corner
  // in z, w. For a whole of x 0..100 with 25..100 shown, and a cell running from 0.5 to 0.7, the
  // fractions 0.25 and 1 give 0.55 and 0.7.
  draw.sprite.uv = {glm::mix(uv.x, uv.z, from.x), glm::mix(uv.y, uv.w, from.y), glm::mix(uv.x, uv.z, to.x),
                    glm::mix(uv.y, uv.w, to.y)};
  list.screen.push_back(std::move(draw));
}

// A pressed icon darkens and a disabled one fades, as the flat pictures do.
glm::vec4 IconTint(std::string_view name) {
  if (EndsWith(name, "_pressed")) return {0.7f, 0.7f, 0.7f, 1.0f};
  if (EndsWith(name, "_disabled")) return {0.6f, 0.6f, 0.6f, 0.6f};
  return glm::vec4(1.0f);
}

// Null means the caller falls back to a flat colour, whether the list has no atlas or the atlas
// has no such name.
const glm::vec4* IconOf(std::string_view name, const DrawList& list) {
  return list.icons != nullptr ? list.icons->Find(name) : nullptr;
}

// An empty name draws nothing, unlike an unknown one, which gets the grey. The item's colour is
// multiplied in on both paths, so its tint and fade reach icons and flat pictures alike.
void AddPicture(std::string_view name, Rect rect, const DrawItem& item, const ScreenMapping& mapping, DrawList& list) {
  if (name.empty()) return;
  if (const glm::vec4* uv = IconOf(name, list)) {
    AddIcon(rect, rect, *uv, IconTint(name) * item.color, item, mapping, list);
    return;
  }
  AddRect(rect, SpriteColour(name) * item.color, item, mapping, list);
}

// The part of a picture a meter shows.
Rect Filled(Rect rect, engine::ui::FillDirection direction, bool invert, float amount) {
  // Taken before an edge moves, so the amount is a share of the full size.
  const glm::vec2 size = rect.Size();
  switch (direction) {
    case engine::ui::FillDirection::Horizontal:
      // Inverting keeps the far edge fixed: for x 0..200 and amount 0.25 the result is 150..200
      // instead of 0..50.
      if (invert) rect.min.x = rect.max.x - size.x * amount;
      else rect.max.x = rect.min.x + size.x * amount;
      break;
    // With y up, the plain case fills from the bottom and the inverted one from the top.
    case engine::ui::FillDirection::Vertical:
      if (invert) rect.min.y = rect.max.y - size.y * amount;
      else rect.max.y = rect.min.y + size.y * amount;
      break;
    case engine::ui::FillDirection::Radial360:
      break;  // drawn whole; its alpha carries the amount
  }
  return rect;
}

void AddSprite(const engine::ui::Sprite& sprite, const DrawItem& item, const ScreenMapping& mapping, DrawList& list) {
  if (sprite.spriteName.empty()) return;
  const glm::vec4* uv = IconOf(sprite.spriteName, list);
  // IconTint only shades the art's own colours, while SpriteColour supplies the colour itself, so
  // the choice follows whether a cell was found.
  glm::vec4 colour = (uv != nullptr ? IconTint(sprite.spriteName) : SpriteColour(sprite.spriteName)) * item.color;
  // An amount of 0.4 leaves 40% of the alpha; at zero the alpha test in AddIcon or AddRect drops
  // the sprite.
  if (sprite.fillDirection == engine::ui::FillDirection::Radial360) colour.a *= sprite.FillAmount();
  const Rect shown = Filled(item.rect, sprite.fillDirection, sprite.fillInvert, sprite.FillAmount());
  if (uv != nullptr) {
    // Passing both the full and the filled rectangle lets the art be cropped to the amount.
    AddIcon(item.rect, shown, *uv, colour, item, mapping, list);
    return;
  }
  AddRect(shown, colour, item, mapping, list);
}

void AddButton(const engine::ui::Button& button, const DrawItem& item, const ScreenMapping& mapping, DrawList& list) {
  const std::string* name = &button.normalSprite;
  switch (button.State()) {
    case engine::ui::VisualState::Pressed: name = &button.pressedSprite; break;
    case engine::ui::VisualState::Disabled: name = &button.disabledSprite; break;
    case engine::ui::VisualState::Hover: name = &button.hoverSprite; break;
    case engine::ui::VisualState::Normal: break;
  }
  // A state without a picture of its own falls back to the normal one, so a button may define just
  // that. If that is empty too, AddPicture draws nothing.
  AddPicture(name->empty() ? std::string_view(button.normalSprite) : std::string_view(*name), item.rect, item, mapping,
             list);
}

// The background goes in first so that the foreground covers it. Either layer is left out when its
// name is empty.
void AddBar(const engine::ui::ProgressBar& bar, const DrawItem& item, const ScreenMapping& mapping, DrawList& list) {
  AddPicture(bar.backgroundSprite, item.rect, item, mapping, list);
  AddPicture(bar.foregroundSprite, Filled(item.rect, bar.direction, false, bar.Value()), item, mapping, list);
}

// A slider: its track, the part up to the value filled, and the thumb at the value.
void AddSlider(const engine::ui::Slider& slider, const DrawItem& item, const ScreenMapping& mapping, DrawList& list) {
  AddRect(item.rect, kControlBack * item.color, item, mapping, list);
  AddRect(Filled(item.rect, slider.direction, false, slider.Value()), kControlFill * item.color, item, mapping, list);
  const glm::vec2 size = item.rect.Size();
  const bool vertical = slider.direction == engine::ui::FillDirection::Vertical;
  // The thumb is a square as wide as the track is thick.
  const float thumb = vertical ? size.x : size.y;
  glm::vec2 centre = item.rect.Center();
  if (vertical) {
    centre.y = item.rect.min.y + slider.Value() * size.y;
  } else {
    // The thumb's centre runs from edge to edge, so half of it overhangs at either end. A track of
    // x 100..300 and height 20 at value 0.25 puts the centre at 150 and the thumb at 140..160.
    centre.x = item.rect.min.x + slider.Value() * size.x;
  }
  const glm::vec2 half{thumb * 0.5f, thumb * 0.5f};
  // Without a picture of its own the thumb uses the bare button prefix, whose table entry gives it
  // a plain button colour.
  AddPicture(slider.thumbSprite.empty() ? std::string_view("btn_") : std::string_view(slider.thumbSprite),
             Rect{centre - half, centre + half}, item, mapping, list);
}

// A tick box: its frame, and the tick inside while it is on.
void AddCheckBox(const engine::ui::CheckBox& box, const DrawItem& item, const ScreenMapping& mapping, DrawList& list) {
  AddRect(item.rect, kControlBack * item.color, item, mapping, list);
  // The frame is already in the list, so a box that is off still shows its well.
  if (!box.Value()) return;
  // A fifth is taken off at each side: a box 50 wide gets an inset of 10 and a tick 30 wide.
  const glm::vec2 inset = item.rect.Size() * 0.2f;
  AddRect(Rect{item.rect.min + inset, item.rect.max - inset}, kControlFill * item.color, item, mapping, list);
}

void AddLabel(const engine::ui::Label& label, const DrawItem& item, const ScreenMapping& mapping, DrawList& list) {
  if (label.Text().empty() || item.color.a <= 0.0f) return;
  // The label's own scale and the window's both count, so the text keeps its proportion to the
  // widgets around it.
  const float pixels = static_cast<float>(label.fontSize) * label.ChildFrame().scale.y * mapping.scale;
  if (pixels < 4.0f) return;  // shrunk away
  const Rect rect = item.rect;
  // The anchor is the middle of the rectangle; left and right alignment move only its x to the
  // matching edge.
  glm::vec2 at{rect.Center().x, rect.Center().y};
  TextAlign align = TextAlign::Centre;
  if (label.alignment == engine::ui::Alignment::Left) {
    at.x = rect.min.x;
    align = TextAlign::Left;
  } else if (label.alignment == engine::ui::Alignment::Right) {
    at.x = rect.max.x;
    align = TextAlign::Right;
  }
  // Inside a clipping view a label shows the part of its line that is in the view.
  if (item.clipped && (rect.max.x <= item.clip.min.x || rect.min.x >= item.clip.max.x ||
                       rect.max.y <= item.clip.min.y || rect.min.y >= item.clip.max.y)) {
    // Only a label wholly outside the view, or just touching its edge, is dropped here. One that
    // overlaps it goes on and carries the clip with each line.
    return;
  }
  // A text of several lines is a block of lines centred where one line would sit.
  const std::string_view text = label.Text();
  // A trailing newline counts as one more line, which shifts the block up.
  const auto lineCount = static_cast<float>(std::count(text.begin(), text.end(), '\n') + 1);
  const float lineHeight = pixels * kLineSpacing;
  glm::vec2 position = mapping.ToPixels(at);
  // The first line is raised because y points up. Three lines at 20 pixels are 25 apart, so they
  // sit at +25, 0 and -25 around the anchor.
  position.y += (lineCount - 1.0f) * 0.5f * lineHeight;
  for (std::size_t start = 0; start <= text.size();) {
    // After the last newline the search returns npos, which is cut to the text's length. The start
    // then moves one past the end and the loop stops.
    const std::size_t end = std::min(text.find('\n', start), text.size());
    ScreenDraw draw;
    draw.isText = true;
    draw.text.text = std::string(text.substr(start, end - start));
    draw.text.position = position;
    draw.text.pixelHeight = pixels;
    draw.text.color = item.color;
    draw.text.align = align;
    draw.text.middle = true;
    draw.text.fontFile = engine::ui::MasterFonts::FileFor(label.font);
    if (item.clipped) {
      const glm::vec2 from = mapping.ToPixels(item.clip.min);
      draw.text.clipped = true;
      // The clip is stored as a corner and a size in pixels, not as two corners.
      draw.text.clip = {from, (item.clip.max - item.clip.min) * mapping.scale};
    }
    // A blank line adds no draw, but the position still steps down below, so the gap stays.
    if (!draw.text.text.empty()) list.screen.push_back(std::move(draw));
    position.y -= lineHeight;
    start = end + 1;
  }
}

}  // namespace

ScreenMapping ScreenMapping::For(int width, int height, glm::vec2 virtualSize) {
  ScreenMapping mapping;
  // At least one pixel each way keeps the scale above zero for a window of no size; ToVirtual
  // divides by it.
  const glm::vec2 window{static_cast<float>(std::max(width, 1)), static_cast<float>(std::max(height, 1))};
  // The smaller ratio makes both axes fit. A virtual 1000 x 500 in a window of 1200 x 1000 has
  // ratios 1.2 and 2, so it covers 1200 x 600 and sits 200 pixels up.
  mapping.scale = std::min(window.x / virtualSize.x, window.y / virtualSize.y);
  mapping.offset = (window - virtualSize * mapping.scale) * 0.5f;
  return mapping;
}

bool WidgetPointer::PointerDown(glm::vec2 pixel) {
  const glm::vec2 at = mapping_.ToVirtual(pixel);
  // The hit test comes first, so a press that misses never reaches the widget tree, and false
  // leaves it to the game.
  if (root_.HitTest(at) == nullptr) return false;
  root_.PointerDown(at);
  return true;
}

// Moves and releases are passed on without a hit test, so the tree still hears of a pointer that
// has left the widget it pressed.
void WidgetPointer::PointerMove(glm::vec2 pixel) { root_.PointerMove(mapping_.ToVirtual(pixel)); }

void WidgetPointer::PointerUp(glm::vec2 pixel) { root_.PointerUp(mapping_.ToVirtual(pixel)); }

glm::vec4 SpriteColour(std::string_view name) {
  glm::vec4 colour = kUnknownPicture;
  for (const PictureColour& picture : kPictures) {
    // For a name shorter than the prefix, substr returns the whole name, which simply compares
    // unequal.
    if (name.substr(0, picture.prefix.size()) == picture.prefix) {
      colour = picture.colour;
      break;
    }
  }
  // Only the colour darkens; alpha stays. A green of 0.62 becomes 0.434.
  if (EndsWith(name, "_pressed")) colour = glm::vec4(glm::vec3(colour) * 0.7f, colour.a);
  // The hue is replaced by one grey, and an alpha of 0.85 drops to 0.51.
  if (EndsWith(name, "_disabled")) colour = glm::vec4(glm::vec3(0.4f), colour.a * 0.6f);
  return colour;
}

void AppendWidgets(const std::vector<DrawItem>& items, const ScreenMapping& mapping, DrawList& list) {
  for (const DrawItem& item : items) {
    const engine::ui::Widget* widget = item.widget;
    if (widget == nullptr) continue;
    // The first cast that succeeds decides, so a class derived from one of these types is drawn as
    // that type. A widget that matches none adds nothing.
    if (const auto* label = dynamic_cast<const engine::ui::Label*>(widget)) {
      AddLabel(*label, item, mapping, list);
    } else if (const auto* sprite = dynamic_cast<const engine::ui::Sprite*>(widget)) {
      AddSprite(*sprite, item, mapping, list);
    } else if (const auto* button = dynamic_cast<const engine::ui::Button*>(widget)) {
      AddButton(*button, item, mapping, list);
    } else if (const auto* bar = dynamic_cast<const engine::ui::ProgressBar*>(widget)) {
      AddBar(*bar, item, mapping, list);
    } else if (const auto* slider = dynamic_cast<const engine::ui::Slider*>(widget)) {
      AddSlider(*slider, item, mapping, list);
    } else if (const auto* box = dynamic_cast<const engine::ui::CheckBox*>(widget)) {
      AddCheckBox(*box, item, mapping, list);
    }
  }
}

}  // namespace frontend
