// The screen manager's start-up prompt sequence: one step after another, each either falling
// through or showing a dialog and waiting for its outcome.
#include <limits>
#include <memory>

#include "common/kx.h"
#include "engine/player_prefs.h"
#include "localisation/localization.h"
#include "run/game_controller.h"
#include "ui/ui_download_dialog_local.h"
#include "ui/ui_download_dialog_qix.h"
#include "ui/ui_download_dialog_ui.h"
#include "ui/ui_idol_menu_view_controller_qix.h"
#include "ui/ui_manager_qix.h"
#include "ui/ui_new_loc_dialog_qix.h"
#include "ui/ui_okay_dialog_qix.h"
#include "ui/ui_update_dialog_qix.h"
#include "ui/ui_update_no_dialog_qix.h"

namespace {
// The environment set the first download offers.
constexpr int kFirstDownloadSet = 1;
}  // namespace

void UIManagerQix::StartDownloadPrompts(bool forceDF, bool forceUI, bool noOKPrompt,
                                        std::function<void()> onPromptSequenceDone) {
  if (promptID != -1) return;
  forceDFDownloadPrompt = forceDF;
  forceUIDownloadPrompt = forceUI;
  noDownloadOKPrompt = noOKPrompt;
  downloadDoneMsgObject = std::move(onPromptSequenceDone);
  if (!forceDF && !forceUI) content_->RequestAssetList({});
  // Counted up to the largest number and no further: the "every n-th" rule stays sound.
  if (showCounter < std::numeric_limits<int>::max()) ++showCounter;
  engine::PlayerPrefs::SetInt("DownloadPromptCounter", showCounter);
  promptID = 0;
  NextPrompt();
}

void UIManagerQix::NextPrompt() {
  static constexpr PromptStep kSteps[] = {&UIManagerQix::PromptRequestServer, &UIManagerQix::PromptLanguagePack,
                                          &UIManagerQix::PromptHiResArt,      &UIManagerQix::PromptEnvironments,
                                          &UIManagerQix::PromptNothing,       &UIManagerQix::PromptEnd};
  waitingOnPrompt_ = false;
  while (promptID >= 0 && promptID <= kPromptDone) {
    const PromptStep step = kSteps[promptID];
    ++promptID;
    // A step that opened a dialog waits for it; its outcome calls NextPrompt again.
    if ((this->*step)()) {
      waitingOnPrompt_ = true;
      return;
    }
  }
}

void UIManagerQix::ContinuePrompts() {
  if (waitingOnPrompt_) NextPrompt();
}

bool UIManagerQix::PromptRequestServer() { return false; }

bool UIManagerQix::PromptLanguagePack() {
  Localization& words = Localization::SharedInstance();
  const std::string language = words.currentLanguage();
  if (content_->LanguagePackName(language).empty()) return false;
  if (content_->IsLanguagePackAtLatestVersion(language)) {
    content_->CheckAssetList();
    words.SetLanguage(language);
    return false;
  }
  if (languagePromptOffered_ || !downloadLocalDialog) return false;
  languagePromptOffered_ = true;
  return WaitOnDownload(*downloadLocalDialog, false, false, [language](bool) {
    Localization::SharedInstance().SetLanguage(language);
    return false;
  });
}

bool UIManagerQix::NeedHiresUI() const {
  return forceUIDownloadPrompt || (deviceSupportsHiRes && !content_->IsHiResArtDownloaded());
}

bool UIManagerQix::PromptHiResArt() {
  if (content_->HasConnection() && content_->HasContentServer() && !HasShownOfferWall) {
    if (!NeedHiresUI() || !downloadUIDialog) return false;
    // Once the art is here the screens draw with the set the screen asked for.
    return WaitOnDownload(*downloadUIDialog, forceUIDownloadPrompt, noDownloadOKPrompt, [this](bool succeeded) {
      if (succeeded) ChooseAtlasBasedOnScreenResolution(artFacts_);
      return false;
    });
  }
  return forceUIDownloadPrompt && WaitOnNeedConnect();
}

bool UIManagerQix::OfferEnvironmentDownload() const {
  if (showCounter == 0 || HasShownOfferWall || forceUIDownloadPrompt) return false;
  return forceDFDownloadPrompt || showCounter == 1 || (hiPromptInterval > 0 && showCounter % hiPromptInterval == 0);
}

bool UIManagerQix::PromptEnvironments() {
  const bool connected = content_->HasConnection() && content_->HasContentServer();
  if (content_->HasOldEnvironmentFiles() && !content_->AreAllSetsAtLatestVersion() &&
      !firstPassOnUpdateDialogCompleted) {
    firstPassOnUpdateDialogCompleted = true;
    if (connected && updateDialog) {
      return WaitOnDownload(*updateDialog, true, true, [this](bool succeeded) {
        OnUpdateDone(succeeded);
        return true;
      });
    }
    if (!updateNoDialog) return false;
    updateNoDialog->ShowNotice([this] { ContinuePrompts(); });
    return true;
  }
  // Every world on the device: nothing to ask for, connected or not.
  if (!connected) return forceDFDownloadPrompt && !content_->AreAllSetsAvailable() && WaitOnNeedConnect();
  if (content_->AreAllSetsAvailable()) {
    content_->CheckAssetList();
    return false;
  }
  if (!OfferEnvironmentDownload() || content_->IsSetAvailable(kFirstDownloadSet) || !downloadDialog) return false;
  return WaitOnDownload(*downloadDialog, forceDFDownloadPrompt, noDownloadOKPrompt);
}

void UIManagerQix::OnUpdateDone(bool succeeded) {
  UINoticeDialogQix* notice = succeeded ? static_cast<UINoticeDialogQix*>(newLocDialog.get())
                                        : static_cast<UINoticeDialogQix*>(updateNoDialog.get());
  if (notice == nullptr) {
    ContinuePrompts();
    return;
  }
  notice->ShowNotice([this] { ContinuePrompts(); });
}

bool UIManagerQix::PromptNothing() { return false; }

bool UIManagerQix::PromptEnd() {
  promptID = -1;
  if (isStarting) {
    isStarting = false;
    // The first sequence since launch ends on the hub, unless a run is already under way.
    const bool beforeRun = controller_ == nullptr || controller_->gameState == GameState::PRE_RUN;
    if (beforeRun && !IsInGameShowing()) ShowIdolMenu();
  }
  HasShownOfferWall = false;
  std::function<void()> done = std::move(downloadDoneMsgObject);
  downloadDoneMsgObject = nullptr;
  firstPassOnUpdateDialogCompleted = true;
  if (done) done();
  return false;
}

bool UIManagerQix::WaitOnDownload(UIDownloadDialogQix& dialog, bool forced, bool noOKPrompt,
                                  std::function<bool(bool)> then) {
  // A dialog may finish while it opens (nothing to fetch, or refused too often): the step
  // then waits only if what follows the outcome holds the sequence.
  enum class Outcome { Pending, Continues, Holds };
  auto outcome = std::make_shared<Outcome>(Outcome::Pending);
  const bool opened = dialog.StartPrompt(
      [this, outcome, then = std::move(then)](bool succeeded) {
        lastPromptOutcome = succeeded;
        const bool holds = then && then(succeeded);
        *outcome = holds ? Outcome::Holds : Outcome::Continues;
        if (!holds) ContinuePrompts();
      },
      forced, noOKPrompt);
  return opened ? *outcome != Outcome::Continues : *outcome == Outcome::Holds;
}

bool UIManagerQix::WaitOnNeedConnect() {
  if (!okayDialog) return false;
  okayDialog->onOkay.Connect([this] { ContinuePrompts(); });
  okayDialog->ShowOkayDialog(content_->HasContentServer() ? "Msg_NeedConnect" : "Msg_NoContentServer", "Btn_Ok");
  return true;
}
