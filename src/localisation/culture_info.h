#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Where a culture writes its currency symbol.
enum class CurrencyPlace { Before, BeforeWithSpace, AfterWithSpace };

// How one culture writes numbers and money ("{0:C}"): symbol, separators, decimals.
// Texts are UTF-8; separators that must not break a line are no-break spaces.
struct CultureInfo {
  std::string_view name;  // "fr-FR"
  std::string_view currencySymbol;
  CurrencyPlace currencyPlace = CurrencyPlace::Before;
  std::string_view decimalSeparator;
  std::string_view groupSeparator;
  int currencyDigits = 2;

  // The culture of this name; en-US for a name the game does not know.
  static const CultureInfo& ForName(std::string_view cultureName);

  // "$1,234.56", "1 234,56 €", "¥1,235": rounded half away from zero to the culture's
  // digits; a minus sign leads a negative amount. An amount that is not a number reads 0.
  std::string FormatCurrency(double amount) const;
  // Whole numbers with the group separator: "12,345", "12.345".
  std::string FormatInteger(std::int64_t value) const;

 private:
  std::string Grouped(std::uint64_t whole) const;
};
