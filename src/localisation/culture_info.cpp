/*
 * Formats whole numbers and money by a fixed table of cultures. ForName picks a row, and both
 * formatting methods pass an unsigned magnitude to Grouped, then add the sign themselves. Money is
 * first turned into a whole count of its smallest unit.
 */
#include "localisation/culture_info.h"

#include <cmath>
#include <limits>

namespace {

constexpr std::string_view kNoBreakSpace = "\u00A0";

constexpr CultureInfo kCultures[] = {
    {"en-US", "$", CurrencyPlace::Before, ".", ",", 2},
    {"fr-FR", "\u20AC", CurrencyPlace::AfterWithSpace, ",", kNoBreakSpace, 2},
    {"de-DE", "\u20AC", CurrencyPlace::AfterWithSpace, ",", ".", 2},
    {"it-IT", "\u20AC", CurrencyPlace::AfterWithSpace, ",", ".", 2},
    {"es-ES", "\u20AC", CurrencyPlace::AfterWithSpace, ",", ".", 2},
    {"nl-NL", "\u20AC", CurrencyPlace::BeforeWithSpace, ",", ".", 2},
    {"ru-RU", "\u20BD", CurrencyPlace::AfterWithSpace, ",", kNoBreakSpace, 2},
    {"zh-CN", "\u00A5", CurrencyPlace::Before, ".", ",", 2},
    {"zh-TW", "NT$", CurrencyPlace::Before, ".", ",", 2},
    {"ja-JP", "\u00A5", CurrencyPlace::Before, ".", ",", 0},
    {"ko-KR", "\u20A9", CurrencyPlace::Before, ".", ",", 0},
    {"pt-PT", "\u20AC", CurrencyPlace::AfterWithSpace, ",", kNoBreakSpace, 2},
};

// Indexed by currencyDigits, so a culture can have 0 to 3 decimals; a fourth needs another entry
// here.
constexpr std::uint64_t kPowersOfTen[] = {1, 10, 100, 1000};

}  // namespace

const CultureInfo& CultureInfo::ForName(std::string_view cultureName) {
  for (const CultureInfo& culture : kCultures) {
    if (culture.name == cultureName) return culture;
  }
  // A name without an exact match gets en-US, so that row must stay first.
  return kCultures[0];
}

std::string CultureInfo::Grouped(std::uint64_t whole) const {
  std::string digits = std::to_string(whole);
  std::string out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A separator goes in where the digits left are a multiple of three: 1234567 has six left at i
    // = 1 and three at i = 4, giving 1,234,567 in en-US.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += groupSeparator;
    out += digits[i];
  }
  return out;
}

std::string CultureInfo::FormatInteger(std::int64_t value) const {
  // The magnitude of the most negative value does not fit the signed type.
  const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  return (value < 0 ? "-" : "") + Grouped(magnitude);
}

std::string CultureInfo::FormatCurrency(double amount) const {
  // NaN and the infinities are shown as zero.
  if (!std::isfinite(amount)) amount = 0.0;
  const std::uint64_t scale = kPowersOfTen[currencyDigits];
  // Beyond what a 64-bit count of cents holds the amount is shown at the largest it can be.
  const long double most = static_cast<long double>(std::numeric_limits<std::int64_t>::max());
  // Halves round away from zero: 1234.5 in de-DE becomes 123450 units, split below into 1.234 and
  // 50.
  const long double scaled = std::min(std::round(std::fabs(static_cast<long double>(amount)) * scale), most);
  const auto units = static_cast<std::uint64_t>(scaled);
  std::string number = Grouped(units / scale);
  if (currencyDigits > 0) {
    std::string fraction = std::to_string(units % scale);
    // Restores leading zeros: a remainder of 5 with two digits becomes 05. The remainder is below
    // scale, so the pad count can't go negative.
    fraction.insert(0, static_cast<std::size_t>(currencyDigits) - fraction.size(), '0');
    number += std::string(decimalSeparator) + fraction;
  }
  // Tested after rounding, so -0.004 with two decimals shows as zero without a minus.
  const std::string sign = units > 0 && amount < 0.0 ? "-" : "";
  switch (currencyPlace) {
    case CurrencyPlace::Before: return sign + std::string(currencySymbol) + number;
    case CurrencyPlace::BeforeWithSpace: return sign + std::string(currencySymbol) + std::string(kNoBreakSpace) + number;
    case CurrencyPlace::AfterWithSpace: return sign + number + std::string(kNoBreakSpace) + std::string(currencySymbol);
  }
  return sign + number;
}
