/*
 * Answers questions about the machine from one stored set of facts that setters can overwrite.
 * Model, memory and processor count are asked of the system once and then kept, even a failed
 * answer such as "Unknown" or 0, while reachability is asked afresh on each call until it is set.
 * Screen values and the language start from fixed defaults. Reset swaps in a blank set, so kept
 * and overridden values go together.
 */
#include "engine/device_info.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <thread>

#include "engine/files.h"

namespace engine {
namespace {

// An empty optional means the value has been neither set nor kept from an earlier read, so a
// stored 0 MB stays distinct from "not asked yet".
struct DeviceFacts {
  std::optional<std::string> model;
  std::optional<int> memoryMegabytes;
  std::optional<int> processorCount;
  int screenWidth = DeviceInfo::kDefaultScreenWidth;
  int screenHeight = DeviceInfo::kDefaultScreenHeight;
  float screenDpi = DeviceInfo::kDefaultScreenDpi;
  std::optional<std::string> language;
  std::optional<NetworkReachability> reachability;
};

DeviceFacts& Facts() {
  static DeviceFacts facts;
  return facts;
}

std::string ModelFromSystem() {
  utsname name{};
  if (::uname(&name) != 0) return "Unknown";
  return std::string(name.sysname) + " " + name.machine;
}

int MemoryFromSystem() {
  if (const auto meminfo = Files::Read("/proc/meminfo")) {
    if (const int megabytes = DeviceInfo::MemoryMegabytesFromMeminfo(*meminfo); megabytes > 0) return megabytes;
  }
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  // Widened to long long before multiplying, so the byte count fits even where long has 32 bits:
  // 262144 pages of 4096 bytes are 1073741824 bytes, or 1024 MB.
  return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

// POSIX order: LC_ALL overrides LC_MESSAGES, which overrides LANG.
std::string LanguageFromSystem() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    // An empty variable counts as unset: with LC_ALL="" and LANG=de_DE.UTF-8 the answer is German.
    // The first non-empty one decides, even when its language comes out as "Unknown".
    if (const char* value = std::getenv(variable); value && *value) return DeviceInfo::LanguageFromLocale(value);
  }
  return DeviceInfo::LanguageFromLocale("");
}

// Any interface other than loopback that is up counts as a local network; mobile
// broadband modems name themselves "wwan".
NetworkReachability ReachabilityFromSystem() {
  std::error_code ec;
  NetworkReachability best = NetworkReachability::NotReachable;
  // With ec passed, a folder that is missing or cannot be opened gives an empty loop and
  // NotReachable instead of an exception.
  for (const auto& entry : std::filesystem::directory_iterator("/sys/class/net", ec)) {
    const std::string name = entry.path().filename().string();
    if (name == "lo") continue;
    const auto state = Files::Read(entry.path() / "operstate");
    if (!state || state->rfind("up", 0) != 0) continue;
    // A local link settles the answer at once; a carrier link is only remembered, since a later
    // entry may still be local.
    if (name.rfind("wwan", 0) != 0) return NetworkReachability::ViaLocalArea;
    best = NetworkReachability::ViaCarrier;
  }
  return best;
}

}  // namespace

std::string DeviceInfo::DeviceModel() {
  auto& facts = Facts();
  if (!facts.model) facts.model = ModelFromSystem();
  return *facts.model;
}

int DeviceInfo::SystemMemorySize() {
  auto& facts = Facts();
  if (!facts.memoryMegabytes) facts.memoryMegabytes = MemoryFromSystem();
  return *facts.memoryMegabytes;
}

int DeviceInfo::ProcessorCount() {
  auto& facts = Facts();
  // hardware_concurrency may return 0 when the count is unknown, hence the floor of 1.
  if (!facts.processorCount) facts.processorCount = std::max(1u, std::thread::hardware_concurrency());
  return *facts.processorCount;
}

int DeviceInfo::ScreenWidth() { return Facts().screenWidth; }
int DeviceInfo::ScreenHeight() { return Facts().screenHeight; }
float DeviceInfo::ScreenDpi() { return Facts().screenDpi; }

std::string DeviceInfo::SystemLanguage() {
  auto& facts = Facts();
  // Never the environment unasked: headless runs and tests read the same on every machine.
  return facts.language ? *facts.language : std::string(kDefaultSystemLanguage);
}

std::string DeviceInfo::LanguageFromEnvironment() { return LanguageFromSystem(); }

NetworkReachability DeviceInfo::InternetReachability() {
  const auto& facts = Facts();
  // Connections come and go, so the system is asked every time unless someone decided.
  return facts.reachability ? *facts.reachability : ReachabilityFromSystem();
}

void DeviceInfo::SetDeviceModel(std::string_view model) { Facts().model = std::string(model); }
void DeviceInfo::SetSystemMemorySize(int megabytes) { Facts().memoryMegabytes = std::max(0, megabytes); }
void DeviceInfo::SetProcessorCount(int count) { Facts().processorCount = std::max(1, count); }
void DeviceInfo::SetScreenSize(int width, int height) {
  Facts().screenWidth = std::max(0, width);
  Facts().screenHeight = std::max(0, height);
}
// NaN fails the comparison too, so it is stored as 0 like a negative density.
void DeviceInfo::SetScreenDpi(float dpi) { Facts().screenDpi = dpi > 0.0f ? dpi : 0.0f; }
void DeviceInfo::SetSystemLanguage(std::string_view language) { Facts().language = std::string(language); }
void DeviceInfo::SetInternetReachability(NetworkReachability reachability) { Facts().reachability = reachability; }

void DeviceInfo::Reset() { Facts() = DeviceFacts{}; }

int DeviceInfo::MemoryMegabytesFromMeminfo(std::string_view meminfo) {
  constexpr std::string_view kLabel = "MemTotal:";
  std::size_t at = meminfo.find(kLabel);
  if (at == std::string_view::npos || (at > 0 && meminfo[at - 1] != '\n')) return 0;
  std::string_view rest = meminfo.substr(at + kLabel.size());
  // find_first_not_of gives npos when only blanks remain; the min turns that into removing all of
  // rest, and from_chars then fails on the empty range.
  rest.remove_prefix(std::min(rest.find_first_not_of(" \t"), rest.size()));
  long long kilobytes = 0;
  // Parsing stops at the blank before the unit: "MemTotal: 2048000 kB" gives 2048000, and 2048000
  // / 1024 = 2000 MB. A number too large for long long sets ec, so the result is 0.
  const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), kilobytes);
  if (ec != std::errc{} || kilobytes <= 0) return 0;
  return static_cast<int>(std::min<long long>(kilobytes / 1024, INT32_MAX));
}

std::string DeviceInfo::LanguageFromLocale(std::string_view locale) {
  // The C and POSIX locales are what a machine without a language setting runs in.
  if (locale.empty() || locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) return "English";
  // Cuts off territory, encoding and modifier: "pt-BR" leaves "pt". Without a separator
  // find_first_of gives npos and the whole text is kept.
  std::string code(locale.substr(0, locale.find_first_of("_.@-")));
  std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::tolower(c); });
  static constexpr std::pair<std::string_view, std::string_view> kLanguages[] = {
      {"en", "English"},   {"fr", "French"},   {"de", "German"},     {"it", "Italian"},   {"es", "Spanish"},
      {"nl", "Dutch"},     {"ru", "Russian"},  {"zh", "Chinese"},    {"ko", "Korean"},    {"pt", "Portuguese"},
      {"ja", "Japanese"},  {"pl", "Polish"},   {"sv", "Swedish"},    {"da", "Danish"},    {"nb", "Norwegian"},
      {"no", "Norwegian"}, {"fi", "Finnish"},  {"tr", "Turkish"},    {"el", "Greek"},     {"cs", "Czech"},
      {"hu", "Hungarian"}, {"ar", "Arabic"},   {"he", "Hebrew"},     {"th", "Thai"},      {"uk", "Ukrainian"},
      {"ro", "Romanian"},  {"vi", "Vietnamese"}, {"id", "Indonesian"}, {"ca", "Catalan"}, {"bg", "Bulgarian"},
  };
  for (const auto& [iso, name] : kLanguages) {
    if (code == iso) return std::string(name);
  }
  return "Unknown";
}

}  // namespace engine
