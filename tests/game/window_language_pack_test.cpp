#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "binding_fixture.h"
#include "engine/device_info.h"
#include "engine/ui/master_fonts.h"
#include "game/served_language_packs.h"
#include "game/window_session.h"
#include "localisation/localization.h"
#include "profile/settings.h"
#include "support/asset_server_process.h"
#include "support/downloaded_worlds.h"
#include "ui/ui_download_dialog_local.h"
#include "ui/ui_manager_qix.h"

namespace {

namespace fs = std::filesystem;

constexpr float kDt = 1.0f / 60.0f;
constexpr const char* kPack = "localchinesesimplified";

std::string PackFileName(const std::string& base) {
  std::string version = AMBERTRAIL_VERSION;
  for (char& c : version) c = c == '.' ? '_' : c;
  return base + "_android_" + version + ".assetbundle";
}

// A device set to Chinese on a fresh profile: the start-up prompts offer the language pack,
// the real asset server serves it, and the words then draw with the pack's font, or with the
// built-in one when the pack cannot be had.
class WindowLanguagePackTest : public BindingTest {
 protected:
  ~WindowLanguagePackTest() override { engine::DeviceInfo::Reset(); }

  // The server's folder: the build's bundles, or a copy with the Chinese pack left out or damaged.
  enum class Served { Packs, NoPacks, DamagedPack };
  fs::path Root(Served served) {
    if (served == Served::Packs) return AMBERTRAIL_BUNDLES_DIR;
    const fs::path root = folder_ / "served";
    fs::create_directories(root);
    for (const auto& file : fs::directory_iterator(AMBERTRAIL_BUNDLES_DIR)) {
      if (file.path().filename().string().rfind("local", 0) != 0) fs::copy_file(file.path(), root / file.path().filename());
    }
    if (served == Served::DamagedPack) std::ofstream(root / PackFileName(kPack), std::ios::binary) << "not a zip archive";
    return root;
  }

  // Frames until the language prompt is open, OK pressed, frames until the download is over
  // and, when it failed, the player's press on the failure's button; true once it has closed.
  static bool AcceptThePackPrompt(game::WindowSession& window) {
    UIDownloadDialogQix* dialog = window.Screens().downloadLocalDialog.get();
    for (int frame = 0; frame < 600 && !(dialog->IsOpen()); ++frame) window.StepFrame(kDt);
    if (!dialog->IsOpen()) return false;
    dialog->OnOkay();
    // The list comes first, then the pack; a failed download keeps the dialog open.
    for (int frame = 0; frame < 400 && dialog->IsOpen(); ++frame) {
      window.Session().Content()->Http().Wait(2);
      window.StepFrame(kDt);
    }
    window.StepFrame(kDt);
    dialog->OnFailedButton();
    window.StepFrame(kDt);
    return !dialog->IsOpen();
  }
};

struct PackCase {
  const char* name;
  int served;
  bool packFont;
};

TEST_F(WindowLanguagePackTest, TheDeviceLanguagesPackIsFetchedThroughThePromptAndItsFontDrawsTheWords) {
  const PackCase cases[] = {
      {"the pack is served", 0, true},
      {"the server has no language packs", 1, false},
      {"the served pack is damaged", 2, false},
  };
  for (const PackCase& c : cases) {
    SCOPED_TRACE(c.name);
    EndProcess();
    fs::remove_all(folder_ / "served");
    AssetServerProcess server(AMBERTRAIL_ASSET_SERVER, Root(static_cast<Served>(c.served)));
    ASSERT_TRUE(downloaded_worlds::StoreIn(folder_));
    engine::DeviceInfo::SetSystemLanguage("Chinese");
    Settings::SetString("pyx-server", server.FirstLine());
    auto window = std::make_unique<game::WindowSession>(Options(3), false);
    window->StartOnHub();
    const std::string builtIn = engine::ui::MasterFonts::File(engine::ui::MasterFonts::Slot::Main);
    ASSERT_TRUE(AcceptThePackPrompt(*window));
    Localization& words = Localization::SharedInstance();
    EXPECT_EQ(words.GetLoadedLanguage(), "Chinese_Simplified") << "the words follow the device either way";
    EXPECT_EQ(window->Screens().Content().IsLanguagePackAtLatestVersion("Chinese_Simplified"), c.packFont);
    const std::string font = engine::ui::MasterFonts::File(engine::ui::MasterFonts::Slot::Main);
    const fs::path fromPack = folder_ / game::ServedLanguagePacks::kFolder / kPack /
                              fs::path(game::ServedLanguagePacks::FontEntry(builtIn)).filename();
    if (c.packFont) {
      EXPECT_EQ(font, fromPack.string());
      EXPECT_EQ(fs::file_size(fromPack), fs::file_size(builtIn)) << "the pack's font is the whole file";
    } else {
      EXPECT_EQ(font, builtIn);
    }
    window->Quit();
    EXPECT_EQ(engine::ui::MasterFonts::File(engine::ui::MasterFonts::Slot::Main), builtIn)
        << "the built-in font is back once the pack is closed";
    for (const std::string world : {"ambertrail", "corvale"}) {
      EXPECT_TRUE(fs::exists(folder_ / (world + "_android_" + downloaded_worlds::Undotted(AMBERTRAIL_VERSION) + "_1.assetbundle")))
          << "a pack's fate leaves the stored worlds alone: " << world;
    }
  }
}

}  // namespace
