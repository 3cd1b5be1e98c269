/*
 * Decides when the game server is asked for the weekly challenges and passes its reply to the
 * objectives. CheckForChallenges is called repeatedly and lets a query out once one is wanted and
 * its delay has passed, while a long stay in the background sends one without that wait. Both go
 * through _getChallenges, which submits to NetAgent, and the answer arrives later in
 * _gotTheChallenges. There the version gate is set first and the challenges applied after it, or
 * the local file is used when the reply is unusable. initIsDownloading spans the whole trip, and
 * while it is up no other query starts.
 */
#include "online/initializer.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <vector>

#include "common/json_tools.h"
#include "common/kx.h"
#include "objectives/objectives_manager.h"
#include "online/net_agent.h"
#include "online/net_request.h"
#include "online/news_manager.h"
#include "profile/settings.h"

Initializer* Initializer::SharedInstance = nullptr;
bool Initializer::initIsDownloading = false;
bool Initializer::initDownloadSuccess = false;
bool Initializer::initDownloadFailure = false;
bool Initializer::_isBuildVersion = true;

namespace {

constexpr int kCodeWhenAbsent = 400;

std::vector<std::string_view> SplitDots(std::string_view text) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const auto dot = text.find('.', start);
    // For the last part dot is npos, and substr clamps the oversized count to the end of the text.
    // Empty pieces are kept, so "1..2" gives three parts, the middle one failing in ParsePart.
    parts.push_back(text.substr(start, dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  return parts;
}

// The whole part has to be a number: "3b" stops early, "-1" is negative, and an empty or
// overflowing part is an error, so each of these gives nullopt.
std::optional<long long> ParsePart(std::string_view part) {
  long long value = 0;
  const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
  if (error != std::errc() || end != part.data() + part.size() || value < 0) return std::nullopt;
  return value;
}

// The reply's code; one that does not fit 32 bits is a bad request, never wrapped to a success.
int ResponseCode(const engine::Json& reply) {
  const engine::Json* code = JSONTools::Member(reply, "responseCode");
  if (code == nullptr) return kCodeWhenAbsent;
  // Tested before the signed read below, which would turn the largest unsigned values negative.
  // 4294967496 is 2^32 + 200, so cut to 32 bits it would pass for 200.
  if (code->is_number_unsigned() && code->get<std::uint64_t>() > static_cast<std::uint64_t>(INT32_MAX)) {
    return kCodeWhenAbsent;
  }
  if (code->is_number_integer()) {
    const auto value = code->get<std::int64_t>();
    if (value < INT32_MIN || value > INT32_MAX) return kCodeWhenAbsent;
  }
  return JSONTools::ReadInt(code);
}

}  // namespace

Initializer::Initializer(Hooks hooks) : hooks_(std::move(hooks)) {
  if (!hooks_.now) {
    hooks_.now = [] {
      return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
  }
  // The interval counts from construction, so with the default of 2 minutes RefreshLeaderboards
  // returns false during the first 120 seconds.
  lastLeaderBoardCall = hooks_.now();
  if (SharedInstance == nullptr) SharedInstance = this;
}

Initializer::~Initializer() {
  if (SharedInstance == this) SharedInstance = nullptr;
}

void Initializer::ResetFlagsForTests() {
  initIsDownloading = false;
  initDownloadSuccess = false;
  initDownloadFailure = false;
  _isBuildVersion = true;
}

// _wantQuery outlives the call: a query held back by the spacing or by one in flight goes out at a
// later call, which may even come during a run.
void Initializer::CheckForChallenges() {
  WeeklyObjectives& weekly = ObjectivesManager::GetWeeklyObjectivesClass();
  if (hooks_.inMenus && hooks_.inMenus()) {
    weekly.RemoveExpiredChallenges();
    weekly.CheckExpired();
    // ActiveWeekly is read here because GetWeeklyObjectives would ask this schedule again.
    if (weekly.ActiveWeekly().empty() || WeeklyObjectives::_areChallengesExpired) _wantQuery = true;
  } else if (_queryDelay < kMaxQueryDelaySeconds) {
    // Time outside the menus brings the delay back to 5 minutes, but just while it is below 2
    // hours; once doubled to 160 minutes it stays long.
    _queryDelay = kFirstQueryDelaySeconds;
  }
  const double now = hooks_.now();
  const bool spaced = !_lastQueryTime || now - *_lastQueryTime >= _queryDelay;
  if (_wantQuery && spaced && !initIsDownloading) {
    _wantQuery = false;
    // Doubled as the query leaves, so the longer wait already applies to the next one. Without a
    // reset the first query goes at once and the following waits are 10, 20, 40, 80, 160 and then
    // 240 minutes.
    _queryDelay = std::min(_queryDelay * 2.0, kQueryDelayCapSeconds);
    _getChallenges();
  }
}

void Initializer::OnApplicationPause(bool paused) {
  if (paused) {
    pausedAt_ = hooks_.now();
    return;
  }
  const bool longAway = pausedAt_ && hooks_.now() - *pausedAt_ >= kForegroundAwaySeconds;
  // Cleared on each return, so a resume with no pause before it does not count as a long absence.
  pausedAt_.reset();
  if (longAway) OnAppForegroundRefreshChallenges();
}

void Initializer::OnAppForegroundRefreshChallenges() {
  // A query already on its way answers for this one too.
  if (initIsDownloading) return;
  // Skips the delay and leaves it undoubled, but the time is still stamped, so the next scheduled
  // query is spaced from this one.
  _getChallenges();
}

void Initializer::_getChallenges() {
  // Stamped before the early return, so an attempt without a salt also waits out the delay before
  // the next.
  _lastQueryTime = hooks_.now();
  const std::string salt = Settings::GetString("hash-salt", "");
  if (salt.empty()) return;
  initIsDownloading = true;
  const std::string language = hooks_.languageCode ? hooks_.languageCode() : std::string("en");
  NetRequest request = NetRequest::Init(language, salt, [this](const engine::HttpRequest& req, bool noErrors,
                                                                const engine::Json* results) {
    return _gotTheChallenges(req, noErrors, results);
  });
  if (!NetAgent::Submit(std::move(request))) {
    KX::WARN("[Initializer] the challenge query could not be sent");
    // A refused request has no handler call to lower the flag, and left up it would block the
    // queries that follow.
    initIsDownloading = false;
  }
}

bool Initializer::_gotTheChallenges(const engine::HttpRequest&, bool noErrors, const engine::Json* results) {
  // Only an object is a reply; anything else is handled like a failed transfer.
  const bool usable = noErrors && results != nullptr && results->is_object();
  if (usable) {
    const int code = ResponseCode(*results);
    if (const engine::Json* minimum = JSONTools::Member(*results, "minAppVersion"); minimum && minimum->is_string()) {
      minAppVersion = minimum->get<std::string>();
      // Settled before the challenges are looked at, so they are judged by the minimum that came
      // in the same reply.
      _isBuildVersion = CompareBuildVersion(hooks_.appVersion, minAppVersion, _isBuildVersion);
    }
    if (const engine::Json* challenges = JSONTools::Member(*results, "challenges"); _isBuildVersion && challenges) {
      // A value that is not an array goes on as null, still with its code. Without the member, or
      // below the minimum version, the lists are left alone, yet the download counts as a success.
      ObjectivesManager::ApplyWeeklyChallenge(challenges->is_array() ? challenges : nullptr, code);
    }
    initDownloadSuccess = true;
  } else {
    if (hooks_.news) hooks_.news->ApplyGameTipForEmptyNews();
    // Loaded before the expiry step, since challenges in the file may have ended after it was
    // saved.
    ObjectivesManager::LoadLocalWeeklyChallenge();
    ObjectivesManager::RemoveExpiredWeeklyChallenges();
    initDownloadFailure = true;
  }
  KX::LOG("[Initializer] got the challenges");
  initIsDownloading = false;
  return usable;
}

bool Initializer::CompareBuildVersion(std::string_view appVersion, std::string_view minVersion, bool current) {
  const auto app = SplitDots(appVersion);
  const auto min = SplitDots(minVersion);
  for (std::size_t i = 0; i < std::max(app.size(), min.size()); ++i) {
    const auto a = i < app.size() ? ParsePart(app[i]) : std::optional<long long>(0);
    const auto m = i < min.size() ? ParsePart(min[i]) : std::optional<long long>(0);
    if (!a || !m) {
      KX::WARN("[Initializer] version {0} or minimum {1} is not a dotted number; the gate stays as it was", appVersion,
               minVersion);
      return current;
    }
    // The first difference decides and later parts are not parsed: "1.10" passes "1.9" because 10
    // > 9, while "2.0" fails "2.0.1" because its missing part counts 0.
    if (*a != *m) return *a > *m;
  }
  return true;
}

int Initializer::RegisterForLeaderBoardLoaded(std::function<void()> handler) {
  const int token = nextLeaderboardToken_++;
  onLeaderBoardRetrieved.emplace(token, std::move(handler));
  return token;
}

void Initializer::UnregisterForLeaderBoardLoaded(int token) { onLeaderBoardRetrieved.erase(token); }

bool Initializer::RefreshLeaderboards() {
  // A negative setting becomes 0, which makes each call count as stale.
  const double minutes = std::max(0, Settings::GetInt("leaderboard-refresh-minutes", 2));
  const double now = hooks_.now();
  const bool stale = now - lastLeaderBoardCall >= minutes * 60.0;
  if (stale) lastLeaderBoardCall = now;
  // A copy: a subscriber may unregister while being told.
  const auto subscribers = onLeaderBoardRetrieved;
  // Subscribers are told whether or not the interval has passed. One unregistered during the round
  // is still called, because the copy holds its handler.
  for (const auto& [token, handler] : subscribers) {
    if (handler) handler();
  }
  return stale;
}
