#pragma once

#include <string>

#include <SDL.h>

namespace frontend {

// An SDL window with an OpenGL 3.3 core context. Its size and dpi become the device facts.
class GameWindow {
 public:
  GameWindow() = default;
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Whether a window can be opened at all (a display is there and SDL's video starts).
  static bool DisplayAvailable();

  // False with a log line when SDL or the context cannot be had.
  bool Open(const std::string& title, int width, int height, bool vsync);
  void Swap();
  int width() const { return width_; }
  int height() const { return height_; }
  float dpi() const { return dpi_; }
  SDL_Window* handle() const { return window_; }
  void Resized(int width, int height);

 private:
  void OpenAccelerometer();

  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  SDL_Sensor* accelerometer_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  float dpi_ = 96.0f;
};

}  // namespace frontend
