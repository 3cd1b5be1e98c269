#pragma once

#include <string>
#include <string_view>

namespace engine {

enum class NetworkReachability { NotReachable, ViaCarrier, ViaLocalArea };

// Facts about the machine the game runs on, as the platform reports them: read from the
// operating system on first use, replaced by the front-end when it knows better (a window
// reports its size and density) and by tests. Main thread only.
class DeviceInfo {
 public:
  static constexpr int kDefaultScreenWidth = 1280;
  static constexpr int kDefaultScreenHeight = 720;
  static constexpr float kDefaultScreenDpi = 160.0f;
  static constexpr std::string_view kDefaultSystemLanguage = "English";

  static std::string DeviceModel();
  static int SystemMemorySize();  // megabytes
  static int ProcessorCount();
  static int ScreenWidth();
  static int ScreenHeight();
  static float ScreenDpi();  // 0 when the display reports no density
  // The language's English name ("English", "French", "Chinese", ...), or "Unknown".
  // "English" until someone reports it: a window reports LanguageFromEnvironment, while
  // headless play and tests keep the default so they read the same everywhere.
  static std::string SystemLanguage();
  // The language the session's locale names (LC_ALL, then LC_MESSAGES, then LANG).
  static std::string LanguageFromEnvironment();
  static NetworkReachability InternetReachability();

  // A low-end device: not exactly 4 processors and less than 768 MB of memory. The run's
  // device tier and the profile's start-up quality fix both ask this one rule.
  static constexpr bool IsLowEnd(int processorCount, int memoryMegabytes) {
    return processorCount != 4 && memoryMegabytes < 768;
  }
  static bool IsLowEnd() { return IsLowEnd(ProcessorCount(), SystemMemorySize()); }

  static void SetDeviceModel(std::string_view model);
  static void SetSystemMemorySize(int megabytes);
  static void SetProcessorCount(int count);
  static void SetScreenSize(int width, int height);
  static void SetScreenDpi(float dpi);
  static void SetSystemLanguage(std::string_view language);
  static void SetInternetReachability(NetworkReachability reachability);

  // Forgets every value set above; the next call reads the operating system again (the
  // language goes back to its default).
  static void Reset();

  // The readers behind the facts, open for tests.
  static int MemoryMegabytesFromMeminfo(std::string_view meminfo);  // 0 when absent
  static std::string LanguageFromLocale(std::string_view locale);   // "fr_CA.UTF-8" -> "French"
};

}  // namespace engine
