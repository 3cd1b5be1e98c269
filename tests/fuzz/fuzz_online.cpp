// Any text as a game-server reply or a stored challenge file: the "/news" decoder, the "/init"
// reply handler with its challenge merge, the "/leaderboards" decoder and the challenge file
// reader, without a throw; the news line and the standings stay within their bounds and every
// challenge kept carries a server id.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "engine/files.h"
#include "engine/http_request.h"
#include "engine/json.h"
#include "engine/resources.h"
#include "fuzz_support.h"
#include "objectives/weekly_objectives.h"
#include "online/initializer.h"
#include "online/leaderboard_manager.h"
#include "online/news_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLogs();
  static const std::filesystem::path folder = [] {
    const auto path = fuzz::ScratchFolder("online");
    std::filesystem::create_directories(path);
    engine::DataFolder::SetPath(path);
    return path;
  }();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  WeeklyObjectives& weekly = WeeklyObjectives::Shared();
  weekly.Unload();

  // As the challenge file: read, then written back and read again.
  engine::Files::WriteAtomic(folder / std::string(WeeklyObjectives::kFileName), text);
  weekly.LoadChallenges();
  weekly.SaveChallenges();
  weekly.Unload();
  weekly.LoadChallenges();

  const auto value = engine::ParseJson(text);
  if (value) {
    if (const auto line = NewsManager::NewsText(*value)) FUZZ_CHECK(line->size() <= NewsManager::kMaxLineChars);
    if (const auto standings = LeaderboardManager::DecodeStandings(*value)) {
      for (const auto* list : {&standings->topScores, &standings->topDistances}) {
        FUZZ_CHECK(list->size() <= LeaderboardManager::kMaxEntries);
        for (const auto& row : *list) FUZZ_CHECK(row.name.size() <= LeaderboardManager::kMaxNameBytes);
      }
    }
    Initializer schedule(Initializer::Hooks{{}, [] { return 0.0; }, {}, nullptr, "1.0.0"});
    const engine::HttpRequest request(engine::HttpRequestSettings{});
    schedule._gotTheChallenges(request, true, &*value);
    const ObjectiveList& team = weekly.TeamObjectiveList();
    for (const ObjectiveList* list : {&weekly.ActiveWeekly(), &team}) {
      for (const auto& challenge : *list) FUZZ_CHECK(challenge->_id >= WeeklyObjectives::kFirstServerId);
    }
  }
  weekly.Unload();
  return 0;
}
