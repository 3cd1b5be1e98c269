/*
 * Operates the settings screen as a player would and checks each control at both ends: the value
 * stored in the preferences and the part of the game that reads it. What must outlast the process
 * is tested by destroying the game, calling EndProcess and opening another on the same data.
 * Addresses go from the settings through the about page to an opener, which is a recording one
 * here; the system opener has its own test, without a game, that starts a small script and reads
 * back the arguments it was given.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/null_audio_device.h"
#include "engine/address_opener.h"
#include "engine/player_prefs.h"
#include "engine/system_address_opener.h"
#include "engine/ui/check_box.h"
#include "engine/ui/slider.h"
#include "localisation/localization.h"
#include "menus_fixture.h"
#include "profile/settings.h"
#include "run/game_input.h"

namespace {

using engine::PlayerPrefs;

// Remembers the addresses the about page hands to the platform.
class RecordingOpener : public engine::AddressOpener {
 public:
  // Reports success for every address, and keeps a copy because the view need not outlive the
  // call.
  bool Open(std::string_view address) override {
    opened.emplace_back(address);
    return true;
  }
  std::vector<std::string> opened;
};

class SettingsTest : public MenusTest {
 protected:
  // A box that cannot be found reads as unticked, so only a true result proves that it is there.
  static bool Ticked(Game& g, std::string_view path) {
    auto* box = g.session->Ui().Find<engine::ui::CheckBox>(path);
    return box != nullptr && box->Value();
  }
  // In the order low, medium, high. Comparing the whole row also shows that the other two boxes
  // were cleared.
  static std::vector<bool> QualityBoxes(Game& g) {
    return {Ticked(g, "settings/main/quality_low"), Ticked(g, "settings/main/quality_medium"),
            Ticked(g, "settings/main/quality_high")};
  }
};

TEST_F(SettingsTest, SlidersStoreWhatTheAudioAndTheInputRead) {
  auto g = Open();
  g->settings->appear();
  // Nothing stored yet: the defaults the audio and the input start from.
  EXPECT_FLOAT_EQ(g->session->Ui().Find<engine::ui::Slider>("settings/main/music_slider")->Value(), 0.8f);
  EXPECT_FLOAT_EQ(g->session->Ui().Find<engine::ui::Slider>("settings/main/sensitivity_slider")->Value(), 0.5f);

  struct Case {
    const char* slider;
    const char* key;
    float value;
  };
  const Case cases[] = {
      {"settings/main/music_slider", "MusicVolume", 0.25f},
      {"settings/main/sound_slider", "SoundVolume", 0.6f},
      {"settings/main/sensitivity_slider", "Sensitivity", 0.9f},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(g->ui->SetSlider(c.slider, c.value)) << c.slider;
    // The fallback of -1 lies outside what is expected, so a key that was never written fails
    // instead of passing as a default.
    EXPECT_NEAR(PlayerPrefs::GetFloat(c.key, -1.0f), c.value, 0.01f) << c.key;
  }
  // The last case left the slider at 0.9, and the run that was already going has to use it without
  // a restart.
  EXPECT_NEAR(g->Controller().InputController->Sensitivity(), 0.9f, 0.01f) << "the run's input takes it at once";
  ASSERT_TRUE(g->ui->Click("settings/back_button"));
  // Read while the game is still alive, so it is leaving the screen that writes the file and not
  // the shutdown.
  EXPECT_NE(ReadText(folder_ / "prefs.json").find("SoundVolume"), std::string::npos) << "written as the screen is left";

  // Written to the data folder: the next start shows them again.
  g.reset();
  EndProcess();
  auto next = Open();
  next->settings->appear();
  for (const Case& c : cases) {
    EXPECT_NEAR(next->session->Ui().Find<engine::ui::Slider>(c.slider)->Value(), c.value, 0.01f) << c.slider;
  }
}

TEST_F(SettingsTest, AutoPostBoxIsStored) {
  auto g = Open();
  g->settings->appear();
  EXPECT_TRUE(Ticked(*g, "settings/main/autopost_box")) << "on by default";
  // From on, the first click stores 0 and the second 1. With -1 as the fallback, a stored "off" is
  // told apart from nothing stored.
  ASSERT_TRUE(g->ui->Click("settings/main/autopost_box"));
  EXPECT_EQ(PlayerPrefs::GetInt("AutoPostToFacebook", -1), 0);
  ASSERT_TRUE(g->ui->Click("settings/main/autopost_box"));
  EXPECT_EQ(PlayerPrefs::GetInt("AutoPostToFacebook", -1), 1);
}

// The box is operated during a run; the run after it follows the box. The invocation starts
// without the tutorial (as the headless game does), so the box starts cleared.
TEST_F(SettingsTest, TheTutorialBoxReachesTheNextRun) {
  struct Case {
    int clicks;
    bool ticked;
    int stored;
  };
  // One click ticks the box and stores 1; two clicks tick and clear it and store 2. A chosen "off"
  // thus differs from the 0 that is read when nothing was chosen.
  const Case cases[] = {{1, true, 1}, {2, false, 2}};
  for (const Case& c : cases) {
    auto g = Open(Options(5));
    g->settings->appear();
    ASSERT_FALSE(Ticked(*g, "settings/main/tutorial_box"));
    // Belongs to this pass's game, so it is fetched anew for each case and not used after the
    // reset.
    engine::NullAudioDevice& speaker = *g->session->Driver().NullAudio();
    for (int i = 0; i < c.clicks; ++i) {
      // Counted anew before each click, so every click must add exactly one sound.
      const int clicksHeard = speaker.StartsOf("qix_UI_Menu_click");
      ASSERT_TRUE(g->ui->Click("settings/main/tutorial_box"));
      EXPECT_EQ(speaker.StartsOf("qix_UI_Menu_click"), clicksHeard + 1) << "the box clicks";
      g->Frames(1);
    }
    EXPECT_EQ(Ticked(*g, "settings/main/tutorial_box"), c.ticked);
    EXPECT_EQ(PlayerPrefs::GetInt("ShowTutorial", 0), c.stored) << "stored at once";
    g->settings->disappear();
    FinishRun(*g);
    RunAgain(*g);
    EXPECT_EQ(g->Controller().IsTutorialMode, c.ticked) << c.clicks << " click(s)";
    g->settings->appear();
    EXPECT_EQ(Ticked(*g, "settings/main/tutorial_box"), c.ticked);
    g.reset();
    EndProcess();
  }
}

TEST_F(SettingsTest, TheBoxAndTheRunReadTheSameDefault) {
  // With nothing stored, the default alone decides: 0 gives the tutorial, 2 leaves it out.
  for (const int status : {0, 2}) {
    game::GameOptions options = Options(5);
    options.tutorial = true;  // nothing pinned: the stored value and its default decide
    // Set before the game opens, because opening it already starts the first run.
    Settings::SetInt("default-tutorial-status", status);
    auto g = Open(options);
    EXPECT_EQ(g->Controller().IsTutorialMode, status != 2) << status;
    g->settings->appear();
    EXPECT_EQ(Ticked(*g, "settings/main/tutorial_box"), status != 2) << status;
    g.reset();
    EndProcess();
  }
}

TEST_F(SettingsTest, QualityNoRestoresTheBoxesAndYesStoresForTheNextStart) {
  // Stored before the start, so the screen comes up with the low box ticked: 0 is low and, as the
  // end of the test shows, 1 is medium.
  PlayerPrefs::SetInt("UserSetQuality", 0);
  auto g = Open();
  g->settings->appear();
  ASSERT_EQ(QualityBoxes(*g), (std::vector<bool>{true, false, false}));

  ASSERT_TRUE(g->ui->Click("settings/main/quality_high"));
  EXPECT_TRUE(g->manager->confirmDialog->IsOpen());
  EXPECT_EQ(g->ui->Text("confirm_dialog/message"), Localization::SharedInstance().Get("Msg_Restart"));
  ASSERT_TRUE(g->ui->Click("confirm_dialog/no"));
  // Declining has to undo the tick that the click made and leave the stored value alone.
  EXPECT_EQ(QualityBoxes(*g), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(PlayerPrefs::GetInt("UserSetQuality", -1), 0);
  EXPECT_FALSE(g->ui->IsShown("settings/main/quality_notice"));

  // Remembered before the answer, to show that storing a new quality leaves the running game on
  // its tier.
  const DeviceGeneration playing = g->Controller().GetDeviceGeneration();
  ASSERT_TRUE(g->ui->Click("settings/main/quality_medium"));
  ASSERT_TRUE(g->ui->Click("confirm_dialog/yes"));
  EXPECT_EQ(QualityBoxes(*g), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(PlayerPrefs::GetInt("UserSetQuality", -1), 1);
  EXPECT_TRUE(g->ui->IsShown("settings/main/quality_notice")) << "the player learns it applies at the next start";
  EXPECT_TRUE(g->settings->IsShowing()) << "the desktop game keeps its screen";
  EXPECT_EQ(g->Controller().GetDeviceGeneration(), playing) << "the tier in force stays until the next start";

  g.reset();
  EndProcess();
  auto next = Open();
  // The stored 1 takes effect only here, in a game opened after the first has ended.
  EXPECT_EQ(next->Controller().GetDeviceGeneration(), DeviceGeneration::MedEnd);
}

TEST_F(SettingsTest, AboutButtonsShowOnlyForWebAddresses) {
  struct Case {
    const char* address;
    bool shown;
  };
  // Both web schemes count, in capitals too. A missing scheme, a scheme with nothing after it,
  // another scheme or a blank in the address keeps the button hidden.
  const Case cases[] = {
      {"", false},
      {"https://ambertrail.example/support", true},
      {"HTTP://ambertrail.example/terms", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ambertrail.example/help", false},
      {"https://", false},
      {"https://x.example/a b", false},
      {"https://x.example/;rm -rf ~", false},
  };
  for (const Case& c : cases) {
    auto g = Open();
    RecordingOpener opener;
    // The screen is given the opener before the about page is used, and the game is reset below
    // while the opener still exists.
    g->settings->UseAddressOpener(opener);
    Settings::SetString("support-url", c.address);
    g->settings->appear();
    ASSERT_TRUE(g->ui->Click("settings/main/about_button"));
    EXPECT_EQ(g->ui->IsShown("settings/about/support_button"), c.shown) << c.address;
    EXPECT_FALSE(g->ui->IsShown("settings/about/terms_button")) << "no address set";
    EXPECT_FALSE(g->ui->IsShown("settings/about/recovery_button")) << "recovery does nothing here";
    if (c.shown) {
      ASSERT_TRUE(g->ui->Click("settings/about/support_button"));
      // Exactly one address, passed on as it was set: the capitals of "HTTP" are kept.
      EXPECT_EQ(opener.opened, std::vector<std::string>{c.address});
    }
    // The back key leaves the about page first, then the screen.
    ASSERT_TRUE(g->ui->PressBack());
    EXPECT_TRUE(g->ui->IsShown("settings/main"));
    ASSERT_TRUE(g->ui->PressBack());
    EXPECT_FALSE(g->settings->IsShowing());
    g.reset();
    EndProcess();
  }
}

TEST_F(SettingsTest, LanguageButtonNamesTheLanguageAndCyclesIt) {
  auto g = Open();
  // Sets a known starting point, since the button steps on from the current language; the next one
  // after English is French.
  Localization::SharedInstance().SetLanguage("English");
  g->settings->appear();
  EXPECT_EQ(g->ui->Text("settings/main/language_button/name"), "English");
  ASSERT_TRUE(g->ui->Click("settings/main/language_button"));
  g->Frames(1);
  EXPECT_EQ(Localization::SharedInstance().currentLanguage(), "French");
  EXPECT_EQ(g->ui->Text("settings/main/language_button/name"), "Français");
  EXPECT_EQ(g->ui->Text("settings/title"), "Réglages") << "the screen's words follow";
  Localization::SharedInstance().SetLanguage("Chinese_Simplified");  // chosen elsewhere
  // Nothing was clicked and no frame stepped: the label follows a change of language made outside
  // the screen.
  EXPECT_EQ(g->ui->Text("settings/main/language_button/name"), "简体中文");
  // The language is held by a shared object, so it is put back for the tests that follow.
  Localization::SharedInstance().SetLanguage("English");
}

// The system opener starts its program directly: what the address holds stays one argument.
TEST(SystemAddressOpener, HandsTheAddressOverAsOneArgumentWithoutAShell) {
  const std::filesystem::path folder = std::filesystem::temp_directory_path() / "ambertrail_opener_test";
  // The script appends to its record, so lines left by an earlier run would be taken for arguments
  // of this one.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::filesystem::path script = folder / "opener";
  const std::filesystem::path record = folder / "args";
  {
    // The inner block closes the stream, so the script is completely written before it is started.
    // It puts each argument on a line of its own, which would reveal an address split in two.
    std::ofstream out(script);
    out << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << record.string() << "'; done\n";
  }
  std::filesystem::permissions(script, std::filesystem::perms::owner_all);
  engine::SystemAddressOpener opener(script.string());

  // Full of shell syntax but free of blanks. A shell would run the command inside $(...) and
  // create the file; passed on directly, the text arrives unchanged and no file appears.
  const std::string address = "https://x.example/?q=$(touch${IFS}" + (folder / "pwned").string() + ")&a=`id`";
  // The record is read soon after, so the test relies on the script having finished by the time
  // Open returns.
  EXPECT_TRUE(opener.Open(address));
  // Refused addresses must not start the program either: the record has to hold the first address
  // and nothing else.
  EXPECT_FALSE(opener.Open("file:///etc/passwd"));
  EXPECT_FALSE(opener.Open("https://x.example/ --new-window"));
  std::ifstream in(record);
  std::vector<std::string> args;
  for (std::string line; std::getline(in, line);) args.push_back(line);
  EXPECT_EQ(args, std::vector<std::string>{address});
  EXPECT_FALSE(std::filesystem::exists(folder / "pwned"));
  // A program that does not exist is reported as a failure to open, even for an address that is
  // accepted.
  EXPECT_FALSE(engine::SystemAddressOpener((folder / "missing").string()).Open("https://x.example/"));
  std::filesystem::remove_all(folder);
}

}  // namespace

namespace {

// Opened from the main menu, the screen sits in the menu frame: its own back button is the
// only one shown, and the back key steps back from the about page before leaving.
TEST_F(SettingsTest, InTheMenuFrameTheScreensOwnWayBackIsTheOneShown) {
  auto g = Open();
  g->manager->ShowMainMenu();
  EXPECT_TRUE(g->ui->IsShown("paper/back"));
  // Shown through the manager, unlike the tests that call appear directly, so that the menu frame
  // takes part and can hide its own back button.
  g->manager->ShowScreen(*g->settings);
  EXPECT_FALSE(g->ui->IsShown("paper/back")) << "one back button, not two on top of each other";
  ASSERT_TRUE(g->ui->Click("settings/main/about_button"));
  // The first step back leaves the about page only. The second leaves the screen, after which the
  // main menu and the frame's back button return.
  ASSERT_TRUE(g->ui->PressBack());
  EXPECT_TRUE(g->ui->IsShown("settings/main"));
  ASSERT_TRUE(g->ui->PressBack());
  EXPECT_FALSE(g->settings->IsShowing());
  EXPECT_TRUE(g->manager->mainVC->IsShowing());
  EXPECT_TRUE(g->ui->IsShown("paper/back"));
}

}  // namespace
