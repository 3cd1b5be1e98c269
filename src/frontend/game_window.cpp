/*
 * Owns the SDL window, its OpenGL context and an optional accelerometer. Open builds them in order
 * and stops at the first failure that matters, leaving the destructor to release what was made.
 * The size and dpi are passed on to DeviceInfo, and later size changes arrive through Resized.
 */
#include "frontend/game_window.h"

#include <cstdlib>

#include "engine/device_info.h"
#include "engine/log.h"
#include "engine/text_format.h"

namespace frontend {
namespace {
void LogError(const std::string& what) {
  engine::LogSink::Write(engine::LogLevel::Error, engine::Format("[Frontend] {0}: {1}", what, SDL_GetError()));
}
}  // namespace

bool GameWindow::DisplayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // An empty variable counts as unset.
  if ((!x || !*x) && (!wayland || !*wayland)) return false;
  if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  // Undoes the trial start, so asking leaves SDL's video as it was found.
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  return true;
}

GameWindow::~GameWindow() {
  // The handles are released before SDL_Quit, which shuts down the subsystems they belong to.
  if (accelerometer_) SDL_SensorClose(accelerometer_);
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_Quit();
}

bool GameWindow::Open(const std::string& title, int width, int height, bool vsync) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    LogError("video did not start");
    return false;
  }
  // The result is ignored on purpose of play: without sensors the loop in OpenAccelerometer finds
  // none and the window still opens.
  SDL_InitSubSystem(SDL_INIT_SENSOR);
  // The attributes must be set before the window is created, because SDL picks its pixel format
  // from them.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
  if (!window_) {
    LogError("window not opened");
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    LogError("no OpenGL 3.3 core context");
    return false;
  }
  SDL_GL_SetSwapInterval(vsync ? 1 : 0);
  float ddpi = 0.0f;
  // When SDL can't tell, dpi_ keeps its default of 96.
  if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) == 0 && ddpi > 0.0f) dpi_ = ddpi;
  engine::DeviceInfo::SetScreenDpi(dpi_);
  // The window system may grant another size than the one asked for.
  SDL_GetWindowSize(window_, &width_, &height_);
  Resized(width_, height_);
  OpenAccelerometer();
  return true;
}

// Keeps the first accelerometer that opens; one that fails to open is passed over.
void GameWindow::OpenAccelerometer() {
  for (int i = 0; i < SDL_NumSensors(); ++i) {
    if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
      accelerometer_ = SDL_SensorOpen(i);
      if (accelerometer_) return;
    }
  }
}

void GameWindow::Resized(int width, int height) {
  width_ = width;
  height_ = height;
  engine::DeviceInfo::SetScreenSize(width, height);
}

void GameWindow::Swap() { SDL_GL_SwapWindow(window_); }

}  // namespace frontend
