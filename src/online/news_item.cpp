/*
 * Turns one JSON entry into a NewsItem, refusing it whole when a text is missing or not a string,
 * so a caller can skip it.
 */
#include "online/news_item.h"

#include "common/json_tools.h"

std::optional<NewsItem> NewsItem::Decode(const engine::Json& entry) {
  if (!entry.is_object()) return std::nullopt;
  const auto text = [&entry](std::string_view key) -> std::optional<std::string> {
    const engine::Json* value = JSONTools::Member(entry, key);
    if (value == nullptr || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
  };
  auto title = text("newsTitle");
  auto body = text("newsBody");
  auto language = text("languageShortCode");
  if (!title || !body || !language) return std::nullopt;
  // The index has no part in the check above; only the three texts decide.
  return NewsItem{std::move(*title), std::move(*body), std::move(*language), JSONTools::ReadInt(entry, "newsIndex")};
}
