/*
 * Drives the chain of dialogs that a launch can put before the hub: offers to download
 * environments, art or a language pack, and the content update with its failure notice. A test
 * scripts the state of the content and the stored prefs, opens the game and looks at which dialog
 * is open. It then clicks, lets time pass or reports a download's result through the scripted
 * content. Each sequence that starts raises a counter kept in the prefs, which helps decide what
 * is asked, and the hub shows once the sequence is through.
 */
#include <limits>
#include <string>

#include "localisation/localization.h"
#include "screens_fixture.h"
#include "ui/ui_download_dialog_local.h"
#include "ui/ui_download_dialog_qix.h"
#include "ui/ui_download_dialog_ui.h"
#include "ui/ui_idol_menu_view_controller_qix.h"
#include "ui/ui_new_loc_dialog_qix.h"
#include "ui/ui_okay_dialog_qix.h"
#include "ui/ui_update_dialog_qix.h"
#include "ui/ui_update_no_dialog_qix.h"

namespace {

enum class Shown { Hub, Environments, HiResArt, Language, Update, UpdateFailed, NeedConnect };

struct PromptCase {
  const char* what;
  // The launch adds one before deciding. A stored -1 becomes 0 and offers no environments, 0
  // becomes 1 and offers them, and 1 becomes 2 and stays quiet.
  int storedCounter;  // "DownloadPromptCounter" before the launch
  bool connected;
  bool allSetsAvailable;
  bool oldFilesOutdated;
  bool hiResArtPresent;
  bool languageLatest;
  int screenHeight;
  Shown shown;
};

// The rows for the other prompts store 3, which keeps the environment offer out of their way. The
// art row needs 1500 px, since a 720 px screen does not call for the high set.
const PromptCase kPromptCases[] = {
    {"first launch: no environment prompt", -1, true, false, false, true, true, 720, Shown::Hub},
    {"second launch offers the environments", 0, true, false, false, true, true, 720, Shown::Environments},
    {"third launch does not ask again", 1, true, false, false, true, true, 720, Shown::Hub},
    {"everything present: straight to the hub", 0, true, true, false, true, true, 720, Shown::Hub},
    {"no connection: nothing asked", 0, false, false, false, true, true, 720, Shown::Hub},
    {"old content with a connection: the update", 3, true, true, true, true, true, 720, Shown::Update},
    {"old content without one: the failed notice", 3, false, true, true, true, true, 720, Shown::UpdateFailed},
    {"a large screen without its art: the art prompt", 3, true, true, false, false, true, 1500, Shown::HiResArt},
    {"an outdated language pack: the language prompt", 3, true, true, false, true, false, 720, Shown::Language},
};

class PromptSequenceTest : public ScreensTest {
 protected:
  // Gives the first open dialog in this order, so two open at once would read as the earlier one.
  // Hub means only that none of these is open; whether the hub itself shows is checked separately.
  static Shown WhatShows(UIManagerQix& m) {
    if (m.downloadDialog->IsOpen()) return Shown::Environments;
    if (m.downloadUIDialog->IsOpen()) return Shown::HiResArt;
    if (m.downloadLocalDialog->IsOpen()) return Shown::Language;
    if (m.updateDialog->IsOpen()) return Shown::Update;
    if (m.updateNoDialog->IsOpen()) return Shown::UpdateFailed;
    if (m.okayDialog->IsOpen()) return Shown::NeedConnect;
    return Shown::Hub;
  }
};

TEST_F(PromptSequenceTest, EachLaunchAsksWhatItsCounterAndTheContentCallFor) {
  for (const PromptCase& c : kPromptCases) {
    SCOPED_TRACE(c.what);
    // Starts each row from the default content, so nothing scripted for the row before carries
    // over.
    content_ = ScriptedContent{};
    content_.connected = c.connected;
    content_.allSetsAvailable = c.allSetsAvailable;
    // One column drives both this and oldEnvironmentFiles, so the two facts never contradict each
    // other.
    content_.allSetsLatest = !c.oldFilesOutdated;
    content_.oldEnvironmentFiles = c.oldFilesOutdated;
    content_.hiResArt = c.hiResArtPresent;
    content_.languageLatest = c.languageLatest;
    {
      auto s = OpenOnHub([&] {
        engine::PlayerPrefs::SetInt("DownloadPromptCounter", c.storedCounter);
        // Holds back the welcome gift, whose message uses the same okay dialog that WhatShows
        // reads as NeedConnect.
        engine::PlayerPrefs::SetInt("FT", 1);
      }, c.screenHeight);
      UIManagerQix& m = s->Screens();
      EXPECT_EQ(m.showCounter, c.storedCounter + 1);
      // The smallest expected value is 0, so the fallback of -5 can never pass for a counter that
      // was not saved.
      EXPECT_EQ(engine::PlayerPrefs::GetInt("DownloadPromptCounter", -5), c.storedCounter + 1);
      EXPECT_EQ(WhatShows(m), c.shown);
      // The hub comes once the sequence is through, never under its dialog.
      EXPECT_EQ(m.IsPromptSequenceInProgress(), c.shown != Shown::Hub);
      EXPECT_EQ(m.idolMenuVC->IsShowing(), c.shown == Shown::Hub);
    }
    EndProcess();
  }
}

TEST_F(PromptSequenceTest, TheSequenceCounterStopsAtTheLargestNumber) {
  constexpr int kLargest = std::numeric_limits<int>::max();
  auto s = OpenOnHub([] {
    // One below the limit, so the launch itself takes the last step up and the start further down
    // has to hold still.
    engine::PlayerPrefs::SetInt("DownloadPromptCounter", kLargest - 1);
    engine::PlayerPrefs::SetInt("FT", 1);
  });
  UIManagerQix& m = s->Screens();
  EXPECT_EQ(m.showCounter, kLargest);
  // Adding one more would overflow an int, which is undefined behaviour in C++.
  m.StartDownloadPrompts(false, false, false, {});
  EXPECT_EQ(m.showCounter, kLargest);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("DownloadPromptCounter", 0), kLargest);
}

TEST_F(PromptSequenceTest, AnswerTheOfferedDownloadAndTheHubFollows) {
  content_.allSetsAvailable = false;
  auto s = OpenOnHub([] { engine::PlayerPrefs::SetInt("DownloadPromptCounter", 0); });
  engine::ui::UiTestDriver ui(s->Ui());
  UIManagerQix& m = s->Screens();
  ASSERT_TRUE(m.downloadDialog->IsOpen());
  EXPECT_EQ(ui.Text("download_dialog/message"), "Download Fernholm now?");
  ASSERT_TRUE(ui.Click("download_dialog/ok"));
  // The download begins with the click on ok; until then the dialog only asks.
  EXPECT_EQ(content_.downloadsStarted, 1);
  content_.progress = 0.6f;
  Frames(*s, 2);
  EXPECT_FLOAT_EQ(m.downloadDialog->ShownProgress(), 0.6f);
  content_.progress = 0.3f;  // a stale report never moves the bar back
  Frames(*s, 2);
  EXPECT_FLOAT_EQ(m.downloadDialog->ShownProgress(), 0.6f);
  // Success closes the dialog and ends the sequence with no further click, and the hub follows.
  content_.Finish(true);
  EXPECT_TRUE(m.lastPromptOutcome);
  EXPECT_FALSE(m.downloadDialog->IsOpen());
  EXPECT_FALSE(m.IsPromptSequenceInProgress());
  EXPECT_TRUE(m.idolMenuVC->IsShowing());
}

TEST_F(PromptSequenceTest, ASecondStartWhileOneRunsIsIgnored) {
  content_.allSetsAvailable = false;
  auto s = OpenOnHub([] { engine::PlayerPrefs::SetInt("DownloadPromptCounter", 0); });
  UIManagerQix& m = s->Screens();
  ASSERT_TRUE(m.IsPromptSequenceInProgress());
  const int step = m.promptID;
  int done = 0;
  // Passes true for all three flags and adds a listener, so any part of this start that got
  // through would show in the counter, the step, the forced flag or the call count.
  m.StartDownloadPrompts(true, true, true, [&done] { ++done; });
  // The stored 0 plus the launch's own single step.
  EXPECT_EQ(m.showCounter, 1);
  EXPECT_EQ(m.promptID, step);
  EXPECT_FALSE(m.forceDFDownloadPrompt);
  engine::ui::UiTestDriver ui(s->Ui());
  ASSERT_TRUE(ui.Click("download_dialog/close"));
  EXPECT_FALSE(m.IsPromptSequenceInProgress());
  EXPECT_EQ(done, 0) << "the ignored start's listener is never told";
}

TEST_F(PromptSequenceTest, EveryRefusalOrFailureReportsFalseAndTheFifthRefusalIsTheLast) {
  content_.allSetsAvailable = false;
  // With no counter stored the launch counts to 0, so the sequence does not offer the environments
  // and the dialog is free to be opened directly.
  auto s = OpenOnHub([] { engine::PlayerPrefs::SetInt("FT", 1); });
  engine::ui::UiTestDriver ui(s->Ui());
  UIDownloadDialogQix& dialog = *s->Screens().downloadDialog;
  std::vector<bool> outcomes;
  auto record = [&outcomes](bool ok) { outcomes.push_back(ok); };
  for (int refusal = 1; refusal <= UIDownloadDialogQix::maxNumCancel; ++refusal) {
    ASSERT_TRUE(dialog.StartPrompt(record, false, false));
    ASSERT_TRUE(ui.Click("download_dialog/close"));
    // The tally is kept in the prefs and has to be up to date after each refusal, not just at the
    // end.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("DownloadDFCancelCtr", 0), refusal);
  }
  EXPECT_FALSE(dialog.StartPrompt(record, false, false)) << "refused five times: not asked again";
  EXPECT_FALSE(dialog.IsOpen());
  // Five refusals and the request that was turned down: a prompt that does not open still tells
  // its listener false.
  EXPECT_EQ(outcomes, std::vector<bool>(6, false));
  // Forced, it still opens; a failed download is reported as failed, not as done.
  ASSERT_TRUE(dialog.StartPrompt(record, true, false));
  ASSERT_TRUE(ui.Click("download_dialog/ok"));
  content_.Finish(false);
  EXPECT_TRUE(ui.IsShown("download_dialog/failed"));
  ASSERT_TRUE(ui.Click("download_dialog/failed"));
  // The forced prompt adds one outcome, the seventh, once the failure notice has been clicked
  // away.
  EXPECT_EQ(outcomes.size(), 7u);
  EXPECT_FALSE(outcomes.back());
  // A failed download is not a refusal, so the tally stays at five.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("DownloadDFCancelCtr", 0), UIDownloadDialogQix::maxNumCancel);
}

TEST_F(PromptSequenceTest, AStalledUpdateGivesUpAndSaysSo) {
  // This and allSetsLatest below are what make the launch go for the update instead of an offer.
  content_.oldEnvironmentFiles = true;
  content_.allSetsLatest = false;
  auto s = OpenOnHub([] { engine::PlayerPrefs::SetInt("FT", 1); });
  UIManagerQix& m = s->Screens();
  ASSERT_TRUE(m.updateDialog->IsOpen());
  EXPECT_EQ(content_.downloadsStarted, 1) << "the update starts without asking";
  // Progress now and then keeps it waiting well past the stall time.
  for (float p : {0.1f, 0.2f, 0.3f}) {
    // Each report is higher than the last. After 30 seconds in all the dialog is still open, so
    // the stall time runs from the latest progress and not from the start of the update.
    content_.progress = p;
    Seconds(*s, 10.0f);
    ASSERT_TRUE(m.updateDialog->IsOpen());
  }
  // No progress arrives from here on. The extra half second carries the wait clearly past the
  // limit instead of ending right on it.
  Seconds(*s, UIUpdateDialogQix::kStallSeconds + 0.5f);
  EXPECT_FALSE(m.updateDialog->IsOpen());
  // Giving up also cancels the download, so it does not run on behind the notice.
  EXPECT_EQ(content_.cancels, 1);
  EXPECT_FALSE(m.lastPromptOutcome);
  EXPECT_TRUE(m.updateNoDialog->IsOpen()) << "the player is told the update failed";
  engine::ui::UiTestDriver ui(s->Ui());
  ASSERT_TRUE(ui.Click("update_no_dialog/ok"));
  // The notice is part of the sequence: the hub waits until it is answered.
  EXPECT_FALSE(m.IsPromptSequenceInProgress());
  EXPECT_TRUE(m.idolMenuVC->IsShowing());
}

TEST_F(PromptSequenceTest, AFinishedUpdateAnnouncesTheNewLocation) {
  content_.oldEnvironmentFiles = true;
  content_.allSetsLatest = false;
  auto s = OpenOnHub([] { engine::PlayerPrefs::SetInt("FT", 1); });
  UIManagerQix& m = s->Screens();
  ASSERT_TRUE(m.updateDialog->IsOpen());
  content_.Finish(true);
  EXPECT_TRUE(m.newLocDialog->IsOpen());
  // The back key has to close the announcement as well, and the hub follows from there too.
  EXPECT_TRUE(s->Ui().PressBack());
  EXPECT_FALSE(m.newLocDialog->IsOpen());
  EXPECT_TRUE(m.idolMenuVC->IsShowing());
}

TEST_F(PromptSequenceTest, ComingBackFromTheBackgroundOffersTheRatingAndPromptsAgain) {
  auto s = OpenOnHub([] { engine::PlayerPrefs::SetInt("FT", 1); });
  UIManagerQix& m = s->Screens();
  // The launch must be over first, so that what follows belongs to the return from the background.
  ASSERT_FALSE(m.isStarting);
  s->OnApplicationPause(true);
  // Going into the background offers nothing; the offer belongs to the return.
  EXPECT_EQ(s->Rating().Offers(), 0);
  s->OnApplicationPause(false);
  EXPECT_EQ(s->Rating().Offers(), 1);
  EXPECT_EQ(s->Rating().LastRequest().title, Localization::SharedInstance().Get("RATE_TITLE"));
  EXPECT_EQ(s->Rating().LastRequest().hoursBetweenPrompts, 24);
  EXPECT_EQ(m.showCounter, 1) << "a second prompt sequence ran";
  // Without a connection the rating is not offered.
  content_.connected = false;
  s->OnApplicationPause(true);
  s->OnApplicationPause(false);
  // Still the one offer from the first return, as the count runs over the whole session.
  EXPECT_EQ(s->Rating().Offers(), 1);
}

}  // namespace
