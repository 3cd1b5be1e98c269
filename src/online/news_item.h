#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/json.h"

// One entry of the server's news.
struct NewsItem {
  std::string Title;
  std::string Body;
  std::string LanguageShortCode;
  std::int32_t NewsIndex = 0;

  // None when the value is not an object or lacks one of the three texts.
  static std::optional<NewsItem> Decode(const engine::Json& entry);
};
