/*
 * Keeps the hub's news line filled. A request sent by GetNews comes back through GotTheNews, which
 * has NewsText build the line and falls back to a tip when nothing usable came. Both routes end in
 * Show, which stores the line and passes it on. The handler holds a bare pointer to the manager,
 * so the manager must outlive a submitted request.
 */
#include "online/news_manager.h"

#include <algorithm>
#include <charconv>

#include "common/json_tools.h"
#include "common/kx.h"
#include "engine/text_format.h"
#include "localisation/localization.h"
#include "online/net_agent.h"
#include "online/news_item.h"
#include "profile/settings.h"

namespace {

// Plain text only: nothing that could move the cursor, ring or end the line.
std::string WithoutControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // Where char is signed, UTF-8 bytes from 0x80 up are negative and would be dropped as controls
    // without this cast.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) continue;
    out.push_back(c);
  }
  return out;
}

// Cut at a character boundary of the UTF-8 text.
void CapLength(std::string& text, std::size_t limit) {
  if (text.size() <= limit) return;
  // The limit counts bytes. With limit 4, "abc€" has 6 bytes and byte 4 lies inside the euro sign,
  // so the cut steps back to 3 and leaves "abc".
  std::size_t cut = limit;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  text.resize(cut);
}

// Accepts 200 as an integer or as text. The whole text must be the number, so "200 OK" fails.
bool IsSuccessCode(const engine::Json* code) {
  if (code == nullptr) return false;
  std::string text;
  if (code->is_string()) {
    text = code->get<std::string>();
  } else if (code->is_number_integer()) {
    text = engine::WriteJson(*code);
  } else {
    return false;
  }
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value == 200;
}

}  // namespace

void NewsManager::Start() {
  // Without a reply yet (or without a salt, when no query is ever sent) the line shows a tip.
  ApplyGameTipForEmptyNews();
  if (!Settings::GetBool("use-init-msg", true)) GetNews();
}

bool NewsManager::GetNews() {
  return NetAgent::Submit(NetRequest("/news", [this](const engine::HttpRequest& request, bool noErrors,
                                                      const engine::Json* results) {
    return GotTheNews(request, noErrors, results);
  }));
}

std::optional<std::string> NewsManager::NewsText(const engine::Json& reply) {
  if (!reply.is_object() || !IsSuccessCode(JSONTools::Member(reply, "responseCode"))) return std::nullopt;
  const engine::Json* items = JSONTools::Member(reply, "newsItem");
  if (items == nullptr || !items->is_array() || items->empty()) return std::nullopt;
  std::string text = "   ";
  std::size_t shown = 0;
  for (auto it = items->rbegin(); it != items->rend() && shown < kMaxEntries; ++it) {
    const auto item = NewsItem::Decode(*it);
    // A refused entry does not count towards kMaxEntries; an older one can take its place.
    if (!item) continue;
    ++shown;
    text += WithoutControls(item->Title) + "   " + WithoutControls(item->Body) + "        ";
  }
  if (shown == 0) return std::nullopt;
  CapLength(text, kMaxLineChars);
  return text;
}

bool NewsManager::GotTheNews(const engine::HttpRequest&, bool noErrors, const engine::Json* results) {
  const auto text = noErrors && results != nullptr ? NewsText(*results) : std::nullopt;
  if (!text) {
    ApplyGameTipForEmptyNews();
    return false;
  }
  Show(*text);
  return true;
}

void NewsManager::ApplyGameTipForEmptyNews() {
  // For a Value from 0 to 1 this gives 1 to 39: 0.5 makes 19.49995, cut to 19, so tip 20. The
  // factor just under 39 keeps a Value of 1 from asking for tip 40.
  const int n = static_cast<int>(38.9999 * tips_.Value()) + 1;
  std::string tip = Localization::SharedInstance().Get(engine::Format("Lbl_Tips_{0}", n));
  // The tip holds a backslash and an n as two printable characters, which WithoutControls would
  // leave in the line.
  for (std::size_t at = tip.find("\\n"); at != std::string::npos; at = tip.find("\\n", at + 1)) tip.replace(at, 2, " ");
  Show("        " + WithoutControls(tip) + "        ");
}

void NewsManager::Show(std::string text) {
  // Stored before the callback runs, so NewsLine already gives the new text inside it.
  line_ = std::move(text);
  if (showNewsLine) showNewsLine(line_);
}
