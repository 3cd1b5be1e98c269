#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frontend/draw_list.h"

namespace frontend {

class IconAtlas;
class TextCache;

// Draws a DrawList with OpenGL 3.3 core: a sky with the ground to its horizon, the lit and fogged primitives (opaque first,
// then the faded ones back to front), then sprites and text in screen pixels.
// Needs a current context; every GL object is created in Init and freed with the renderer.
class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // False (with a log line) when a shader does not compile.
  bool Init(const std::string& fontFile);
  void Render(const DrawList& list, int width, int height);
  // The back buffer as RGBA rows, top row first.
  void ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba) const;

  int drawCallsLastFrame() const { return drawCalls_; }

 private:
  struct Mesh {
    unsigned vao = 0;
    unsigned vbo = 0;
    int vertexCount = 0;
  };
  void DrawSky(const DrawList& list, const glm::mat4& viewProj);
  void DrawWorld(const DrawList& list, const glm::mat4& viewProj);
  void DrawOverlay(const DrawList& list, int width, int height);
  void DrawMesh(const MeshDraw& draw);
  void DrawText(const TextDraw& text, int width, int height);
  void DrawSprite(const SpriteDraw& sprite, int width, int height);
  // Texture coordinates left, bottom, right, top; the whole texture by default.
  void DrawQuad(glm::vec2 position, glm::vec2 size, glm::vec4 color, unsigned texture, int width, int height,
                glm::vec4 uv = {0.0f, 0.0f, 1.0f, 1.0f});
  void UploadIcons(const IconAtlas* icons);

  unsigned worldProgram_ = 0;
  unsigned skyProgram_ = 0;
  unsigned overlayProgram_ = 0;
  unsigned emptyVao_ = 0;
  unsigned quadVao_ = 0;
  unsigned quadVbo_ = 0;
  std::array<Mesh, static_cast<std::size_t>(MeshKind::Count)> meshes_{};
  std::vector<const MeshDraw*> faded_;
  std::unique_ptr<TextCache> text_;
  unsigned iconTexture_ = 0;
  const IconAtlas* uploadedIcons_ = nullptr;
  int drawCalls_ = 0;

  // Uniform locations, looked up once.
  struct WorldUniforms {
    int model, normal, viewProj, color, emissive, eye, sun, ambient;
    int fogOn, fogMode, fogDensity, fogStart, fogEnd, fogColor, brightness;
  } world_{};
  struct SkyUniforms {
    int invViewProj, top, horizon, tintColor, tintValue, fogOn, fogColor, brightness;
    int eye, fogMode, fogDensity, fogStart, fogEnd, groundOn, groundHeight, groundColor;
  } sky_{};
  struct OverlayUniforms {
    int screen, rect, color, useTexture, sampler, uvRect;
  } overlay_{};
};

}  // namespace frontend
