/*
 * Feeds a recorded tape back into the shared input and answers clock reads from the recorded list.
 * Begin prepares a scratch data folder, then installs the tap and the clock source; from there the
 * game drives it, each frame start moving along the tape and each clock read along its own list.
 * Running past either is counted, not stopped, and Mismatch reports it. End undoes it all and also
 * runs from the destructor.
 */
#include "game/replay_player.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <system_error>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/text_format.h"
#include "engine/wall_clock.h"

namespace game {
namespace {

// Nine significant digits are enough to tell any two different finite floats apart.
std::string FullFloat(float value) {
  char text[32];
  std::snprintf(text, sizeof(text), "%.9g", static_cast<double>(value));
  return text;
}

}  // namespace

// Only a reference is kept, so the replay must outlive the player.
ReplayPlayer::ReplayPlayer(const Replay& replay) : replay_(replay) {}

ReplayPlayer::~ReplayPlayer() { End(); }

void ReplayPlayer::Begin() {
  // Taken before the scratch folder is made, so that it names the folder in force until then.
  const std::filesystem::path played = engine::DataFolder::Path();
  folder_.emplace(true);
  LayOutDataFolder();
  // The downloaded worlds are the player's, not the recording's: the scratch folder sees them.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(played, error)) {
    const std::filesystem::path& from = entry.path();
    if (from.extension() != ".assetbundle" && from.filename() != "DownloadedAssetBundles") continue;
    const std::filesystem::path to = folder_->Path() / from.filename();
    // The recorded files are already laid out, so one of the same name wins over the player's.
    if (std::filesystem::exists(to)) continue;
    std::error_code linkError;
    // A link spares copying a large file; where none can be made, as across volumes, the file is
    // copied.
    std::filesystem::create_hard_link(from, to, linkError);
    if (linkError) std::filesystem::copy_file(from, to, linkError);
  }
  engine::Input::Shared().SetTap(this);
  // Past the end the last read is repeated and counted: 3 recorded reads and 5 calls use indices
  // 0, 1, 2, 2, 2 and leave an overrun of 2. The source holds this player's pointer, so End has to
  // take it out before the player goes.
  engine::WallClock::SetSource([this] {
    if (replay_.clockReads.empty()) return engine::WallClock::TimePoint{};
    if (nextClock_ >= replay_.clockReads.size()) ++clockOverrun_;
    const std::int64_t read = replay_.clockReads[std::min(nextClock_++, replay_.clockReads.size() - 1)];
    return engine::WallClock::TimePoint{std::chrono::duration_cast<engine::WallClock::TimePoint::duration>(std::chrono::nanoseconds(read))};
  });
  playing_ = true;
}

void ReplayPlayer::LayOutDataFolder() {
  for (const ReplayDataFile& file : replay_.dataFiles) {
    if (!engine::Files::WriteAtomic(folder_->Path() / file.name, file.bytes)) {
      engine::LogSink::Write(engine::LogLevel::Warning, "[Replay] the recorded file " + file.name + " could not be laid out");
    }
  }
}

void ReplayPlayer::End() {
  // Makes a second call, or one without Begin, do nothing.
  if (!playing_) return;
  playing_ = false;
  // Another tap set in the meantime is left in place.
  if (engine::Input::Shared().Tap() == this) engine::Input::Shared().SetTap(nullptr);
  engine::WallClock::SetSource({});
  folder_.reset();
}

// The feeds up to the next frame start; a reset among them dropped the ones before it.
void ReplayPlayer::OnBeginFrame(engine::Input& input) {
  frameFeeds_.clear();
  const std::vector<TapEntry>& tape = replay_.input;
  while (next_ < tape.size() && tape[next_].kind != TapKind::Frames) {
    if (tape[next_].kind == TapKind::Reset) frameFeeds_.clear();
    if (tape[next_].kind == TapKind::Fed) frameFeeds_.push_back(tape[next_].input);
    ++next_;
  }
  if (next_ >= tape.size()) {
    ++framesOverrun_;
  } else {
    if (framesLeftInEntry_ == 0) framesLeftInEntry_ = tape[next_].frames;
    if (--framesLeftInEntry_ == 0) ++next_;
  }
  // OnFed tells the player's own feeds from live ones by this flag alone, so it must be set around
  // these calls and no others.
  feeding_ = true;
  for (const engine::FedInput& feed : frameFeeds_) input.Feed(feed);
  feeding_ = false;
}

bool ReplayPlayer::OnFed(const engine::FedInput& input) {
  if (feeding_) return true;
  if (onLiveInput) onLiveInput(input);
  return false;
}

// Overruns are reported before leftovers, frames first, and only one message is returned.
std::string ReplayPlayer::Mismatch() const {
  if (framesOverrun_ > 0) return engine::Format("the game played {0} frames more than the recording holds", framesOverrun_);
  if (clockOverrun_ > 0) return engine::Format("the game read the clock {0} times more than the recording holds", clockOverrun_);
  std::size_t framesLeft = framesLeftInEntry_;
  // An entry under way counts only with what is left of it, so the loop starts behind it: 4 left
  // of 10 and a later entry of 5 make 9.
  for (std::size_t i = next_ + (framesLeftInEntry_ > 0 ? 1 : 0); i < replay_.input.size(); ++i) {
    if (replay_.input[i].kind == TapKind::Frames) framesLeft += replay_.input[i].frames;
  }
  if (framesLeft > 0) return engine::Format("{0} recorded frames were not played", framesLeft);
  return {};
}

std::vector<std::string> ReplayPlayer::Differences(const std::vector<ReplayRunResult>& recorded,
                                                   const std::vector<ReplayRunResult>& played) {
  std::vector<std::string> differences;
  if (recorded.size() != played.size()) {
    differences.push_back(engine::Format("runs: recorded {0}, replayed {1}", recorded.size(), played.size()));
  }
  // Pairs runs by position as far as the shorter list goes; a difference in length already has its
  // own line.
  for (std::size_t i = 0; i < std::min(recorded.size(), played.size()); ++i) {
    const ReplayRunResult& a = recorded[i];
    const ReplayRunResult& b = played[i];
    const auto differs = [&](const char* what, const auto& was, const auto& now) {
      if (!(was == now)) differences.push_back(engine::Format("run {0} {1}: recorded {2}, replayed {3}", i, what, was, now));
    };
    // Bit for bit: the distance is compared as the float it is, and printed in full.
    if (std::bit_cast<std::uint32_t>(a.distance) != std::bit_cast<std::uint32_t>(b.distance)) {
      differs("distance", FullFloat(a.distance), FullFloat(b.distance));
    }
    differs("score", a.score, b.score);
    differs("coins", a.coins, b.coins);
    differs("gems", a.gems, b.gems);
    differs("death", a.death, b.death);
    differs("frames", a.frames, b.frames);
  }
  return differences;
}

}  // namespace game
