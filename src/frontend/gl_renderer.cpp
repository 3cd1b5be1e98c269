/*
 * Draws a DrawList with OpenGL in three layers: a sky and ground backdrop, the lit and fogged
 * meshes, then flat sprites and text on top. Init must succeed first, with a current context,
 * since it compiles the programs, looks up their uniforms and uploads the geometry Render relies
 * on. Render computes one view-projection matrix for the first two layers, and each layer sets the
 * depth and blend state it needs. ReadPixels copies the finished picture back for screenshots. The
 * members hold OpenGL object names, so the context must outlive the renderer.
 */
#include "frontend/gl_renderer.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstring>

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/log.h"
#include "engine/text_format.h"
#include "frontend/icon_atlas.h"
#include "frontend/mesh_library.h"
#include "frontend/text_cache.h"
#include "frontend/view_math.h"

namespace frontend {
namespace {

// Passes the world position on as well as the clip position, because the fragment stage measures
// fog distance and needs it unprojected.
const char* kWorldVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormal;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = uNormal * aNormal;
  gl_Position = uViewProj * world;
}
)";

// uSun is the way the light travels, hence the minus in the dot product. Ambient light runs from
// 0.6 of its strength on faces looking down to full on faces looking up. Linear fog from 50 to 300
// keeps half the colour at distance 175: (300 - 175) / 250. Emissive is mixed in before the fog,
// so glowing pieces still fade with distance, and brightness comes last, so it darkens the fog
// too.
const char* kWorldFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
uniform vec4 uColor;
uniform float uEmissive;
uniform vec3 uEye;
uniform vec3 uSun;
uniform vec4 uAmbient;
uniform int uFogOn;
uniform int uFogMode;
uniform float uFogDensity;
uniform float uFogStart;
uniform float uFogEnd;
uniform vec4 uFogColor;
uniform float uBrightness;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  float sun = max(dot(n, -uSun), 0.0);
  float sky = 0.5 + 0.5 * n.y;
  vec3 lit = uColor.rgb * (uAmbient.rgb * (0.6 + 0.4 * sky) + vec3(1.0, 0.97, 0.9) * sun * 0.85);
  vec3 color = mix(lit, uColor.rgb, uEmissive);
  if (uFogOn != 0) {
    float d = distance(vWorld, uEye);
    float keep;
    if (uFogMode == 0) keep = clamp((uFogEnd - d) / max(uFogEnd - uFogStart, 0.0001), 0.0, 1.0);
    else if (uFogMode == 1) keep = exp(-uFogDensity * d);
    else keep = exp(-(uFogDensity * d) * (uFogDensity * d));
    color = mix(uFogColor.rgb, color, keep);
  }
  fragColor = vec4(color * uBrightness, uColor.a);
}
)";

// One oversized triangle with corners (-1,-1), (3,-1) and (-1,3) covers the whole screen, its
// positions made from gl_VertexID without a vertex buffer.
const char* kSkyVertex = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 corner = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vNdc = corner;
  gl_Position = vec4(corner, 0.999, 1.0);
}
)";

// Recovers each pixel's view ray by unprojecting a near and a far point. The sky reaches its top
// colour once dir.y passes about 0.45. Below the horizon the ray is cut with the ground plane: an
// eye 2 above it and dir.y of -0.1 give a distance of 20. The height test skips the ground when
// the eye is at or under it. Fog modes must match the world shader's, or the ground and the pieces
// on it would fade differently.
const char* kSkyFragment = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uEye;
uniform vec4 uTop;
uniform vec4 uHorizon;
uniform vec4 uTintColor;
uniform float uTintValue;
uniform int uFogOn;
uniform int uFogMode;
uniform float uFogDensity;
uniform float uFogStart;
uniform float uFogEnd;
uniform vec4 uFogColor;
uniform float uBrightness;
uniform int uGroundOn;
uniform float uGroundHeight;
uniform vec4 uGroundColor;
out vec4 fragColor;
// Fields of slightly different shades, so the ground shows how fast it passes.
float FieldShade(vec2 at) {
  vec2 cell = floor(at / 9.0);
  return fract(sin(dot(cell, vec2(12.9898, 78.233))) * 43758.5453);
}
void main() {
  vec4 nearPoint = uInvViewProj * vec4(vNdc, -1.0, 1.0);
  vec4 farPoint = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 dir = normalize(farPoint.xyz / farPoint.w - nearPoint.xyz / nearPoint.w);
  float up = clamp(dir.y * 2.2, 0.0, 1.0);
  vec3 horizon = uFogOn != 0 ? mix(uHorizon.rgb, uFogColor.rgb, 0.7) : uHorizon.rgb;
  vec3 color = mix(horizon, uTop.rgb, sqrt(up));
  float below = uEye.y - uGroundHeight;
  if (uGroundOn != 0 && dir.y < -0.0005 && below > 0.0) {
    float d = below / -dir.y;
    vec3 hit = uEye + dir * d;
    vec3 ground = uGroundColor.rgb * (0.93 + 0.09 * FieldShade(hit.xz));
    float keep = exp(-d / 260.0);
    if (uFogOn != 0) {
      if (uFogMode == 0) keep *= clamp((uFogEnd - d) / max(uFogEnd - uFogStart, 0.0001), 0.0, 1.0);
      else if (uFogMode == 1) keep *= exp(-uFogDensity * d);
      else keep *= exp(-(uFogDensity * d) * (uFogDensity * d));
    }
    // A soft seam where the ground meets the sky, rather than a hard line.
    float seam = smoothstep(0.0, 0.012, -dir.y);
    color = mix(color, mix(horizon, ground, keep), seam);
  }
  color = mix(color, uTintColor.rgb, clamp(uTintValue, 0.0, 1.0));
  fragColor = vec4(color * uBrightness, 1.0);
}
)";

// Maps pixels to clip space with y up: x 640 on a 1280 wide screen lands at 0. uUvRect holds the
// texture coordinates of the bottom-left corner, then of the top-right one, so swapping two of its
// values flips the picture.
const char* kOverlayVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
uniform vec2 uScreen;
uniform vec4 uRect;
uniform vec4 uUvRect;
out vec2 vUv;
void main() {
  vec2 pixel = uRect.xy + aCorner * uRect.zw;
  vUv = mix(uUvRect.xy, uUvRect.zw, aCorner);
  gl_Position = vec4(pixel / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Without a texture the texel is plain white, which leaves uColor as a solid fill.
const char* kOverlayFragment = R"(#version 330 core
in vec2 vUv;
uniform vec4 uColor;
uniform int uUseTexture;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
  vec4 texel = uUseTexture != 0 ? texture(uTexture, vUv) : vec4(1.0);
  fragColor = uColor * texel;
}
)";

// Returns 0 on failure, which OpenGL never uses for a real shader, so callers can test it
// directly.
unsigned Compile(GLenum kind, const char* source, const char* name) {
  unsigned shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  int ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    engine::LogSink::Write(engine::LogLevel::Error, engine::Format("[Frontend] shader {0} failed: {1}", name, log));
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

unsigned Link(const char* vertex, const char* fragment, const char* name) {
  unsigned vs = Compile(GL_VERTEX_SHADER, vertex, name);
  unsigned fs = Compile(GL_FRAGMENT_SHADER, fragment, name);
  if (!vs || !fs) return 0;
  unsigned program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Deleting an attached shader only marks it; it goes away together with the program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  int ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    engine::LogSink::Write(engine::LogLevel::Error, engine::Format("[Frontend] program {0} did not link", name));
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

// The multiplier brightens toward daylight at 4; the shaders take a plain scale.
float BrightnessScale(float aMultiplier) { return std::clamp(aMultiplier, 0.0f, 8.0f) / 4.0f; }

}  // namespace

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
  // Dropped before the other objects, while the context is still there for whatever it holds.
  text_.reset();
  // OpenGL ignores the name 0 here, so an atlas that was never uploaded needs no check.
  glDeleteTextures(1, &iconTexture_);
  for (Mesh& mesh : meshes_) {
    glDeleteBuffers(1, &mesh.vbo);
    glDeleteVertexArrays(1, &mesh.vao);
  }
  glDeleteBuffers(1, &quadVbo_);
  glDeleteVertexArrays(1, &quadVao_);
  glDeleteVertexArrays(1, &emptyVao_);
  glDeleteProgram(worldProgram_);
  glDeleteProgram(skyProgram_);
  glDeleteProgram(overlayProgram_);
}

bool GlRenderer::Init(const std::string& fontFile) {
  // Which driver draws says most about the frame rate (llvmpipe is the software one).
  const auto* device = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  engine::LogSink::Write(engine::LogLevel::Log,
                         engine::Format("[Frontend] OpenGL renderer: {0}", device != nullptr ? device : "unknown"));
  worldProgram_ = Link(kWorldVertex, kWorldFragment, "world");
  skyProgram_ = Link(kSkyVertex, kSkyFragment, "sky");
  overlayProgram_ = Link(kOverlayVertex, kOverlayFragment, "overlay");
  // On this exit text_ is still unset, so Render must not be called after a failed Init.
  if (!worldProgram_ || !skyProgram_ || !overlayProgram_) return false;

  auto w = [&](const char* n) { return glGetUniformLocation(worldProgram_, n); };
  // Filled by position: the order of the names has to match the order of the struct's members. A
  // uniform the compiler dropped gives -1, and OpenGL ignores writes to that location.
  world_ = {w("uModel"), w("uNormal"), w("uViewProj"), w("uColor"), w("uEmissive"), w("uEye"), w("uSun"),
            w("uAmbient"), w("uFogOn"), w("uFogMode"), w("uFogDensity"), w("uFogStart"), w("uFogEnd"),
            w("uFogColor"), w("uBrightness")};
  auto s = [&](const char* n) { return glGetUniformLocation(skyProgram_, n); };
  // This order follows the struct and differs from the order in the shader source.
  sky_ = {s("uInvViewProj"), s("uTop"), s("uHorizon"), s("uTintColor"), s("uTintValue"), s("uFogOn"),
          s("uFogColor"), s("uBrightness"), s("uEye"), s("uFogMode"), s("uFogDensity"), s("uFogStart"),
          s("uFogEnd"), s("uGroundOn"), s("uGroundHeight"), s("uGroundColor")};
  auto o = [&](const char* n) { return glGetUniformLocation(overlayProgram_, n); };
  overlay_ = {o("uScreen"), o("uRect"), o("uColor"), o("uUseTexture"), o("uTexture"), o("uUvRect")};

  // The MeshKind value is the index into meshes_, which DrawMesh uses again, so a new kind has to
  // come before Count.
  for (int k = 0; k < static_cast<int>(MeshKind::Count); ++k) {
    std::vector<MeshVertex> vertices = MeshLibrary::Build(static_cast<MeshKind>(k));
    Mesh& mesh = meshes_[k];
    mesh.vertexCount = static_cast<int>(vertices.size());
    glGenVertexArrays(1, &mesh.vao);
    glGenBuffers(1, &mesh.vbo);
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // The null offset means the position must stay the first member of MeshVertex. Locations 0 and
    // 1 match the layout numbers in the world shader.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  }
  // Two triangles covering the unit square; the overlay shader stretches them to each rectangle.
  const float corners[] = {0, 0, 1, 0, 1, 1, 0, 0, 1, 1, 0, 1};
  glGenVertexArrays(1, &quadVao_);
  glGenBuffers(1, &quadVbo_);
  glBindVertexArray(quadVao_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
  // The core profile refuses to draw without a vertex array bound, even when no attribute is read,
  // as with the sky.
  glGenVertexArrays(1, &emptyVao_);
  glBindVertexArray(0);

  text_ = std::make_unique<TextCache>(fontFile);
  return true;
}

void GlRenderer::Render(const DrawList& list, int width, int height) {
  drawCalls_ = 0;
  glViewport(0, 0, width, height);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  // The depth clear obeys the depth mask, so the mask has to be on by now; DrawOverlay turns it
  // back on at the end of each frame.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  const ViewSettings& v = list.view;
  // A height of zero would otherwise divide by zero.
  float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
  glm::mat4 viewProj = ProjectionMatrix(v.fieldOfView, aspect, v.nearClip, v.farClip) *
                       ViewMatrix(v.cameraPosition, v.cameraRotation);
  // The order matters: the sky ignores depth and would paint over the world, and the overlay has
  // to cover both.
  DrawSky(list, viewProj);
  DrawWorld(list, viewProj);
  DrawOverlay(list, width, height);
  text_->EndFrame();
}

void GlRenderer::DrawSky(const DrawList& list, const glm::mat4& viewProj) {
  const ViewSettings& v = list.view;
  glDisable(GL_DEPTH_TEST);
  // The backdrop writes no depth, so the meshes drawn next are never hidden by it.
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glUseProgram(skyProgram_);
  // Takes the shader from clip space back to the world to find its view rays.
  glm::mat4 inv = glm::inverse(viewProj);
  glUniformMatrix4fv(sky_.invViewProj, 1, GL_FALSE, glm::value_ptr(inv));
  glUniform4fv(sky_.top, 1, glm::value_ptr(v.skyTop));
  glUniform4fv(sky_.horizon, 1, glm::value_ptr(v.skyHorizon));
  glUniform4fv(sky_.tintColor, 1, glm::value_ptr(v.skyTintColor));
  glUniform1f(sky_.tintValue, v.skyTintValue);
  glUniform1i(sky_.fogOn, v.fog.enabled ? 1 : 0);
  glUniform4fv(sky_.fogColor, 1, glm::value_ptr(v.fog.color));
  glUniform1f(sky_.brightness, BrightnessScale(v.brightness));
  glUniform3fv(sky_.eye, 1, glm::value_ptr(v.cameraPosition));
  // The shaders test for 0 and 1 and treat the rest as squared, so the order of FogKind is part of
  // their contract.
  glUniform1i(sky_.fogMode, static_cast<int>(v.fog.kind));
  glUniform1f(sky_.fogDensity, v.fog.density);
  glUniform1f(sky_.fogStart, v.fog.start);
  glUniform1f(sky_.fogEnd, v.fog.end);
  glUniform1i(sky_.groundOn, v.ground.shown ? 1 : 0);
  glUniform1f(sky_.groundHeight, v.ground.height);
  glUniform4fv(sky_.groundColor, 1, glm::value_ptr(v.ground.color));
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++drawCalls_;
}

void GlRenderer::DrawWorld(const DrawList& list, const glm::mat4& viewProj) {
  const ViewSettings& v = list.view;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  // Both sides of the triangles are drawn, so a mesh's winding doesn't decide whether it shows.
  glDisable(GL_CULL_FACE);
  glUseProgram(worldProgram_);
  glUniformMatrix4fv(world_.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
  glUniform3fv(world_.eye, 1, glm::value_ptr(v.cameraPosition));
  // Normalizing a zero vector would give NaN and spoil the lighting, so light from straight above
  // stands in.
  glm::vec3 sun = glm::length(v.sunDirection) > 0.0f ? glm::normalize(v.sunDirection) : glm::vec3(0, -1, 0);
  glUniform3fv(world_.sun, 1, glm::value_ptr(sun));
  glUniform4fv(world_.ambient, 1, glm::value_ptr(v.ambient));
  glUniform1i(world_.fogOn, v.fog.enabled ? 1 : 0);
  glUniform1i(world_.fogMode, static_cast<int>(v.fog.kind));
  glUniform1f(world_.fogDensity, v.fog.density);
  glUniform1f(world_.fogStart, v.fog.start);
  glUniform1f(world_.fogEnd, v.fog.end);
  glUniform4fv(world_.fogColor, 1, glm::value_ptr(v.fog.color));
  glUniform1f(world_.brightness, BrightnessScale(v.brightness));

  // Holds pointers into list.meshes, good only during this call. Clearing keeps the capacity for
  // the next frame.
  faded_.clear();
  for (const MeshDraw& draw : list.meshes) {
    // Opaque pieces are drawn right away, fully transparent ones are skipped, and those in between
    // wait until the opaque depth is complete.
    if (draw.color.a <= 0.0f) continue;
    if (draw.color.a < 1.0f) {
      faded_.push_back(&draw);
      continue;
    }
    DrawMesh(draw);
  }
  if (faded_.empty()) return;
  // Faded pieces back to front, so nearer ones blend over the farther.
  const glm::vec3 eye = v.cameraPosition;
  std::sort(faded_.begin(), faded_.end(), [&](const MeshDraw* a, const MeshDraw* b) {
    // The fourth column of the model matrix is its translation, so pieces are ordered by their
    // origins rather than by their nearest faces.
    return glm::distance(glm::vec3(a->model[3]), eye) > glm::distance(glm::vec3(b->model[3]), eye);
  });
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // Depth is still tested, so opaque pieces hide faded ones, but not written, so faded pieces
  // don't cut each other out.
  glDepthMask(GL_FALSE);
  for (const MeshDraw* draw : faded_) DrawMesh(*draw);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

void GlRenderer::DrawMesh(const MeshDraw& draw) {
  const Mesh& mesh = meshes_[static_cast<std::size_t>(draw.kind)];
  // The inverse transpose keeps normals perpendicular under uneven scaling, such as a thin rope's
  // 0.04 by 2.8 by 0.04. It needs an invertible matrix, so no side of a primitive may be zero.
  glm::mat3 normal = glm::inverseTranspose(glm::mat3(draw.model));
  // Writes to the program in use, so DrawWorld must have bound the world program and set its
  // shared uniforms.
  glUniformMatrix4fv(world_.model, 1, GL_FALSE, glm::value_ptr(draw.model));
  glUniformMatrix3fv(world_.normal, 1, GL_FALSE, glm::value_ptr(normal));
  glUniform4fv(world_.color, 1, glm::value_ptr(draw.color));
  glUniform1f(world_.emissive, draw.emissive);
  glBindVertexArray(mesh.vao);
  glDrawArrays(GL_TRIANGLES, 0, mesh.vertexCount);
  ++drawCalls_;
}

// Sets up the program, quad and blending once for the sprites, texts and widgets. With depth
// testing off, later items cover earlier ones, so the list order decides what is on top.
void GlRenderer::DrawOverlay(const DrawList& list, int width, int height) {
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(overlayProgram_);
  glUniform2f(overlay_.screen, static_cast<float>(width), static_cast<float>(height));
  glUniform1i(overlay_.sampler, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(quadVao_);
  // Has to come before the first sprite, which looks at iconTexture_ to choose between a picture
  // and a plain rectangle.
  UploadIcons(list.icons);
  for (const SpriteDraw& sprite : list.sprites) DrawSprite(sprite, width, height);
  for (const TextDraw& text : list.texts) DrawText(text, width, height);
  for (const ScreenDraw& item : list.screen) {
    if (item.isText) {
      DrawText(item.text, width, height);
    } else {
      DrawSprite(item.sprite, width, height);
    }
  }
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

void GlRenderer::UploadIcons(const IconAtlas* icons) {
  // Atlases are told apart by address, so the upload runs when the pointer changes and not on
  // every frame.
  if (icons == uploadedIcons_) return;
  uploadedIcons_ = icons;
  if (icons == nullptr || icons->Picture().width <= 0) return;
  // The texture name is made once and reused, with later atlases replacing its contents.
  if (iconTexture_ == 0) glGenTextures(1, &iconTexture_);
  glBindTexture(GL_TEXTURE_2D, iconTexture_);
  // The picture's rows are taken as packed without padding.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const RgbaImage& picture = icons->Picture();
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.width, picture.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               picture.pixels.data());
  // The minifying filter below reads the smaller levels, so they have to exist for the texture to
  // be usable.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void GlRenderer::DrawSprite(const SpriteDraw& sprite, int width, int height) {
  if (sprite.color.a <= 0.0f) return;
  // An icon sprite with no atlas uploaded falls through to a rectangle in its colour.
  if (sprite.icon && iconTexture_ != 0) {
    DrawQuad(sprite.position, sprite.size, sprite.color, iconTexture_, width, height, sprite.uv);
    return;
  }
  DrawQuad(sprite.position, sprite.size, sprite.color, 0, width, height);
}

void GlRenderer::DrawText(const TextDraw& text, int width, int height) {
  if (text.color.a <= 0.0f) return;
  // The height is rounded to whole pixels, so 23.6 asks for a line of 24.
  const TextCache::Entry* entry = text_->Get(text.text, static_cast<int>(text.pixelHeight + 0.5f), text.fontFile);
  if (!entry) return;
  glm::vec2 size{static_cast<float>(entry->width), static_cast<float>(entry->height)};
  glm::vec2 at = text.position;
  if (text.align == TextAlign::Centre) at.x -= size.x * 0.5f;
  if (text.align == TextAlign::Right) at.x -= size.x;
  if (text.middle) at.y -= size.y * 0.5f;
  // Whole pixels keep the text's picture aligned with the screen's, so the filter doesn't blur it.
  at = glm::round(at);
  if (!text.clipped) {
    DrawQuad(at, size, text.color, entry->texture, width, height);
    return;
  }
  // The part of the line inside its box, with the matching part of the text's picture.
  const glm::vec2 low = glm::max(at, glm::vec2(text.clip.x, text.clip.y));
  const glm::vec2 high = glm::min(at + size, glm::vec2(text.clip.x + text.clip.z, text.clip.y + text.clip.w));
  // Nothing of the line is inside its box. This also catches a line of zero width or height before
  // the divisions below.
  if (high.x <= low.x || high.y <= low.y) return;
  const glm::vec2 from = (low - at) / size;
  const glm::vec2 to = (high - at) / size;
  // Here v grows upward from the line's bottom, the other way round from a sprite's default
  // coordinates.
  const glm::vec4 whole{0.0f, 0.0f, 1.0f, 1.0f};
  const glm::vec4 uv{glm::mix(whole.x, whole.z, from.x), glm::mix(whole.y, whole.w, from.y),
                     glm::mix(whole.x, whole.z, to.x), glm::mix(whole.y, whole.w, to.y)};
  DrawQuad(low, high - low, text.color, entry->texture, width, height, uv);
}

// Relies on the program, quad and texture unit DrawOverlay has bound. The two unnamed sizes aren't
// needed because the shader already has the screen size.
void GlRenderer::DrawQuad(glm::vec2 position, glm::vec2 size, glm::vec4 color, unsigned texture, int, int,
                          glm::vec4 uv) {
  glUniform4f(overlay_.rect, position.x, position.y, size.x, size.y);
  glUniform4fv(overlay_.uvRect, 1, glm::value_ptr(uv));
  glUniform4fv(overlay_.color, 1, glm::value_ptr(color));
  glUniform1i(overlay_.useTexture, texture ? 1 : 0);
  // Bound on each call because neighbouring items may use different textures; 0 goes with the
  // plain fill.
  glBindTexture(GL_TEXTURE_2D, texture);
  glDrawArrays(GL_TRIANGLES, 0, 6);
  ++drawCalls_;
}

// Gives width * height * 4 bytes with the top row first, replacing what the vector held. It reads
// the back buffer, so call it before the swap.
void GlRenderer::ReadPixels(int width, int height, std::vector<std::uint8_t>& rgba) const {
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(height));
  // Asks for rows without padding, matching the row size used to index both buffers.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  rgba.resize(bottomUp.size());
  for (int y = 0; y < height; ++y) {
    // OpenGL hands back the bottom row first, so the rows are reversed: at height 720, output row
    // 0 comes from row 719.
    std::memcpy(&rgba[static_cast<std::size_t>(y) * row], &bottomUp[static_cast<std::size_t>(height - 1 - y) * row], row);
  }
}

}  // namespace frontend
