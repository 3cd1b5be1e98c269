#pragma once

#include <string>
#include <string_view>

// Turns a settings file's text into a typed value. Parsing never depends on the process
// locale, and the whole text must be consumed: "5x" is not 5.
template <typename T>
class ITryParse {
 public:
  virtual ~ITryParse() = default;
  virtual bool TryParse(std::string_view rawValue, T& result) const = 0;
};

class StringTryParse final : public ITryParse<std::string> {
 public:
  bool TryParse(std::string_view rawValue, std::string& result) const override;
};

// Decimal integer with an optional sign; out-of-range values fail.
class IntTryParse final : public ITryParse<int> {
 public:
  bool TryParse(std::string_view rawValue, int& result) const override;
};

// Decimal or exponent notation with an optional sign; infinities and NaN fail, since no
// tuning value means them and they would poison every sum they enter.
class FloatTryParse final : public ITryParse<float> {
 public:
  bool TryParse(std::string_view rawValue, float& result) const override;
};

// "true" or "false" in any capitalisation; anything else ("yes", "1") fails.
class BoolTryParse final : public ITryParse<bool> {
 public:
  bool TryParse(std::string_view rawValue, bool& result) const override;
};
