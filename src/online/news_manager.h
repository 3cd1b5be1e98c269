#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/http_request.h"
#include "engine/json.h"
#include "engine/random.h"

// Fills the hub's scrolling news line: the server's news, or a game tip when there are none or
// the server cannot be reached.
class NewsManager {
 public:
  static constexpr int kTipCount = 39;
  // A reply can say a lot; the line shows this much of it.
  static constexpr std::size_t kMaxEntries = 10;
  static constexpr std::size_t kMaxLineChars = 2000;

  explicit NewsManager(std::uint32_t tipSeed = 1) : tips_(tipSeed) {}

  // At start: the news are asked for only when "use-init-msg" is off; the line starts with a tip.
  void Start();
  // GET "/news" through the agent; false when it could not be submitted (a tip is shown).
  bool GetNews();
  // The reply handler: true when news were shown.
  bool GotTheNews(const engine::HttpRequest& request, bool noErrors, const engine::Json* results);
  void ApplyGameTipForEmptyNews();

  // The line for a "/news" reply, none when it carries no news: entries last to first, each as
  // title, three spaces, body, eight spaces, after three leading spaces; control characters
  // dropped, at most kMaxEntries entries and kMaxLineChars characters.
  static std::optional<std::string> NewsText(const engine::Json& reply);

  const std::string& NewsLine() const { return line_; }
  // Where the line goes: the hub's label.
  std::function<void(const std::string&)> showNewsLine;

 private:
  void Show(std::string text);

  engine::GameRandom tips_;
  std::string line_;
};
