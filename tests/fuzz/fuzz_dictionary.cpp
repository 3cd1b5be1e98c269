// Any bytes as a dictionary file: the line reader, the line marks of the tips, and the
// culture formats fed with the bytes read as an amount.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "localisation/culture_info.h"
#include "localisation/localization.h"

namespace {

// Characters that may not stand at either end of a key or value.
constexpr std::string_view kTrimmed = " \t";
constexpr std::string_view kCultures[] = {"en-US", "fr-FR", "de-DE", "nl-NL", "ru-RU", "zh-TW", "ja-JP", "ko-KR"};

void CheckDictionary(std::string_view text) {
  for (const auto& [key, value] : Localization::ReadDictionary(text)) {
    for (const std::string* part : {&key, &value}) {
      FUZZ_CHECK(part->find_first_of("\r\n") == std::string::npos);
      // Empty keys and values are allowed, but front() and back() need at least one character.
      if (part->empty()) continue;
      FUZZ_CHECK(kTrimmed.find(part->front()) == std::string_view::npos);
      FUZZ_CHECK(kTrimmed.find(part->back()) == std::string_view::npos);
    }
    FUZZ_CHECK(key.find('=') == std::string::npos);
    // This looks for a backslash followed by an n, not a real newline.
    FUZZ_CHECK(Localization::OnOneLine(value).find("\\n") == std::string::npos);
    FUZZ_CHECK(Localization::WithLineBreaks(value).size() <= value.size());
  }
}

void CheckMoney(std::string_view text) {
  // Needs 16 bytes, 8 for each number; shorter inputs skip the money checks.
  if (text.size() < sizeof(double) + sizeof(std::int64_t)) return;
  double amount = 0.0;
  std::int64_t whole = 0;
  // Copied because the input may not be aligned for a double. Any bit pattern can arrive,
  // including NaN, infinities and negative zero.
  std::memcpy(&amount, text.data(), sizeof amount);
  std::memcpy(&whole, text.data() + sizeof amount, sizeof whole);
  for (std::string_view name : kCultures) {
    const CultureInfo& culture = CultureInfo::ForName(name);
    const std::string money = culture.FormatCurrency(amount);
    FUZZ_CHECK(money.find(culture.currencySymbol) != std::string::npos);
    // The rule runs one way: a leading minus requires a finite amount below zero, so -0.0 and NaN
    // may not have one, yet a negative amount may begin otherwise.
    FUZZ_CHECK(!money.empty() && (money.front() != '-' || (std::isfinite(amount) && amount < 0.0)));
    const std::string number = culture.FormatInteger(whole);
    // Here it runs both ways: -5 must start with a minus, 0 must not.
    FUZZ_CHECK(!number.empty() && (number.front() == '-') == (whole < 0));
  }
}

}  // namespace

// libFuzzer calls this once, before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  CheckDictionary(text);
  CheckMoney(text);
  return 0;
}
