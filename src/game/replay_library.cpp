/*
 * Keeps a folder of numbered replay files with no index beside them: the file names alone hold the
 * order and the best mark. Add, Files and Prune each list the folder afresh through Listed, which
 * drops names Parse does not know and sorts the rest by number. Add writes first and prunes after,
 * so a failed write costs no older replay.
 */
#include "game/replay_library.h"

#include <algorithm>
#include <charconv>
#include <string>
#include <system_error>

#include "engine/log.h"
#include "engine/resources.h"
#include "engine/text_format.h"
#include "game/replay_file.h"

namespace game {
namespace {

constexpr std::string_view kPrefix = "replay-";
constexpr std::string_view kBestMark = "-best";

struct Numbered {
  long long number = 0;
  bool best = false;
  std::filesystem::path path;
};

// "replay-<number>[-best].replay"; anything else in the folder is not the library's.
std::optional<Numbered> Parse(const std::filesystem::path& path) {
  std::string name = path.filename().string();
  const std::string_view extension = ReplayFile::kExtension;
  if (!name.starts_with(kPrefix) || !name.ends_with(extension)) return std::nullopt;
  std::string_view stem(name);
  stem.remove_prefix(kPrefix.size());
  stem.remove_suffix(extension.size());
  Numbered numbered;
  numbered.path = path;
  if (stem.ends_with(kBestMark)) {
    numbered.best = true;
    stem.remove_suffix(kBestMark.size());
  }
  const auto [end, error] = std::from_chars(stem.data(), stem.data() + stem.size(), numbered.number);
  // Refuses an empty number, one too large, one with other characters behind it such as "42x", and
  // a negative one, since from_chars accepts a minus sign.
  if (error != std::errc{} || end != stem.data() + stem.size() || numbered.number < 0) return std::nullopt;
  return numbered;
}

std::vector<Numbered> Listed(const std::filesystem::path& folder) {
  std::vector<Numbered> listed;
  std::error_code error;
  // With an error code given, a folder that does not exist yet yields an empty list instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (auto numbered = Parse(entry.path())) listed.push_back(std::move(*numbered));
  }
  // By number, not by name: as text, "1000000" would come before "999999".
  std::sort(listed.begin(), listed.end(), [](const Numbered& a, const Numbered& b) { return a.number < b.number; });
  return listed;
}

}  // namespace

ReplayLibrary ReplayLibrary::OfDataFolder() { return ReplayLibrary(engine::DataFolder::Path() / kFolderName); }

std::optional<std::filesystem::path> ReplayLibrary::Add(const Replay& replay) {
  const std::vector<Numbered> listed = Listed(folder_);
  // One past the highest number, bests included, so gaps are not filled: after 7 and 9-best comes
  // 10, written "000010". Numbers beyond six digits are left whole.
  const long long number = listed.empty() ? 1 : listed.back().number + 1;
  std::string digits = std::to_string(number);
  if (digits.size() < 6) digits.insert(0, 6 - digits.size(), '0');
  const std::filesystem::path path =
      folder_ / (std::string(kPrefix) + digits + (replay.setBest ? std::string(kBestMark) : "") + ReplayFile::kExtension);
  if (!ReplayFile::Write(path, replay)) return std::nullopt;
  Prune();
  return path;
}

std::vector<std::filesystem::path> ReplayLibrary::Files() const {
  std::vector<std::filesystem::path> files;
  for (const Numbered& numbered : Listed(folder_)) files.push_back(numbered.path);
  return files;
}

void ReplayLibrary::Prune() const {
  std::vector<Numbered> plain;
  for (Numbered& numbered : Listed(folder_)) {
    if (!numbered.best) plain.push_back(std::move(numbered));
  }
  // The list is oldest first, so 23 plain replays lose the first 3. Written as an addition because
  // size minus kKept would wrap round when fewer are there.
  for (std::size_t i = 0; i + kKept < plain.size(); ++i) {
    std::error_code error;
    std::filesystem::remove(plain[i].path, error);
    // A file that could not be removed is logged and passed over; it is tried again at the next
    // Add.
    if (error) engine::LogSink::Write(engine::LogLevel::Warning, engine::Format("[Replay] {0} not removed: {1}", plain[i].path.string(), error.message()));
  }
}

}  // namespace game
