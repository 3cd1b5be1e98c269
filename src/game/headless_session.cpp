/*
 * Plays a batch of autopiloted runs in one game session and turns each run's report into a text or
 * JSON line. Control goes from Begin to StepFrame until that returns false, then to NextRun, which
 * takes the result and starts the next run, and at the end to Finish. Play is that loop, and Run
 * adds printing and an exit code. The steps are tied together by runInPlay_: StartRun sets it,
 * NextRun clears it, and StepFrame plays nothing without it.
 */
#include "game/headless_session.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <ostream>
#include <string>

#include "engine/input/input.h"
#include "engine/json.h"
#include "engine/text_format.h"
#include "game/autopilot.h"
#include "game/data_folder_check.h"
#include "game/game_session.h"
#include "game/replay_library.h"
#include "game/replay_options.h"
#include "game/replay_recorder.h"
#include "game/scratch_data_folder.h"
#include "localisation/localization.h"
#include "objectives/objective_types.h"
#include "objectives/objectives_data_updater.h"
#include "objectives/objectives_manager.h"
#include "pickups/bonus_buttons.h"
#include "game/stop_signal.h"
#include "run/game_controller.h"
#include "run/game_player.h"
#include "run/touch_input.h"

namespace game {

namespace {

// Rounded to 1/perUnit; dividing keeps the printed text short (0.001 steps would print 429.65000000000003).
double Rounded(double value, double perUnit) { return std::round(value * perUnit) / perUnit; }

// Both output forms go through here, so a run that ended without a death name still fills the
// field.
std::string DeathOf(const HeadlessReport& report) { return report.deathName.empty() ? "None" : report.deathName; }

// What the headless player presses on the bar at the start of a run, the longer head start
// first (using one head start puts the other away).
constexpr std::pair<BonusButton, void (BonusButtons::*)()> kConsumablesTaken[] = {
    {BonusButton::BigHeadStart, &BonusButtons::UseBigHeadStart},
    {BonusButton::HeadStart, &BonusButtons::UseHeadStart},
    {BonusButton::BonusMultiplier, &BonusButtons::UseBonusMultiplier},
    {BonusButton::StumbleProof, &BonusButtons::UseStumbleProof},
    {BonusButton::ThirdEye, &BonusButtons::UseThirdEye},
};

// A player who holds consumables uses them: one of each kind the bar offers, as the run starts.
void UseOfferedConsumables(const GameController& controller) {
  BonusButtons* bar = BonusButtons::main();
  if (bar == nullptr || controller.IsTutorialMode) return;
  for (const auto& [button, use] : kConsumablesTaken) {
    // Looked up again for each kind, because the press before may have changed what is offered:
    // after the big head start, the plain one is no longer found and is skipped.
    const auto& offered = bar->purchasedConsumables;
    if (std::find(offered.begin(), offered.end(), button) != offered.end()) (bar->*use)();
  }
}

// Takes a copy, so sorting leaves the caller's order alone. The values 300, 100, 400, 200 sort to
// 100, 200, 300, 400; mid is 2 and the result is (200 + 300) * 0.5 = 250. No values give 0.
double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) * 0.5;
}

}  // namespace

// Only keeps the options. The driver and the session are first made in Begin, so Driver() has
// nothing to refer to before that.
HeadlessSession::HeadlessSession(GameOptions options) : options_(std::move(options)) {}

// After Finish these pointers are already null and the resets do nothing. They matter when the
// object goes away between Begin and Finish; no recording is written on that path.
HeadlessSession::~HeadlessSession() {
  pilot_.reset();
  session_.reset();
  recorder_.reset();
  scratch_.reset();
  driver_.reset();
}

std::vector<HeadlessRunResult> HeadlessSession::Play(const std::function<void(const HeadlessRunResult&)>& finished) {
  Begin(finished);
  // With no run to play, StepFrame and NextRun both return false at once, so the body passes once
  // without effect and Finish still closes the session.
  do {
    while (StepFrame()) {
    }
  } while (NextRun());
  return Finish();
}

void HeadlessSession::Begin(const std::function<void(const HeadlessRunResult&)>& finished) {
  finished_ = finished;
  firstSeed_ = options_.seed.value_or(1);
  // A negative count becomes 0 here, since the cast in the reserve below would turn -1 into an
  // enormous size.
  runs_ = std::max(options_.runs, 0);
  run_ = 0;
  results_.clear();
  results_.reserve(static_cast<std::size_t>(runs_));
  // The driver gets a copy with the seed filled in, so that it and SeedOfRun start from the same
  // number even when none was given.
  GameOptions driverOptions = options_;
  driverOptions.seed = firstSeed_;
  driver_ = std::make_unique<HeadlessDriver>(driverOptions);
  driver_->UseAudioDevice(audioDevice_);
  // The profile is loaded before the first run and saved after each, so invocations with
  // the same data folder carry on from each other.
  scratch_ = std::make_unique<ScratchDataFolder>(!options_.keepProgress);
  if (!options_.recordDir.empty()) {
    recorder_ = std::make_unique<ReplayRecorder>(ReplayKind::Headless, SettingsOf(options_));
    recorder_->Begin();
  }
  session_ = std::make_unique<GameSession>();
  session_->StartUp();
  if (!options_.language.empty()) Localization::SharedInstance().SetLanguage(options_.language);
  driver_->AttachSession(session_.get());
  if (OnlineServices* online = session_->Online()) online->FinishPending();
  // A stop request (SIGTERM, SIGINT) ends the run in play as a limit would and starts no other.
  if (runs_ > 0 && !StopSignal::Requested()) StartRun();
}

// The first run starts the driver and makes the pilot; later runs reuse both and only reseed them.
// With a first seed of 7, the run at index 2 gets seed 9.
void HeadlessSession::StartRun() {
  const std::uint32_t seed = SeedOfRun(firstSeed_, run_);
  if (run_ == 0) {
    driver_->Start();
    // A replay's tape feeds the input itself, at every frame start.
    if (!options_.recordedInput) {
      AutopilotView view = driver_->PilotView();
      pilot_ = std::make_unique<Autopilot>(view, options_.botSkill, seed);
      pilot_->SetEnvChange(options_.envChange);
      pilot_->SetTakeBalloons(options_.balloonEarly);
      // The hook reaches the pilot through this at every call, so no frame may be played once
      // pilot_ has been reset.
      driver_->beforeFrame = [this](int frame) { pilot_->Update(frame); };
    }
  } else {
    driver_->NextRun(seed);
    if (pilot_) pilot_->Restart(seed);
  }
  // Comes after Start or NextRun, so that the presses land in the new run and not in the one
  // before.
  UseOfferedConsumables(*driver_->Controller());
  runInPlay_ = true;
}

// False does not mean the result has been taken: the stopped run stays in play until NextRun
// collects it.
bool HeadlessSession::StepFrame() { return runInPlay_ && driver_->PlayOnFrame(options_.frames); }

bool HeadlessSession::NextRun() {
  if (!runInPlay_) return false;
  // Cleared before anything else, so a further call after the last run returns false instead of
  // storing the same result twice.
  runInPlay_ = false;
  HeadlessRunResult r;
  r.run = run_;
  r.seed = SeedOfRun(firstSeed_, run_);
  // --data-dir keeps every run's progress, the ones a limit cut short included.
  driver_->FoldStoppedRun();
  // The report, the statistics and the weekly list are all read before StartRun below puts the
  // next run in their place.
  r.report = driver_->Report();
  // Simulated time, not time on the clock: 3600 frames at a step of 0.02 make 72 seconds however
  // fast they were played.
  r.simSeconds = static_cast<double>(r.report.frames) * options_.fixedDt;
  r.stats = RunStatistics();
  if (session_->Online() != nullptr) r.weeklyEarned = ObjectivesManager::GetWeeklyObjectivesClass().GetEarnedWeeklyObjectiveList();
  // The recorder and the callback get the result before it is moved into results_, which leaves r
  // without its contents.
  if (recorder_) recorder_->AddResult(ResultOf(r));
  if (finished_) finished_(r);
  results_.push_back(std::move(r));
  if (++run_ >= runs_ || StopSignal::Requested()) return false;
  StartRun();
  return true;
}

std::vector<HeadlessRunResult> HeadlessSession::Finish() {
  // The driver lets go of the session first, so it holds no pointer to it while the session is
  // closed and destroyed.
  driver_->AttachSession(nullptr);
  session_->Quit();
  // Copied out between Quit, which does the saving, and the reset below, because callers ask for
  // it when the session no longer exists.
  finalSaveFailed_ = session_->FinalSaveFailed();
  if (recorder_) WriteRecording(recorder_->Finish());
  pilot_.reset();
  session_.reset();
  recorder_.reset();
  scratch_.reset();
  driver_.reset();
  // A member is not moved by a plain return, so without std::move the whole list would be copied.
  return std::move(results_);
}

// A failed write does not stop the shutdown; it is noted in recordFailed_, which Run turns into an
// exit code. Both messages go to stderr and stay out of the printed results.
void HeadlessSession::WriteRecording(const Replay& replay) {
  if (const auto path = ReplayLibrary(options_.recordDir).Add(replay)) {
    std::cerr << "ambertrail: replay written to " << path->string() << "\n";
  } else {
    std::cerr << "ambertrail: the replay could not be written to " << options_.recordDir.string() << "\n";
    recordFailed_ = true;
  }
}

std::vector<std::pair<std::string_view, double>> HeadlessSession::RunStatistics() {
  std::vector<std::pair<std::string_view, double>> stats;
  const auto& totals = ObjectivesDataUpdater::GenericStatsPerRun();
  for (std::size_t i = 0; i < totals.size(); ++i) {
    const double value = Rounded(static_cast<double>(totals[i]), 100.0);
    // The position in the totals is taken as the ObjectiveType value, so both must keep the same
    // order. The zero test comes after rounding: 0.004 becomes 0 and is left out, 0.006 becomes
    // 0.01 and stays.
    if (value != 0.0) stats.emplace_back(EnumName(static_cast<ObjectiveType>(i)), value);
  }
  return stats;
}

int HeadlessSession::Run(std::ostream& out) {
  // Each line goes out as its run ends: an interrupted session keeps the runs it finished,
  // even with the output going to a file.
  const auto results = Play([this, &out](const HeadlessRunResult& r) {
    Print(r, out);
    out.flush();
  });
  // The summary has to wait for all results, as the median needs the full set of distances.
  PrintSummary(results, out);
  out.flush();
  const int code = FinalSaveExitCode(finalSaveFailed_, StopSignal::ExitCode(), std::cerr);
  // A replay asked for and not written is no success.
  return code == 0 && recordFailed_ ? 1 : code;
}

std::string HeadlessSession::JsonLine(const HeadlessRunResult& r) { return engine::WriteJson(RunLine(r)); }

engine::Json HeadlessSession::RunLine(const HeadlessRunResult& r) {
  const HeadlessReport& p = r.report;
  engine::Json line = engine::Json::object();
  line["run"] = r.run;
  line["seed"] = r.seed;
  line["distance"] = Rounded(p.distance, 100.0);
  line["score"] = p.score;
  line["coins"] = p.coins;
  line["gems"] = p.gems;
  line["pickups"] = p.pickups;
  line["powers_used"] = p.powersUsed;
  line["death"] = DeathOf(p);
  line["ended"] = p.stopped ? "stopped" : "run over";
  line["stumbles"] = p.stumbles;
  line["pieces"] = p.pieces;
  line["frames"] = p.frames;
  line["sim_seconds"] = Rounded(r.simSeconds, 1000.0);
  line["sets"] = p.sets;
  line["transitions"] = p.transitions;
  line["balloon_rides"] = p.balloonRides;
  line["balloon_hits"] = p.balloonHits;
  engine::Json stats = engine::Json::object();
  for (const auto& [name, value] : r.stats) {
    // Counts print as whole numbers; metres keep their hundredths.
    if (value == std::floor(value) && std::fabs(value) < 1e15) {
      // 12.0 is stored as 12, while 3.25 takes the other branch. The 1e15 bound keeps the cast
      // inside the range of long long and sends an infinity to the other branch too.
      stats[std::string(name)] = static_cast<long long>(value);
    } else {
      stats[std::string(name)] = value;
    }
  }
  line["stats"] = std::move(stats);
  // Without a list the key is absent, which differs from an empty list, meaning nothing earned so
  // far.
  if (r.weeklyEarned) line["weekly_earned"] = *r.weeklyEarned;
  return line;
}

void HeadlessSession::Print(const HeadlessRunResult& r, std::ostream& out) const {
  const HeadlessReport& p = r.report;
  if (options_.json) {
    out << JsonLine(r) << '\n';
    return;
  }
  // The cast drops the fraction, so 429.65 metres read as 429 here but as 429.65 in the JSON line.
  out << engine::Format("run {0} (seed {1}): {2} m, score {3}, coins {4}, gems {5}, death {6}, stumbles {7}, {8} pieces, {9} frames\n",
                        r.run, r.seed, static_cast<long long>(p.distance), p.score, p.coins, p.gems, DeathOf(p),
                        p.stumbles, p.pieces, p.frames);
}

void HeadlessSession::PrintSummary(const std::vector<HeadlessRunResult>& results, std::ostream& out) const {
  std::vector<double> distances;
  for (const auto& r : results) distances.push_back(r.report.distance);
  // max_element on an empty list returns the end, which must not be dereferenced, so a session
  // without runs reports 0.
  const double best = distances.empty() ? 0.0 : *std::max_element(distances.begin(), distances.end());
  const double median = Median(distances);
  if (options_.json) {
    engine::Json line = engine::Json::object();
    line["summary"] = true;
    line["runs"] = results.size();
    line["median_distance"] = Rounded(median, 100.0);
    line["best_distance"] = Rounded(best, 100.0);
    out << engine::WriteJson(line) << '\n';
    return;
  }
  out << engine::Format("{0} {1} at skill {2}: median {3} m, best {4} m\n", results.size(),
                        results.size() == 1 ? "run" : "runs", options_.botSkill, static_cast<long long>(median),
                        static_cast<long long>(best));
}

}  // namespace game
