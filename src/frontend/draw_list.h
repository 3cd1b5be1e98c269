#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace frontend {

class IconAtlas;

// The primitive meshes the generated piece models and the runner figure are built from.
enum class MeshKind : std::uint8_t { Box, Ramp, Plane, Cylinder, Count };

// "box" | "ramp" | "plane" | "cylinder"; anything else draws as a box.
MeshKind MeshKindFromName(const std::string& name);

// One primitive to draw: a unit mesh placed by `model` (size and offset folded in).
struct MeshDraw {
  MeshKind kind = MeshKind::Box;
  glm::mat4 model{1.0f};
  glm::vec4 color{1.0f};  // alpha below 1 draws blended, after the opaque ones
  float emissive = 0.0f;  // 1 ignores the sun (coins glow a little)
};

enum class FogKind : std::uint8_t { Linear, Exponential, ExponentialSquared };

struct FogSettings {
  bool enabled = false;
  FogKind kind = FogKind::Linear;
  float density = 0.01f;
  float start = 0.0f;
  float end = 300.0f;
  glm::vec4 color{0.5f, 0.5f, 0.5f, 1.0f};
};

// The land the track runs over, out to the horizon: a level plane under the track, drawn
// behind the world with the sky, hazed and fogged with distance.
struct GroundSettings {
  bool shown = false;
  float height = 0.0f;
  glm::vec4 color{0.4f, 0.5f, 0.3f, 1.0f};
};

// Where the eye is and what the world around it looks like this frame.
struct ViewSettings {
  glm::vec3 cameraPosition{0.0f, 2.0f, -5.0f};
  glm::quat cameraRotation{1.0f, 0.0f, 0.0f, 0.0f};  // forward is +z (left-handed, y up)
  float fieldOfView = 60.0f;                          // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  FogSettings fog;
  glm::vec4 ambient{0.35f, 0.35f, 0.4f, 1.0f};
  glm::vec3 sunDirection{-0.4f, -1.0f, 0.5f};  // the way the light travels
  glm::vec4 skyTop{0.23f, 0.42f, 0.72f, 1.0f};
  glm::vec4 skyHorizon{0.78f, 0.86f, 0.93f, 1.0f};
  glm::vec4 skyTintColor{1.0f};
  float skyTintValue = 0.0f;   // 0 the plain sky, 1 fully the tint colour
  float brightness = 4.0f;     // the world's "_AMultiplier"; 4 is full daylight, 0 black
  GroundSettings ground;
};

// A flat rectangle on the screen, in pixels from the bottom left (y up), or with `icon` a
// cell of the icon atlas (texture coordinates left, bottom, right, top) tinted by `color`.
struct SpriteDraw {
  glm::vec2 position{0.0f};  // bottom-left corner
  glm::vec2 size{0.0f};
  glm::vec4 color{1.0f};
  bool icon = false;
  glm::vec4 uv{0.0f, 1.0f, 1.0f, 0.0f};
};

enum class TextAlign : std::uint8_t { Left, Centre, Right };

struct TextDraw {
  std::string text;
  glm::vec2 position{0.0f};  // anchor on the baseline box's bottom, pixels from the bottom left
  float pixelHeight = 24.0f;
  glm::vec4 color{1.0f};
  TextAlign align = TextAlign::Left;
  // The position's y is the middle of the line rather than its bottom (labels centred in a box).
  bool middle = false;
  // The font file; empty for the window's own font. Views the game's master font table,
  // which only changes between frames.
  std::string_view fontFile;
  // Only the part inside `clip` (pixels from the bottom left: x, y, width, height) is drawn,
  // so a line wider than its box (a scrolling one) never spills out of it.
  bool clipped = false;
  glm::vec4 clip{0.0f};
};

// One element of the interface layer: a rectangle or a line of text, drawn in list order
// so a dialog's backdrop covers the labels behind it.
struct ScreenDraw {
  bool isText = false;
  SpriteDraw sprite;
  TextDraw text;
};

// Everything one frame draws: the world, then the screen-space layer on top in order.
struct DrawList {
  ViewSettings view;
  std::vector<MeshDraw> meshes;
  std::vector<SpriteDraw> sprites;  // drawn before the texts
  std::vector<TextDraw> texts;
  std::vector<ScreenDraw> screen;  // the widget tree, after the sprites and texts
  // The pictures the icon sprites are cut from; the renderer uploads it when it changes.
  const IconAtlas* icons = nullptr;

  // Keeps the capacity, so a frame after the first allocates nothing.
  void Clear() {
    meshes.clear();
    sprites.clear();
    texts.clear();
    screen.clear();
  }
};

// The model matrix of a primitive of `size` whose centre sits at `offset` in the frame of
// `parent`.
glm::mat4 PlacePrimitive(const glm::mat4& parent, const glm::vec3& size, const glm::vec3& offset);

}  // namespace frontend
