/*
 * Runs a whole window session, from opening it to the printed summary. Each pass drains the SDL
 * events, lets the autopilot add its input, steps the game, has it fill the shared draw list,
 * renders that and presents it. The clock is read between these stages, and the sums feed the
 * closing line. A screenshot run uses the same loop with a fixed time step and saves its last
 * frame just before presenting it.
 */
#include "frontend/frontend_app.h"

#include <chrono>
#include <ostream>
#include <string>

#include "engine/input/input.h"
#include "engine/log.h"
#include "engine/text_format.h"
#include "frontend/game_window.h"
#include "frontend/gl_renderer.h"
#include "frontend/png_image.h"
#include "frontend/sdl_input_feed.h"

namespace frontend {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsBetween(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double>(b - a).count();
}

// One decimal, as the closing line prints its figures.
std::string Tenths(double value) {
  // Adding 0.5 before the cut rounds to nearest for the non-negative figures printed here: 59.96
  // becomes 600 tenths, printed as 60.0.
  const long long tenths = static_cast<long long>(value * 10.0 + 0.5);
  return engine::Format("{0}.{1}", tenths / 10, tenths % 10);
}

std::string Hundredths(double value) {
  const long long hundredths = static_cast<long long>(value * 100.0 + 0.5);
  // The two decimals are printed as separate digits so a leading zero survives: 4.057 gives 406,
  // then 4, 0 and 6, hence 4.06.
  const long long part = hundredths % 100;
  return engine::Format("{0}.{1}{2}", hundredths / 100, part / 10, part % 10);
}

// Window events that send the game to the background and bring it back.
struct PauseEvent {
  Uint8 event;
  bool paused;
};
// Minimising can raise both of the first two events, so the game may be told the same state twice
// in a row.
constexpr PauseEvent kPauseEvents[] = {
    {SDL_WINDOWEVENT_FOCUS_LOST, true},    {SDL_WINDOWEVENT_MINIMIZED, true},
    {SDL_WINDOWEVENT_FOCUS_GAINED, false}, {SDL_WINDOWEVENT_RESTORED, false},
};

void ForwardPause(const SDL_WindowEvent& event, FrameSource& source) {
  for (const PauseEvent& pause : kPauseEvents) {
    if (pause.event == event.event) source.OnApplicationPause(pause.paused);
  }
}

// False when the window was closed.
bool PumpEvents(GameWindow& window, SdlInputFeed& feed, FrameSource& source) {
  SDL_Event event;
  // Drains the whole queue before the frame starts. A quit returns at once, leaving later events
  // unread, and the caller then skips the step.
  while (SDL_PollEvent(&event)) {
    if (event.type == SDL_QUIT) return false;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      window.Resized(event.window.data1, event.window.data2);
    }
    if (event.type == SDL_WINDOWEVENT) ForwardPause(event.window, source);
    if (event.type == SDL_TEXTINPUT) source.OnTextTyped(event.text.text);
    // The feed is handed the window and text events too, not just what was left over from the
    // checks above.
    feed.Handle(event);
  }
  return true;
}

bool SaveScreenshot(GlRenderer& renderer, int width, int height, const std::string& path, std::ostream& out) {
  RgbaImage image;
  image.width = width;
  image.height = height;
  // Reads the back buffer, so this has to run after Render and before Swap; after a swap its
  // contents are undefined.
  renderer.ReadPixels(width, height, image.pixels);
  std::string error;
  if (!WritePng(path, image, &error)) {
    engine::LogSink::Write(engine::LogLevel::Error, engine::Format("[Frontend] screenshot {0} not written: {1}", path, error));
    return false;
  }
  out << "ambertrail: screenshot " << path << " (" << width << "x" << height << ")\n";
  return true;
}

}  // namespace

// Returns 2 when the window or renderer can't start, 1 when the screenshot can't be written and 0
// otherwise.
int RunWindow(FrameSource& source, Autopilot* autopilot, const FrontendOptions& options, std::ostream& out,
              FrameStats* statsOut) {
  const bool screenshot = !options.screenshotPath.empty();
  GameWindow window;
  // A screenshot run has no use for waiting on the display, so vsync is dropped.
  if (!window.Open("Ambertrail", options.width, options.height, options.vsync && !screenshot)) return 2;
  // Declared after the window so it is destroyed first, while the OpenGL context its objects
  // belong to still exists.
  GlRenderer renderer;
  if (!renderer.Init(options.fontFile)) return 2;
  SdlInputFeed feed(engine::Input::Shared());
  feed.SetWindowSize(window.width(), window.height());
  feed.SetPointerSink(source.Pointer());

  DrawList list;
  FrameStats stats;
  Clock::time_point start = Clock::now();
  Clock::time_point last = start;
  int frame = 0;
  bool ok = true;
  while (true) {
    if (!PumpEvents(window, feed, source) || source.WantsQuit()) break;
    feed.SetWindowSize(window.width(), window.height());
    if (autopilot) autopilot->BeforeFrame(frame);

    Clock::time_point now = Clock::now();
    // Screenshots step at the fixed rate so the same frames always give the same picture.
    double dt = screenshot ? options.fixedDt : SecondsBetween(last, now);
    // Updated in screenshot runs as well, though their step ignores it.
    last = now;
    source.Step(dt);
    const double logic = SecondsBetween(now, Clock::now());
    stats.logicSeconds += logic;

    const Clock::time_point filled = Clock::now();
    list.Clear();
    source.Fill(list, window.width(), window.height());
    const Clock::time_point drawn = Clock::now();
    stats.fillSeconds += SecondsBetween(filled, drawn);
    renderer.Render(list, window.width(), window.height());
    ++frame;
    bool lastFrame = options.frames > 0 && frame >= options.frames;
    if (screenshot && lastFrame) ok = SaveScreenshot(renderer, window.width(), window.height(), options.screenshotPath, out);
    window.Swap();
    // Includes the swap, so time spent there waiting for vsync counts as drawing.
    const double drawing = SecondsBetween(drawn, Clock::now());
    stats.drawSeconds += drawing;
    source.OnFrameTimed(logic, SecondsBetween(filled, drawn) + drawing);
    if (lastFrame) break;
  }
  stats.frames = frame;
  stats.seconds = SecondsBetween(start, Clock::now());
  out << "ambertrail: " << stats.frames << " frames at " << window.width() << "x" << window.height() << ", "
      << Tenths(stats.FramesPerSecond()) << " fps; of the frame: game logic " << Tenths(stats.LogicShare() * 100.0)
      << "%, draw list " << Tenths(stats.FillShare() * 100.0) << "%, drawing " << Tenths(stats.DrawShare() * 100.0)
      << "%; per frame: game logic " << Hundredths(stats.PerFrameMs(stats.logicSeconds)) << " ms, drawing "
      << Hundredths(stats.PerFrameMs(stats.fillSeconds + stats.drawSeconds)) << " ms\n";
  if (statsOut) *statsOut = stats;
  return ok ? 0 : 1;
}

}  // namespace frontend
