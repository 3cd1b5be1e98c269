/*
 * Decides whether an offered rating request becomes a dialog, and sends a positive answer to the
 * store page. The launch count and the time of the last prompt live in the player prefs, so the
 * limits hold across sessions. An offer passes the binding check, then the address, launch and
 * time checks, before the dialog opens.
 */
#include "game/desktop_rating_prompt.h"

#include <chrono>
#include <charconv>

#include "common/kx.h"
#include "engine/address_opener.h"
#include "engine/player_prefs.h"
#include "profile/settings.h"
#include "ui/ui_confirm_dialog_qix.h"

using engine::PlayerPrefs;

namespace {

// The stored seconds of the last prompt; 0 (never) when missing or unreadable.
std::int64_t StoredSeconds(const char* key) {
  const std::string text = PlayerPrefs::GetString(key, "0");
  std::int64_t value = 0;
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be a number: "90x" parses 90 but leaves a character over, so it yields 0.
  return ec == std::errc() && ptr == text.data() + text.size() ? value : 0;
}

}  // namespace

std::int64_t DesktopRatingPrompt::DefaultClock() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void DesktopRatingPrompt::Bind(UIConfirmDialogQix& dialog, engine::AddressOpener& opener) {
  // Only the addresses are kept, so both objects must outlive their use here.
  dialog_ = &dialog;
  opener_ = &opener;
}

void DesktopRatingPrompt::CountLaunch() {
  PlayerPrefs::SetInt(kLaunchesKey, PlayerPrefs::GetInt(kLaunchesKey, 0) + 1);
}

bool DesktopRatingPrompt::Due(const RatingRequest& request, const std::string& storePage) const {
  if (!engine::AddressOpener::IsWebAddress(storePage)) return false;
  if (PlayerPrefs::GetInt(kLaunchesKey, 0) < request.launchMinimum) return false;
  const std::int64_t last = StoredSeconds(kLastPromptKey);
  // A clock set back (or a last prompt from the future) counts as just asked.
  const std::int64_t since = clock() - last;
  // With 72 hours between prompts, 259199 seconds since the last one is too early and 259200 is
  // enough.
  return last == 0 || since >= static_cast<std::int64_t>(request.hoursBetweenPrompts) * 3600;
}

void DesktopRatingPrompt::Offer(const RatingRequest& request) {
  // Counted before any check, so refused offers are included, unlike in `shown_`.
  ++offers_;
  last_ = request;
  if (dialog_ == nullptr || opener_ == nullptr) {
    KX::LOG("rating prompt \"{0}\" not shown: no dialog to ask with", request.title);
    return;
  }
  const std::string storePage = Settings::GetString(kStorePageSetting, "");
  if (!Due(request, storePage) || dialog_->IsOpen()) return;
  ++shown_;
  // Stored on showing, not on the answer, so declining also starts the wait.
  PlayerPrefs::SetString(kLastPromptKey, std::to_string(clock()));
  dialog_->onPositiveResponse.Connect([this] { OpenStorePage(); });
  dialog_->ShowConfirmDialog("RATE_PROMPT", "Btn_NotNow", "Btn_Rate");
}

void DesktopRatingPrompt::OpenStorePage() {
  const std::string storePage = Settings::GetString(kStorePageSetting, "");
  if (!engine::AddressOpener::IsWebAddress(storePage) || opener_ == nullptr) return;
  if (!opener_->Open(storePage)) KX::WARN("rating prompt: the store page could not be opened");
}
