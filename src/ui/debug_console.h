#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log_ring.h"
#include "engine/ui/text_field.h"
#include "engine/ui/ui_root.h"

class GameController;

// The developer's console over the game: the recent log lines and a command line. It opens
// only while the setting "console-enabled" is on (off by default), so a player never meets
// it. Commands: help, get KEY, set KEY VALUE, coins N, gems N, distance METRES,
// transition SET_ID, screens. Every answer is a log line, so it shows in the console too.
class DebugConsole {
 public:
  static constexpr std::string_view kSettingKey = "console-enabled";
  static constexpr std::size_t kShownLines = 16;
  // The window's console while one exists.
  static DebugConsole* SharedInstance;

  DebugConsole(engine::ui::UiRoot& root, engine::LogRing& log);
  ~DebugConsole();
  DebugConsole(const DebugConsole&) = delete;
  DebugConsole& operator=(const DebugConsole&) = delete;

  // False (and the console stays shut) while the setting is off.
  bool Open();
  void Close();
  void Toggle();
  bool IsOpen() const;
  // Keeps the shown log lines up to date while open.
  void Refresh();
  // Runs one command line as if it was typed and submitted.
  void Execute(std::string_view line);

  engine::ui::TextField* Input() const { return input_.As<engine::ui::TextField>(); }

  // The run the distance and transition commands act on; none outside the window's game.
  GameController* controller = nullptr;
  // The names of the screens the game can open.
  std::function<std::vector<std::string>()> screenNames;

 private:
  void Say(std::string_view text);
  void GiveCurrency(bool gems, std::string_view amount);
  void JumpDistance(std::string_view metres);
  void StartTransition(std::string_view setId);

  engine::ui::UiRoot& root_;
  engine::LogRing& log_;
  engine::ui::WidgetRef panel_;
  engine::ui::WidgetRef lines_;
  engine::ui::WidgetRef input_;
  std::size_t shownSize_ = static_cast<std::size_t>(-1);
  std::string shownLast_;
};
