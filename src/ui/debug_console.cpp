/*
 * Builds a hidden panel with a log view and an input field, and runs the lines submitted there as
 * commands. Execute splits off the first word and either answers directly or hands the rest to a
 * helper that checks its argument before changing the profile, the run or the set switcher.
 * Answers go out through the log, and Refresh copies the newest log lines into the panel. The
 * setting is checked both when opening and on each Refresh of an open console, so it governs the
 * whole time the panel is visible.
 */
#include "ui/debug_console.h"

#include <charconv>
#include <memory>

#include "common/kx.h"
#include "common/safe_math.h"
#include "engine/ui/label.h"
#include "engine/ui/sprite.h"
#include "profile/game_profile.h"
#include "profile/settings.h"
#include "run/game_controller.h"
#include "run/run_environment_switch.h"

using engine::ui::Label;
using engine::ui::Sprite;
using engine::ui::TextField;
using engine::ui::Widget;

DebugConsole* DebugConsole::SharedInstance = nullptr;

namespace {

constexpr int kConsoleDepth = 1000;

// Accepts the text only if all of it is one number that fits an int: "12" passes, while "", "12a",
// "+5" and an overflowing number fail. With "12a" the value has already become 12, so callers must
// test the result before using it.
bool ParseWhole(std::string_view text, int& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && !text.empty();
}

// The first word of `line` and the rest, both without surrounding spaces.
std::pair<std::string_view, std::string_view> SplitWord(std::string_view line) {
  const auto trim = [](std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
  };
  line = trim(line);
  const std::size_t space = line.find(' ');
  if (space == std::string_view::npos) return {line, {}};
  // Spaces inside the rest survive. "set  name  a b " gives "set" and "name  a b", and splitting
  // that again gives the key "name" and the value "a b".
  return {line.substr(0, space), trim(line.substr(space + 1))};
}

// A setting as every kind of reader sees it: the store keeps texts, numbers and switches apart.
// The setting as its text readers see it (the console's own "set" writes every kind).
std::string Describe(std::string_view key) { return Settings::GetString(key, "(not set)"); }

// Sets the value for every kind of reader it can be read as.
void SetEveryKind(std::string_view key, std::string_view value) {
  // The text is stored as typed; the lower-case copy serves only the comparison below. "TRUE" is
  // thus written as text and as a switch, and "5" as text, as an int and as a float.
  Settings::SetString(key, value);
  std::string lower(value);
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (lower == "true" || lower == "false") Settings::SetBool(key, lower == "true");
  int whole = 0;
  if (ParseWhole(value, whole)) {
    Settings::SetInt(key, whole);
    Settings::SetFloat(key, static_cast<float>(whole));
  }
}

}  // namespace

DebugConsole::DebugConsole(engine::ui::UiRoot& root, engine::LogRing& log) : root_(root), log_(log) {
  auto panel = std::make_unique<Widget>(engine::ui::WidgetType::Panel, "console");
  panel->anchorMin = {0.0f, 0.0f};
  panel->anchorMax = {1.0f, 1.0f};
  panel->size = {0.0f, 0.0f};
  panel->SetDepth(kConsoleDepth);
  // The backdrop takes the presses aimed at the game behind it.
  Sprite& backdrop = panel->Add<Sprite>("backdrop");
  backdrop.spriteName = "black";
  backdrop.anchorMin = {0.0f, 0.0f};
  backdrop.anchorMax = {1.0f, 1.0f};
  backdrop.size = {0.0f, 0.0f};
  backdrop.color = {0.0f, 0.0f, 0.0f, 0.78f};
  backdrop.interactive = true;
  Label& lines = panel->Add<Label>("log");
  lines.anchorMin = {0.0f, 0.0f};
  lines.anchorMax = {1.0f, 1.0f};
  lines.size = {-40.0f, -110.0f};
  lines.position = {0.0f, 30.0f};
  lines.fontSize = 20;
  lines.alignment = engine::ui::Alignment::Left;
  lines.SetDepth(1);
  TextField& input = panel->Add<TextField>("input");
  input.anchorMin = {0.0f, 0.0f};
  input.anchorMax = {1.0f, 0.0f};
  input.pivot = {0.5f, 0.0f};
  input.size = {-40.0f, 50.0f};
  input.position = {0.0f, 20.0f};
  input.fontSize = 26;
  input.SetDepth(2);
  input.onSubmit.Connect([this](const std::string& line) { Execute(line); });
  // The move passes on ownership and does not relocate the widgets, so the references to the log
  // label and the input field can still be stored below.
  Widget& attached = root_.Attach(std::move(panel));
  attached.SetActive(false);
  panel_ = &attached;
  lines_ = &lines;
  input_ = &input;
  SharedInstance = this;
}

DebugConsole::~DebugConsole() {
  // A console created later has taken over the pointer, and destroying the older one must not
  // clear it.
  if (SharedInstance == this) SharedInstance = nullptr;
  if (Widget* panel = panel_.Get()) panel->Destroy();
}

bool DebugConsole::Open() {
  // Read on every call, so a change of the setting counts from the next attempt without building a
  // new console.
  if (!Settings::GetBool(kSettingKey, false)) {
    KX::LOG("console: off (set {0} to open it)", kSettingKey);
    return false;
  }
  if (Widget* panel = panel_.Get()) panel->SetActive(true);
  // Must follow the activation, since Refresh does nothing while the panel is inactive.
  Refresh();
  // Asks the panel instead of returning true, because the panel may be gone.
  return IsOpen();
}

void DebugConsole::Close() {
  if (Widget* panel = panel_.Get()) panel->SetActive(false);
}

void DebugConsole::Toggle() {
  if (IsOpen()) {
    Close();
  } else {
    Open();
  }
}

bool DebugConsole::IsOpen() const {
  const Widget* panel = panel_.Get();
  return panel != nullptr && panel->ActiveSelf();
}

void DebugConsole::Refresh() {
  if (!IsOpen()) return;
  // A setting turned off while open closes the console at once.
  if (!Settings::GetBool(kSettingKey, false)) {
    Close();
    return;
  }
  auto* lines = lines_.As<Label>();
  if (lines == nullptr) return;
  const std::vector<std::string> recent = log_.Recent(kShownLines);
  const std::string last = recent.empty() ? std::string() : recent.back();
  // Skips rebuilding the text when neither the log's size nor its last line has changed.
  // shownSize_ starts at the largest size_t, so the first call draws even if the log is empty.
  if (log_.Size() == shownSize_ && last == shownLast_) return;
  shownSize_ = log_.Size();
  shownLast_ = last;
  std::string text;
  for (const std::string& line : recent) {
    if (!text.empty()) text += '\n';
    text += line;
  }
  lines->SetText(std::move(text));
}

void DebugConsole::Say(std::string_view text) { KX::LOG("console: {0}", text); }

void DebugConsole::Execute(std::string_view line) {
  // A closed console runs nothing, even when code calls this directly, so the setting guards the
  // commands as well as the panel.
  if (!IsOpen()) return;
  const auto [command, rest] = SplitWord(line);
  if (command.empty()) return;
  // Logged before the command runs, so the echo stands above its answer.
  KX::LOG("console> {0}", line);
  if (command == "help") {
    Say("get KEY | set KEY VALUE | coins N | gems N");
    Say("distance METRES | transition SET_ID | screens");
  } else if (command == "get") {
    if (rest.empty()) return Say("get needs a setting's name");
    Say(std::string(rest) + " = " + Describe(rest));
  } else if (command == "set") {
    const auto [key, value] = SplitWord(rest);
    if (key.empty() || value.empty()) return Say("set needs a setting's name and a value");
    SetEveryKind(key, value);
    Say(std::string(key) + " = " + Describe(key));
  } else if (command == "coins" || command == "gems") {
    GiveCurrency(command == "gems", rest);
  } else if (command == "distance") {
    JumpDistance(rest);
  } else if (command == "transition") {
    StartTransition(rest);
  } else if (command == "screens") {
    std::string names;
    // The callback is optional, and calling an empty std::function would throw.
    if (screenNames) {
      for (const std::string& name : screenNames()) names += (names.empty() ? "" : ", ") + name;
    }
    Say(names.empty() ? "no screens known" : names);
  } else {
    Say("unknown command " + std::string(command) + " (try help)");
  }
  // Shows the answer at once. It also applies the setting anew: "set console-enabled false" stores
  // the switch as false, and this call then closes the console.
  Refresh();
}

void DebugConsole::GiveCurrency(bool gems, std::string_view amount) {
  int count = 0;
  // Zero and negative amounts are refused, so these commands can only add to a balance.
  if (!ParseWhole(amount, count) || count <= 0) return Say("give a whole number above 0");
  GameProfile* profile = GameProfile::SharedInstance();
  if (profile == nullptr) return Say("no profile");
  PlayerStats& player = profile->Player();
  // A reference to the chosen counter, so the sum below changes the profile itself and both
  // currencies share one path.
  int& balance = gems ? player.specialCurrencyCount : player.coinCount;
  // Stops at the int limit where a plain sum would overflow. The new balance stays in memory even
  // if saving fails, which the answer then says.
  balance = SafeMath::SaturatingAdd(balance, count);
  const bool saved = profile->Serialize();
  Say(std::string(gems ? "gems " : "coins ") + std::to_string(balance) + (saved ? ", saved" : ", NOT saved"));
}

void DebugConsole::JumpDistance(std::string_view metres) {
  int target = 0;
  if (!ParseWhole(metres, target) || target < 0) return Say("distance needs whole metres, 0 or more");
  // The distance belongs to a run, so one must have started and not yet ended.
  if (controller == nullptr || !controller->IsGameStarted || controller->IsGameOver) return Say("no run in play");
  const int now = static_cast<int>(controller->DistanceTraveled);
  if (target <= now) return Say("the run is already at " + std::to_string(now) + " m");
  // Takes the difference and not the target: at 350.7 m, now is 350, and "distance 500" passes
  // 150. Targets at or behind the present metre were turned away above, so the difference is at
  // least 1.
  controller->ManipulateDistance(target - now);
  // Reads the distance back from the run, so the answer reports what it holds and not what was
  // typed.
  Say("distance " + std::to_string(static_cast<int>(controller->DistanceTraveled)) + " m");
}

void DebugConsole::StartTransition(std::string_view setId) {
  int id = 0;
  if (!ParseWhole(setId, id) || id < 0) return Say("transition needs a set id");
  if (controller == nullptr || controller->EnvironmentSwitch == nullptr) return Say("no run with a set switcher");
  // Checked before the request, because WantsNewSet is read afterwards to judge this request and a
  // transition under way could blur the answer.
  if (controller->EnvironmentSwitch->IsActive()) return Say("a transition is already under way");
  controller->EnvironmentSwitch->RequestEnvironmentSetChange(id);
  // The switcher refuses a set that is not here or already in force.
  if (!controller->EnvironmentSwitch->WantsNewSet()) return Say("set " + std::to_string(id) + " cannot be reached");
  Say("transition to set " + std::to_string(id) + " requested");
}
