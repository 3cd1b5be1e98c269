/*
 * Fetches the standings from the game server, keeps the last good ones and tracks the player's own
 * rank on each list. RefreshLeaderboards submits a request through NetAgent and GotTheLeaderboards
 * receives the answer in a later frame. A reply is decoded completely before it replaces
 * standings_, so a bad one leaves the old rows in place and just sets the error key. Both outcomes
 * end in onUpdated. Reading a list through Top can also write the player's rank into the profile
 * and report a move, so those getters are more than plain reads.
 */
#include "online/leaderboard_manager.h"

#include <algorithm>
#include <charconv>

#include "common/json_tools.h"
#include "common/kx.h"
#include "online/net_agent.h"
#include "online/net_request.h"
#include "profile/game_profile.h"
#include "profile/player_stats.h"
#include "profile/settings.h"

namespace {

// The code may be the integer 200 or the text "200". Text must match to its end, so "200 OK" is
// refused, as is a fractional number such as 200.0.
bool IsSuccessCode(const engine::Json* code) {
  if (code == nullptr) return false;
  if (code->is_number_integer()) return code->get<std::int64_t>() == 200;
  if (!code->is_string()) return false;
  const std::string text = code->get<std::string>();
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value == 200;
}

// Plain text only, cut at a character boundary of the UTF-8 name.
std::string CleanName(const std::string& name) {
  std::string out;
  for (const char c : name) {
    // Where char is signed, UTF-8 bytes from 0x80 up are negative and would be dropped as control
    // characters without this cast.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7F) out.push_back(c);
  }
  if (out.size() > LeaderboardManager::kMaxNameBytes) {
    // Steps back while the first byte to be cut continues a character. With 31 ASCII letters and a
    // two-byte character, byte 32 is a continuation, so the cut moves to 31 and the whole
    // character goes.
    std::size_t cut = LeaderboardManager::kMaxNameBytes;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
    out.resize(cut);
  }
  return out;
}

int IntMember(const engine::Json& row, const char* key) {
  const engine::Json* value = JSONTools::Member(row, key);
  if (value == nullptr || !value->is_number()) return 0;
  // Out of range counts as nothing rather than wrapping.
  const double number = value->get<double>();
  // Written as a negated range so that NaN fails it too. The check has to precede the cast, which
  // is undefined for values an int cannot hold; 12.9 becomes 12.
  if (!(number >= 0.0 && number <= 2147483647.0)) return 0;
  return static_cast<int>(number);
}

std::optional<std::vector<LeaderboardManager::LeaderboardEntry>> DecodeList(const engine::Json& reply, const char* key) {
  const engine::Json* list = JSONTools::Member(reply, key);
  // A missing list is nullopt and makes the whole reply unusable, while an empty array is a valid
  // list with no rows.
  if (list == nullptr || !list->is_array()) return std::nullopt;
  std::vector<LeaderboardManager::LeaderboardEntry> entries;
  for (const engine::Json& row : *list) {
    // Counts accepted rows, so skipped ones do not use up the limit. A row lacking some members is
    // kept with zeros or an empty name.
    if (entries.size() >= LeaderboardManager::kMaxEntries) break;
    if (!row.is_object()) continue;
    LeaderboardManager::LeaderboardEntry entry;
    if (const engine::Json* name = JSONTools::Member(row, "name"); name && name->is_string()) {
      entry.name = CleanName(name->get<std::string>());
    }
    entry.score = IntMember(row, "score");
    entry.meters = IntMember(row, "meters");
    entry.rankScore = IntMember(row, "rankScore");
    entry.rankDistance = IntMember(row, "rankDistance");
    const engine::Json* mine = JSONTools::Member(row, "isCurrentUser");
    entry.isCurrentUser = mine != nullptr && mine->is_boolean() && mine->get<bool>();
    entries.push_back(std::move(entry));
  }
  return entries;
}

}  // namespace

void LeaderboardManager::Start() {
  platformStarted_ = Settings::GetBool("platform-leaderboards", false);
  if (platformStarted_) KX::LOG("[LeaderboardManager] platform service started; no scores are submitted");
}

bool LeaderboardManager::RefreshLeaderboards() {
  // One question at a time: the answer on its way serves this refresh too.
  if (loading_) return true;
  // Raised before submitting and lowered by either GotTheLeaderboards or Failed; left up, it would
  // make later refreshes return true without asking.
  loading_ = true;
  const bool sent = NetAgent::Submit(NetRequest("/leaderboards", [this](const engine::HttpRequest& request,
                                                                         bool noErrors, const engine::Json* results) {
    return GotTheLeaderboards(request, noErrors, results);
  }));
  if (!sent) {
    KX::WARN("[LeaderboardManager] the standings could not be asked for");
    Failed();
  }
  return sent;
}

bool LeaderboardManager::GotTheLeaderboards(const engine::HttpRequest&, bool noErrors, const engine::Json* results) {
  // Lowered before onUpdated can run, so a listener may ask for another refresh from inside the
  // callback. NetAgent is still busy then and queues it.
  loading_ = false;
  auto standings = noErrors && results != nullptr ? DecodeStandings(*results) : std::nullopt;
  if (!standings) {
    KX::WARN("[LeaderboardManager] the server's standings were not usable; the last ones stay");
    Failed();
    return false;
  }
  // Reached with both lists decoded, so the scores and distances shown come from the same reply.
  standings_ = std::move(*standings);
  hasStandings_ = true;
  lastError_.clear();
  if (onUpdated) onUpdated();
  return true;
}

// Shared by a request that could not be submitted and a reply that could not be used. The state is
// settled before the listener is told, and standings_ is not touched.
void LeaderboardManager::Failed() {
  loading_ = false;
  lastError_ = kUnavailableKey;
  if (onUpdated) onUpdated();
}

std::optional<LeaderboardManager::Standings> LeaderboardManager::DecodeStandings(const engine::Json& reply) {
  if (!reply.is_object() || !IsSuccessCode(JSONTools::Member(reply, "responseCode"))) return std::nullopt;
  auto scores = DecodeList(reply, "topScores");
  auto distances = DecodeList(reply, "topDistances");
  if (!scores || !distances) return std::nullopt;
  return Standings{std::move(*scores), std::move(*distances)};
}

std::vector<LeaderboardManager::LeaderboardEntry> LeaderboardManager::GetTopScores(int count, bool keepPreviousRank) {
  return Top(standings_.topScores, count, keepPreviousRank, false);
}

std::vector<LeaderboardManager::LeaderboardEntry> LeaderboardManager::GetTopDistances(int count,
                                                                                      bool keepPreviousRank) {
  return Top(standings_.topDistances, count, keepPreviousRank, true);
}

std::vector<LeaderboardManager::LeaderboardEntry> LeaderboardManager::Top(const std::vector<LeaderboardEntry>& list,
                                                                          int count, bool keepPreviousRank,
                                                                          bool distance) {
  // A negative count gives no rows and one beyond the list gives all of them, which keeps the
  // iterator arithmetic below in range.
  const auto shown = static_cast<std::size_t>(std::clamp<int>(count, 0, static_cast<int>(list.size())));
  std::vector<LeaderboardEntry> top(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(shown));
  GameProfile* profile = GameProfile::SharedInstance();
  if (keepPreviousRank || profile == nullptr) return top;
  // Searches the full list, not the shown rows: a player in row 40 has the rank updated even when
  // 10 rows are asked for.
  const auto mine = std::find_if(list.begin(), list.end(), [](const LeaderboardEntry& e) { return e.isCurrentUser; });
  if (mine == list.end()) return top;
  const int rank = distance ? mine->rankDistance : mine->rankScore;
  // A reference into the profile's statistics, so the assignment below changes the stored rank
  // itself.
  int& stored = distance ? profile->Player().previousDistanceRank : profile->Player().previousScoreRank;
  // A rank of 0 is what IntMember gives for a missing or unusable value, so it must not overwrite
  // a known one. An equal rank ends here, so repeated reads report a move once.
  if (rank <= 0 || rank == stored) return top;
  // Both flags are taken before stored is overwritten. From 7 to 4 is reported as up; from 0 to 4
  // is stored silently, as there was no known rank to move from.
  const bool known = stored > 0;
  const bool wentUp = rank < stored;
  stored = rank;
  if (known && positionChanged) positionChanged({distance, wentUp});
  return top;
}

LeaderboardManager::UserRank LeaderboardManager::GetUserRank(const PlayerStats& player) const {
  return {player.previousScoreRank, player.previousDistanceRank};
}
