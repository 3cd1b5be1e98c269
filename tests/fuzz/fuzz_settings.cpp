// Any bytes as a settings file: the line reader, the typed parsers, and the whole store
// reading them as the device settings file.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/resources.h"
#include "fuzz_support.h"
#include "profile/raw_value.h"
#include "profile/settings.h"
#include "profile/settings_file.h"
#include "profile/try_parse.h"

namespace {

// A kept value may neither begin nor end with one of these six characters; whitespace inside it is
// allowed.
constexpr std::string_view kSpace = " \t\r\n\v\f";

// Only names the folder, once per process; LLVMFuzzerInitialize creates it before the first input
// arrives.
const std::filesystem::path& Folder() {
  static const std::filesystem::path folder = fuzz::ScratchFolder("fuzz_settings");
  return folder;
}

void CheckLines(std::string_view text) {
  RawValueTable table;
  SettingsFile::Read("fuzz-settings.txt", text, SourcePriority::DeviceSettingsTextFile, table);
  for (const auto& [key, raw] : table) {
    FUZZ_CHECK(key.find('\n') == std::string::npos);
    FUZZ_CHECK(key.find('=') == std::string::npos);
    // Must come before the next two checks, since front() and back() are undefined on an empty
    // string.
    FUZZ_CHECK(!raw.rawString.empty());
    FUZZ_CHECK(kSpace.find(raw.rawString.front()) == std::string_view::npos);
    FUZZ_CHECK(kSpace.find(raw.rawString.back()) == std::string_view::npos);
    FUZZ_CHECK(raw.sourcePriority == SourcePriority::DeviceSettingsTextFile);

    int whole = 0;
    if (IntTryParse().TryParse(raw.rawString, whole)) {
      int back = 0;
      // Compares values, not spelling: a parsed 42 is printed as "42", which must parse to 42
      // again.
      FUZZ_CHECK(IntTryParse().TryParse(std::to_string(whole), back) && back == whole);
    }
    float real = 0.0f;
    // Only NaN differs from itself, so this rejects NaN but lets an infinity through.
    if (FloatTryParse().TryParse(raw.rawString, real)) FUZZ_CHECK(real == real);
    bool flag = false;
    BoolTryParse().TryParse(raw.rawString, flag);
  }
}

// The store reads the same text as the device file, and every typed reader answers.
void CheckStore(std::string_view text) {
  {
    // The inner scope closes the stream, so the text is flushed to disk before the store is asked
    // for it. Truncation keeps the tail of a longer earlier input out of this one.
    std::ofstream out(Folder() / Settings::deviceSettingsFilename, std::ios::binary | std::ios::trunc);
    out << text;
  }
  // One process runs many inputs, so values held from the previous one must be dropped first.
  Settings::ResetForTests();
  RawValueTable table;
  SettingsFile::Read("fuzz-settings.txt", text, SourcePriority::DeviceSettingsTextFile, table);
  int count = 0;
  for (const auto& [key, raw] : table) {
    // At most eight keys are queried; the ninth makes count 9 and ends the loop, which bounds the
    // time spent on one input.
    if (++count > 8) break;
    FUZZ_CHECK(Settings::GetString(key, "") == raw.rawString);
    Settings::GetInt(key, 7);
    Settings::GetFloat(key, 0.5f);
    Settings::GetBool(key, true);
    // Nothing below the device file may replace what it set.
    Settings::SetString(key, "server", SourcePriority::GameServer);
    FUZZ_CHECK(Settings::GetString(key, "") == raw.rawString);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLogs();
  std::error_code ec;
  std::filesystem::create_directories(Folder(), ec);
  // CheckStore writes straight into Folder(), so the data folder has to be the same path for the
  // store to find that file.
  engine::DataFolder::SetPath(Folder());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  CheckLines(text);
  CheckStore(text);
  return 0;
}
