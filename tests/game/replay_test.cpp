/*
 * Records game sessions with their inputs, clock reads and frame times, plays the recordings again
 * and demands the same results; it also checks that the file format refuses bad bytes and that the
 * library drops old recordings. WindowLoop turns uneven frame times into fixed steps, and drives
 * both the recorded and the replayed window session. Recorder and player follow one order: Begin()
 * before the session is built, Finish() or End() after it is destroyed. The window tests take
 * their results from the loop and put them into the replay by hand. ValidFile() supplies the bytes
 * that the format tests spoil.
 */
#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "binding_fixture.h"
#include "engine/input/input.h"
#include "game/autopilot.h"
#include "game/headless_session.h"
#include "game/replay_file.h"
#include "game/replay_library.h"
#include "game/replay_options.h"
#include "game/replay_player.h"
#include "game/replay_recorder.h"
#include "game/window_run_results.h"
#include "game/window_session.h"
#include "profile/player_stats.h"
#include "run/game_controller.h"
#include "support/downloaded_worlds.h"

namespace {

constexpr double kStep = 1.0 / 60.0;
// Four steps cover 4/60 s, about 0.067 s, so of the frame times below only the 0.09 s stall is
// sure to reach the limit.
constexpr int kMostStepsPerFrame = 4;

// The window's frame loop without the window: a frame's time gives as many fixed steps as
// it holds (a slow frame drops time instead of spiralling), as the window's game steps.
class WindowLoop {
 public:
  explicit WindowLoop(game::WindowSession& session) : session_(session) {}
  void Frame(double seconds) {
    accumulator_ += seconds;
    int steps = 0;
    // Time short of a full step stays for the next frame: after 1/144 s nothing steps, and the
    // session moves once later frames bring the sum to 1/60 s.
    while (accumulator_ >= kStep && steps < kMostStepsPerFrame) {
      accumulator_ -= kStep;
      ++steps;
      session_.StepFrame(static_cast<float>(kStep));
    }
    // A 0.09 s frame holds five steps; four run and the remaining 0.023 s or so is dropped. The
    // test is on the count, so a frame that needed exactly four steps loses its fraction too. A
    // replay must drop the same time to stay in step.
    if (steps == kMostStepsPerFrame) accumulator_ = 0.0;
    results_.AfterFrame(session_);
  }
  // Call this while the session is still alive, since the loop holds it only by reference.
  std::vector<game::ReplayRunResult> End() {
    results_.AtEnd(session_);
    return results_.Results();
  }

 private:
  game::WindowSession& session_;
  double accumulator_ = 0.0;
  game::WindowRunResults results_;
};

// Frame times of a window that is not keeping up evenly: fast, slow, a stall.
constexpr double kFrameTimes[] = {1.0 / 60.0, 1.0 / 144.0, 1.0 / 30.0, 0.0213, 1.0 / 60.0, 0.0071, 0.09, 1.0 / 75.0};

// The phase counts for touches only; for another kind a single fed entry is enough.
bool HasFeed(const game::Replay& replay, engine::FedKind kind, engine::TouchPhase phase = engine::TouchPhase::Began) {
  for (const game::TapEntry& entry : replay.input) {
    if (entry.kind != game::TapKind::Fed || entry.input.kind != kind) continue;
    if (kind != engine::FedKind::Touch || entry.input.state == static_cast<int>(phase)) return true;
  }
  return false;
}

class ReplayTest : public BindingTest {
 protected:
  // A window session the autopilot plays through the real touches and tilt for `frames`
  // window frames of varying length, recorded as the window records it.
  game::Replay RecordWindowSession(std::uint32_t seed, int frames) {
    // The recorder's settings and the session below come from the same Options(seed), so the
    // replay can rebuild the session from the settings alone.
    game::ReplaySettings settings = game::SettingsOf(Options(seed));
    game::ReplayRecorder recorder(game::ReplayKind::Window, settings);
    recorder.Begin();
    std::vector<game::ReplayRunResult> results;
    {
      // The inner scope destroys the session before Finish(), so that its start and its teardown
      // both fall inside the recording.
      game::WindowSession session(Options(seed), false);
      session.Start();
      game::Autopilot pilot(session.Driver().PilotView(), 0.9f, seed);
      // The callback refers to the local pilot, so frames may be stepped only while this scope
      // lasts.
      session.beforeFrame = [&pilot](int frame) { pilot.Update(frame); };
      WindowLoop loop(session);
      for (int i = 0; i < frames; ++i) {
        // The eight times repeat in a cycle: frames 6, 14 and 22 are the 0.09 s stalls.
        const double seconds = kFrameTimes[static_cast<std::size_t>(i) % std::size(kFrameTimes)];
        // The recorder is given the raw frame time, not the number of steps, so a replay has to
        // divide it into steps again by the same rule.
        recorder.OnWindowFrame(seconds);
        loop.Frame(seconds);
      }
      results = loop.End();
    }
    game::Replay replay = recorder.Finish();
    replay.results = results;
    return replay;
  }

  // The recording played through a new window session, as another process would: only the
  // files it carries are known. The live input is fed a stray touch every frame, which the
  // replay keeps out.
  std::vector<game::ReplayRunResult> ReplayWindowSession(const game::Replay& replay, std::string* mismatch) {
    EndProcess();
    game::ReplayPlayer player(replay);
    player.Begin();
    std::vector<game::ReplayRunResult> results;
    {
      // The options come from the recording, not from the test, so a setting that the file failed
      // to carry would show up as a different run.
      game::WindowSession session(game::OptionsOf(replay.settings), false);
      session.Start();
      WindowLoop loop(session);
      for (const game::WindowFrame& frame : replay.windowFrames) {
        engine::Input::Shared().FeedTouch(7, engine::TouchPhase::Began, {10.0f, 10.0f});
        // Only the time is passed on here; window events held by the frame are not applied by this
        // helper.
        loop.Frame(frame.seconds);
      }
      results = loop.End();
    }
    *mismatch = player.Mismatch();
    // The mismatch is copied out before the player ends, and the session is already gone by then,
    // so its teardown was still under the player.
    player.End();
    return results;
  }

  // Decode() gives either a replay or the text of a problem. A problem is reported without
  // stopping the test, and the empty replay returned then lets the caller's own checks run on.
  static game::Replay ThroughTheFile(const game::Replay& replay) {
    auto decoded = game::ReplayFile::Decode(game::ReplayFile::Encode(replay));
    if (auto* problem = std::get_if<std::string>(&decoded)) ADD_FAILURE() << *problem;
    return std::holds_alternative<game::Replay>(decoded) ? std::get<game::Replay>(decoded) : game::Replay{};
  }
};

TEST_F(ReplayTest, AWindowSessionReplaysBitForBitFromItsFile) {
  const game::Replay recorded = RecordWindowSession(5, 1500);
  // Must stop the test here, because back() on an empty vector below is undefined.
  ASSERT_FALSE(recorded.results.empty());
  EXPECT_TRUE(HasFeed(recorded, engine::FedKind::Touch)) << "the autopilot swipes through the touch input";
  EXPECT_TRUE(HasFeed(recorded, engine::FedKind::Acceleration)) << "and tilts the device";
  EXPECT_GT(recorded.results.back().distance, 100.0f);

  const game::Replay fromFile = ThroughTheFile(recorded);
  EXPECT_EQ(fromFile, recorded) << "the file keeps every frame time and feed as it was";
  std::string mismatch;
  const std::vector<game::ReplayRunResult> replayed = ReplayWindowSession(fromFile, &mismatch);
  EXPECT_EQ(mismatch, "");
  EXPECT_EQ(game::ReplayPlayer::Differences(recorded.results, replayed), std::vector<std::string>{});
  ASSERT_EQ(replayed.size(), recorded.results.size());
  for (std::size_t i = 0; i < replayed.size(); ++i) {
    // Comparing the bits is stricter than comparing floats: 0.0f and -0.0f are equal as floats but
    // differ here.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(replayed[i].distance), std::bit_cast<std::uint32_t>(recorded.results[i].distance));
    EXPECT_EQ(replayed[i].jsonLine, recorded.results[i].jsonLine);
  }
}

// A seed the window drew from the clock comes back from the recorded clock.
TEST_F(ReplayTest, AWindowSeededFromTheClockReplaysItsSeed) {
  game::GameOptions options = Options(1);
  // Without a fixed seed and with seedFromDevice set, the seed is known only after Start(), which
  // is why it is read from the controller.
  options.seed.reset();
  options.seedFromDevice = true;
  game::ReplayRecorder recorder(game::ReplayKind::Window, game::SettingsOf(options));
  recorder.Begin();
  int seed = 0;
  std::vector<game::ReplayRunResult> results;
  {
    game::WindowSession session(options, false);
    session.Start();
    seed = session.Driver().Controller()->Seed;
    WindowLoop loop(session);
    for (int i = 0; i < 120; ++i) {
      // Each frame lasts exactly one step, so the 120 frames give 120 steps with nothing carried
      // over.
      recorder.OnWindowFrame(kStep);
      loop.Frame(kStep);
    }
    results = loop.End();
  }
  game::Replay replay = recorder.Finish();
  replay.results = results;
  EXPECT_FALSE(replay.clockReads.empty());
  std::string mismatch;
  const std::vector<game::ReplayRunResult> replayed = ReplayWindowSession(ThroughTheFile(replay), &mismatch);
  EXPECT_EQ(mismatch, "");
  ASSERT_EQ(replayed.size(), 1u);
  // The seed is an int in the controller but is looked for as unsigned text: -1 would be expected
  // as 4294967295.
  EXPECT_NE(replayed[0].jsonLine.find("\"seed\":" + std::to_string(static_cast<std::uint32_t>(seed))), std::string::npos)
      << replayed[0].jsonLine;
}

// The autopilot takes a balloon ride, changes world through a tunnel and, with gems banked,
// buys a save-me when it falls; the recorded session replays to the same lines.
TEST_F(ReplayTest, AHeadlessRunThatChangesWorldRidesTheBalloonAndBuysASaveMeReplays) {
  ASSERT_TRUE(downloaded_worlds::StoreIn(folder_));
  {
    // The gems are banked in a session of their own and written to disk, so the recorded run can
    // get them only from the saved profile, which keepProgress is set for.
    game::GameSession session;
    session.StartUp();
    session.Profile().Player().specialCurrencyCount = 20;
    ASSERT_TRUE(session.Profile().Serialize());
    session.Quit();
  }
  EndProcess();
  const std::filesystem::path replays = folder_ / "recorded";
  game::GameOptions options = Options(5, 16000);
  options.keepProgress = true;
  options.botSkill = 0.97f;
  options.balloonEarly = true;
  options.envChange = game::EnvChange::Always;
  options.buySaveMes = 1;
  // No recorder is made in this test: the headless session writes its own replay into this folder.
  options.recordDir = replays;
  game::HeadlessSession recording(options);
  const std::vector<game::HeadlessRunResult> played = recording.Play();
  ASSERT_EQ(played.size(), 1u);
  const game::HeadlessReport& report = played[0].report;
  // These make sure that the run really did what the test is about; without them a plain run could
  // replay correctly and prove little.
  EXPECT_GE(report.transitions, 1);
  EXPECT_GE(report.balloonRides, 1);
  EXPECT_EQ(report.saveMes, 1);

  const std::vector<std::filesystem::path> files = game::ReplayLibrary(replays).Files();
  ASSERT_EQ(files.size(), 1u);
  auto read = game::ReplayFile::Read(files[0]);
  // The message reads the other alternative of the variant, which is fine because gtest evaluates
  // it only when the check has failed.
  ASSERT_TRUE(std::holds_alternative<game::Replay>(read)) << std::get<std::string>(read);
  const game::Replay& replay = std::get<game::Replay>(read);
  EndProcess();
  game::ReplayPlayer player(replay);
  player.Begin();
  std::vector<game::ReplayRunResult> replayed;
  game::HeadlessSession(game::OptionsOf(replay.settings)).Play([&replayed](const game::HeadlessRunResult& run) {
    replayed.push_back(game::ResultOf(run));
  });
  EXPECT_EQ(player.Mismatch(), "");
  player.End();
  EXPECT_EQ(game::ReplayPlayer::Differences(replay.results, replayed), std::vector<std::string>{});
  ASSERT_EQ(replayed.size(), 1u);
  // Compares with the line of the run as it was played, not with the one stored in the file, so an
  // error in storing the result would show too.
  EXPECT_EQ(replayed[0].jsonLine, game::HeadlessSession::JsonLine(played[0]));
}

// A small recording to damage.
std::string ValidFile() {
  // The field test below edits this recording by position: input[0] has to stay a touch,
  // dataFiles[0] must exist, and windowFrames needs a second entry.
  game::Replay replay;
  replay.kind = game::ReplayKind::Headless;
  replay.dataFiles = {{"stats.sav", "{}"}};
  replay.input = {{game::TapKind::Fed, {engine::FedKind::Touch, 0, 0, 1, {100.0f, 200.0f, 0.0f}}, 1},
                  {game::TapKind::Frames, {}, 40},
                  {game::TapKind::Fed, {engine::FedKind::Acceleration, 0, 0, 1, {0.1f, 0.0f, -0.99f}}, 1},
                  {game::TapKind::Reset, {}, 1}};
  replay.windowFrames = {{{{game::WindowEventKind::Text, {}, "coins 5", false}}, 0.0166}, {{}, 1.0 / 3.0}};
  replay.clockReads = {1766000000000000000, 1766000000500000000};
  replay.results = {{40, 12.5f, 300, 4, 0, 1, "Fall", "{\"run\":0}"}};
  return game::ReplayFile::Encode(replay);
}

// The version sits in bytes 8 and 9, low byte first: 2 becomes 2, 0 and 258 becomes 2, 1. The
// bytes must be at least ten long, and the checksum is left as it was.
std::string WithVersion(std::string bytes, std::uint16_t version) {
  bytes[8] = static_cast<char>(version & 0xFF);
  bytes[9] = static_cast<char>(version >> 8);
  return bytes;
}

// `damage` is a plain function pointer, so its lambdas can capture nothing; `says` need only be a
// part of the reported reason.
struct Damage {
  const char* what;
  std::string (*damage)(std::string);
  const char* says;
};

// The 12-byte cut keeps the version bytes, so it has to be reported as truncated and not as
// foreign. Flipping with 0x20 toggles one bit, so the byte is sure to change whatever it held.
const Damage kDamages[] = {
    {"cut short", [](std::string b) { return b.substr(0, b.size() - 7); }, "truncated"},
    {"cut inside the header", [](std::string b) { return b.substr(0, 12); }, "truncated"},
    {"a byte flipped", [](std::string b) { b[b.size() / 2] ^= 0x20; return b; }, "damaged (its checksum does not match)"},
    {"another version", [](std::string b) { return WithVersion(b, 2); }, "a replay of version 2; this game reads version 1"},
    {"not a replay", [](std::string) { return std::string("{\"run\":0}"); }, "not a replay file"},
    {"empty", [](std::string) { return std::string(); }, "not a replay file"},
    {"bytes after the end", [](std::string b) { return b + "x"; }, "bytes follow the end"},
};

TEST(ReplayFileTest, ADamagedTruncatedOrForeignFileIsRefusedWithItsReason) {
  for (const Damage& d : kDamages) {
    auto decoded = game::ReplayFile::Decode(d.damage(ValidFile()));
    ASSERT_TRUE(std::holds_alternative<std::string>(decoded)) << d.what;
    EXPECT_NE(std::get<std::string>(decoded).find(d.says), std::string::npos) << d.what << ": " << std::get<std::string>(decoded);
  }
  // Every cut of the file is refused, none is misread.
  const std::string file = ValidFile();
  // Stops one byte short of the full size, since the whole file is valid. The reason is not
  // compared because it varies with the cut: at size 0 it is "not a replay file".
  for (std::size_t size = 0; size < file.size(); ++size) {
    EXPECT_TRUE(std::holds_alternative<std::string>(game::ReplayFile::Decode(file.substr(0, size)))) << size;
  }
}

// A body whose checksum was made to fit still has every field checked.
TEST(ReplayFileTest, AFittedChecksumDoesNotLetABadFieldThrough) {
  struct Bad {
    const char* what;
    void (*spoil)(game::Replay&);
    const char* says;
  };
  const Bad kBad[] = {
      {"a key past the keyboard", [](game::Replay& r) { r.input[0].input = {engine::FedKind::Key, 999, 1, 1, {}}; }, "input feed is out of range"},
      {"a touch of no phase", [](game::Replay& r) { r.input[0].input.state = 9; }, "input feed is out of range"},
      {"a data file outside its folder", [](game::Replay& r) { r.dataFiles[0].name = "../stats.sav"; }, "not a plain file name"},
      {"a negative frame time", [](game::Replay& r) { r.windowFrames[1].seconds = -1.0; }, "frame time is negative"},
  };
  for (const Bad& bad : kBad) {
    auto decoded = game::ReplayFile::Decode(ValidFile());
    ASSERT_TRUE(std::holds_alternative<game::Replay>(decoded));
    game::Replay replay = std::get<game::Replay>(decoded);
    bad.spoil(replay);
    // Encoding again gives the spoiled replay a matching checksum, so the refusal has to come from
    // the check of the field itself.
    auto refused = game::ReplayFile::Decode(game::ReplayFile::Encode(replay));
    ASSERT_TRUE(std::holds_alternative<std::string>(refused)) << bad.what;
    EXPECT_NE(std::get<std::string>(refused).find(bad.says), std::string::npos) << bad.what << ": " << std::get<std::string>(refused);
  }
}

// Of 25 recordings the last twenty are 6 to 25. Number 3 is older but marked as best, so it stays
// beside them without using up a place: 21 files, with 3 in front and 6 next.
TEST_F(ReplayTest, TheLastTwentyAreKeptAndABestForGood) {
  game::ReplayLibrary library(folder_ / "replays");
  for (int i = 1; i <= 25; ++i) {
    game::Replay replay;
    replay.setBest = i == 3;
    ASSERT_TRUE(library.Add(replay).has_value());
  }
  const std::vector<std::filesystem::path> files = library.Files();
  ASSERT_EQ(files.size(), 21u);
  EXPECT_EQ(files.front().filename(), "replay-000003-best.replay");
  EXPECT_EQ(files[1].filename(), "replay-000006.replay");
  EXPECT_EQ(files.back().filename(), "replay-000025.replay");
  auto best = game::ReplayFile::Read(files.front());
  ASSERT_TRUE(std::holds_alternative<game::Replay>(best));
  // The mark has to be in the file's contents as well as in its name.
  EXPECT_TRUE(std::get<game::Replay>(best).setBest);
}

}  // namespace
