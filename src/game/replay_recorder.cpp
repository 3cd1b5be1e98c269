/*
 * Builds a Replay by listening at two points: as the tap of the shared input it appends feeds,
 * resets and frame starts to one ordered list, and as the wall clock's source it stores each
 * reading before passing it on. Window frames and results are pushed in by the caller. Begin
 * attaches both listeners and Finish detaches them. Both hold a pointer to the recorder, so the
 * destructor calls Finish if recording is still on.
 */
#include "game/replay_recorder.h"

#include <chrono>
#include <system_error>

#include "engine/files.h"
#include "engine/resources.h"
#include "engine/wall_clock.h"
#include "game/headless_session.h"
#include "profile/game_profile.h"
#include "profile/player_stats.h"

namespace game {
namespace {

// Larger files are no save of the game's (a downloaded world, a stray file).
constexpr std::uintmax_t kLargestDataFile = 4u << 20;

bool KeptInRecording(const std::filesystem::directory_entry& entry) {
  std::error_code error;
  if (!entry.is_regular_file(error) || error) return false;
  const std::string name = entry.path().filename().string();
  if (name.ends_with(".assetbundle") || name.ends_with(".tmp") || name.ends_with(".part")) return false;
  // A file moved aside as unreadable is the player's to look at, not the game's to load.
  if (name.find(".unreadable-") != std::string::npos) return false;
  // The limit is inclusive: a file of 4194304 bytes is kept, one byte more is not. A size that
  // cannot be read drops the file.
  return entry.file_size(error) <= kLargestDataFile && !error;
}

int BestDistanceScore() {
  GameProfile* profile = GameProfile::SharedInstance();
  return profile != nullptr ? profile->Player().bestDistanceScore : 0;
}

std::int64_t NanosecondsOf(engine::WallClock::TimePoint time) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
}

}  // namespace

ReplayRecorder::ReplayRecorder(ReplayKind kind, ReplaySettings settings) {
  replay_.kind = kind;
  replay_.settings = std::move(settings);
}

ReplayRecorder::~ReplayRecorder() {
  if (recording_) Finish();
}

std::vector<ReplayDataFile> ReplayRecorder::DataFolderFiles(const std::filesystem::path& folder) {
  std::vector<ReplayDataFile> files;
  std::error_code error;
  // With the error code, a folder that cannot be opened gives an empty list instead of an
  // exception. Subfolders are not entered.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (!KeptInRecording(entry)) continue;
    if (auto bytes = engine::Files::Read(entry.path())) files.push_back({entry.path().filename().string(), std::move(*bytes)});
  }
  // In name order, so the same folder makes the same recording.
  std::sort(files.begin(), files.end(), [](const ReplayDataFile& a, const ReplayDataFile& b) { return a.name < b.name; });
  return files;
}

void ReplayRecorder::Begin() {
  replay_.dataFiles = DataFolderFiles(engine::DataFolder::Path());
  recording_ = true;
  engine::Input::Shared().SetTap(this);
  engine::WallClock::SetSource([this] {
    const engine::WallClock::TimePoint now = engine::WallClock::MachineNow();
    if (recording_) replay_.clockReads.push_back(NanosecondsOf(now));
    return now;
  });
  bestAtStart_ = -1;  // read once the profile is loaded (at the first frame)
}

void ReplayRecorder::OnWindowFrame(double seconds) {
  pending_.seconds = seconds;
  replay_.windowFrames.push_back(std::move(pending_));
  pending_ = {};
}

bool ReplayRecorder::OnFed(const engine::FedInput& input) {
  std::optional<engine::FedInput>* last = input.kind == engine::FedKind::Acceleration          ? &lastAcceleration_
                                          : input.kind == engine::FedKind::AccelerometerPresent ? &lastPresence_
                                                                                                : nullptr;
  // Only the two remembered kinds are compared: tilts A, A, B, A are kept as A, B, A, while other
  // kinds are kept even when repeated.
  if (last != nullptr && *last == input) return true;
  if (last != nullptr) *last = input;
  replay_.input.push_back({TapKind::Fed, input, 1});
  return true;
}

void ReplayRecorder::OnReset() {
  // Forgetting both values makes the next tilt or presence feed count as new, even if it equals
  // the one before the reset.
  lastAcceleration_.reset();
  lastPresence_.reset();
  replay_.input.push_back({TapKind::Reset, {}, 1});
}

void ReplayRecorder::OnBeginFrame(engine::Input&) {
  if (bestAtStart_ < 0) bestAtStart_ = BestDistanceScore();
  // Frames with no entry between them share one: feed, frame, frame, frame becomes a Fed entry and
  // a Frames entry of 3.
  if (!replay_.input.empty() && replay_.input.back().kind == TapKind::Frames) {
    replay_.input.back().frames += 1;
    return;
  }
  replay_.input.push_back({TapKind::Frames, {}, 1});
}

Replay ReplayRecorder::Finish() {
  if (recording_) {
    recording_ = false;
    // A tap set by someone else since Begin is left in place.
    if (engine::Input::Shared().Tap() == this) engine::Input::Shared().SetTap(nullptr);
    engine::WallClock::SetSource({});
    // Without a single frame bestAtStart_ is still -1 and this stays false. From 1200 to 1500
    // gives true; an equal score does not.
    replay_.setBest = bestAtStart_ >= 0 && BestDistanceScore() > bestAtStart_;
  }
  return replay_;
}

ReplayRunResult ResultOf(const HeadlessRunResult& run) {
  const HeadlessReport& report = run.report;
  ReplayRunResult result;
  result.frames = report.frames;
  result.distance = report.distance;
  result.score = report.score;
  result.coins = report.coins;
  result.gems = report.gems;
  result.deathType = report.deathType;
  result.death = report.deathName.empty() ? "None" : report.deathName;
  result.jsonLine = HeadlessSession::JsonLine(run);
  return result;
}

}  // namespace game
