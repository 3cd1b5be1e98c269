#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "binding_fixture.h"
#include "content/download_cache.h"
#include "engine/device_info.h"
#include "engine/ui/master_fonts.h"
#include "game/served_language_packs.h"
#include "game/window_session.h"
#include "localisation/localization.h"
#include "profile/settings.h"
#include "support/asset_server_process.h"
#include "support/downloaded_worlds.h"
#include "ui/ui_download_dialog_local.h"
#include "ui/ui_download_dialog_ui.h"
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

  // The server's folder: the build's bundles, or a copy with one bundle (`base`) left out or damaged.
  enum class Served { Everything, Without, Damaged };
  fs::path Root(Served served, const std::string& base) {
    if (served == Served::Everything) return AMBERTRAIL_BUNDLES_DIR;
    const fs::path root = folder_ / "served";
    fs::remove_all(root);
    fs::create_directories(root);
    for (const auto& file : fs::directory_iterator(AMBERTRAIL_BUNDLES_DIR)) {
      if (file.path().filename().string().rfind(base, 0) != 0) fs::copy_file(file.path(), root / file.path().filename());
    }
    if (served == Served::Damaged) std::ofstream(root / PackFileName(base), std::ios::binary) << "not a zip archive";
    return root;
  }

  // Frames until the language prompt is open, OK pressed, frames until the download is over
  // and, when it failed, the player's press on the failure's button; true once it has closed.
  static bool AcceptThePrompt(game::WindowSession& window, UIDownloadDialogQix* dialog) {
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

struct DownloadCase {
  const char* name;
  int served;
  bool fetched;
};

TEST_F(WindowLanguagePackTest, TheDeviceLanguagesPackIsFetchedThroughThePromptAndItsFontDrawsTheWords) {
  const DownloadCase cases[] = {
      {"the pack is served", 0, true},
      {"the server lacks the pack", 1, false},
      {"the served pack is damaged", 2, false},
  };
  for (const DownloadCase& c : cases) {
    SCOPED_TRACE(c.name);
    EndProcess();
    fs::remove_all(DownloadCache::FolderIn(folder_));  // each case starts from a fresh install
    AssetServerProcess server(AMBERTRAIL_ASSET_SERVER, Root(static_cast<Served>(c.served), kPack));
    ASSERT_TRUE(downloaded_worlds::StoreIn(folder_));
    engine::DeviceInfo::SetSystemLanguage("Chinese");
    Settings::SetString("pyx-server", server.FirstLine());
    auto window = std::make_unique<game::WindowSession>(Options(3), false);
    window->StartOnHub();
    const std::string builtIn = engine::ui::MasterFonts::File(engine::ui::MasterFonts::Slot::Main);
    ASSERT_TRUE(AcceptThePrompt(*window, window->Screens().downloadLocalDialog.get()));
    Localization& words = Localization::SharedInstance();
    EXPECT_EQ(words.GetLoadedLanguage(), "Chinese_Simplified") << "the words follow the device either way";
    EXPECT_EQ(window->Screens().Content().IsLanguagePackAtLatestVersion("Chinese_Simplified"), c.fetched);
    const std::string font = engine::ui::MasterFonts::File(engine::ui::MasterFonts::Slot::Main);
    const fs::path fromPack = folder_ / game::ServedLanguagePacks::kFolder / kPack /
                              fs::path(game::ServedLanguagePacks::FontEntry(builtIn)).filename();
    if (c.fetched) {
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

// A fresh English device with a tall screen asks for the high-resolution art: the prompt
// fetches it and the window then draws its icons from the larger atlas; without it (not served,
// or damaged) the built-in art serves.
TEST_F(WindowLanguagePackTest, ATallScreenFetchesTheHighResolutionArtThroughThePromptAndDrawsWithIt) {
  const DownloadCase cases[] = {
      {"the art is served", 0, true},
      {"the server has no art", 1, false},
      {"the served art is damaged", 2, false},
  };
  for (const DownloadCase& c : cases) {
    SCOPED_TRACE(c.name);
    EndProcess();
    fs::remove_all(DownloadCache::FolderIn(folder_));  // each case starts from a fresh install
    AssetServerProcess server(AMBERTRAIL_ASSET_SERVER, Root(static_cast<Served>(c.served), "hiresresources"));
    engine::DeviceInfo::SetSystemLanguage("English");
    Settings::SetString("pyx-server", server.FirstLine());
    auto window = std::make_unique<game::WindowSession>(Options(3), false);
    window->StartOnHub(1536);
    EXPECT_EQ(window->Screens().CurrentAtlas(0), "UIAtlas_MED") << "the built-in art serves until the download";
    ASSERT_TRUE(AcceptThePrompt(*window, window->Screens().downloadUIDialog.get()));
    EXPECT_EQ(window->Screens().Content().IsHiResArtDownloaded(), c.fetched);
    const game::WindowSession::IconAtlasFiles atlas = window->HiResIconAtlas();
    if (c.fetched) {
      EXPECT_EQ(window->Screens().CurrentAtlas(0), "HiResUI/UIAtlas_HIGH");
      ASSERT_TRUE(fs::exists(atlas.picture)) << atlas.picture;
      ASSERT_TRUE(fs::exists(atlas.index)) << atlas.index;
      EXPECT_GT(fs::file_size(atlas.picture), fs::file_size(fs::path(AMBERTRAIL_GENERATED_DIR) / "ui" / "icon_atlas.png"))
          << "the larger rasterisation";
    } else {
      EXPECT_EQ(window->Screens().CurrentAtlas(0), "UIAtlas_MED");
      EXPECT_TRUE(atlas.picture.empty());
    }
    window->Quit();
  }
}

// What a download leaves for the next launch: the download cache keeps the pack and the art,
// so a later session on the same data folder takes them up at once, with or without a server,
// and asks nothing. A damaged cached copy is refused and deleted, and fetched again when a
// server is there.
class WindowDownloadCacheTest : public WindowLanguagePackTest {
 public:
  struct Kind {
    const char* name;
    const char* language;
    const char* bundle;
    int screenHeight;
  };

 protected:
  std::unique_ptr<game::WindowSession> Launch(const Kind& kind, const std::string& server) {
    EndProcess();
    engine::DeviceInfo::SetSystemLanguage(kind.language);
    Settings::SetString("pyx-server", server);
    auto window = std::make_unique<game::WindowSession>(Options(3), false);
    window->StartOnHub(kind.screenHeight);
    return window;
  }

  static UIDownloadDialogQix* Prompt(game::WindowSession& window, const Kind& kind) {
    if (std::string(kind.bundle) == kPack) return window.Screens().downloadLocalDialog.get();
    return window.Screens().downloadUIDialog.get();
  }

  // Whether the pack's font draws the words, or the high-resolution atlas the icons.
  static bool UsesTheDownload(game::WindowSession& window, const Kind& kind) {
    if (std::string(kind.bundle) == kPack) {
      return engine::ui::MasterFonts::File(engine::ui::MasterFonts::Slot::Main).find(game::ServedLanguagePacks::kFolder) !=
             std::string::npos;
    }
    return window.Screens().CurrentAtlas(0) == "HiResUI/UIAtlas_HIGH";
  }

  static bool PromptStaysShut(game::WindowSession& window, UIDownloadDialogQix* dialog) {
    for (int frame = 0; frame < 240; ++frame) {
      if (dialog->IsOpen()) return false;
      window.StepFrame(kDt);
    }
    return true;
  }

  std::optional<DownloadCache::Stored> Cached(const Kind& kind) const {
    return DownloadCache(DownloadCache::FolderIn(folder_)).Newest(kind.bundle);
  }

  // The first launch: a fresh install downloads through the prompt.
  void DownloadThroughThePrompt(const Kind& kind, const std::string& server) {
    fs::remove_all(DownloadCache::FolderIn(folder_));
    auto window = Launch(kind, server);
    ASSERT_TRUE(AcceptThePrompt(*window, Prompt(*window, kind)));
    ASSERT_TRUE(UsesTheDownload(*window, kind));
    window->Quit();
    ASSERT_TRUE(Cached(kind).has_value()) << "the download is kept";
  }
};

const WindowDownloadCacheTest::Kind kKinds[] = {
    {"the language pack", "Chinese", kPack, 720},
    {"the high-resolution art", "English", "hiresresources", 1536},
};

TEST_F(WindowDownloadCacheTest, ADownloadIsTakenUpAtTheNextLaunchWithoutAServerAndNotAskedForAgain) {
  ASSERT_TRUE(downloaded_worlds::StoreIn(folder_));
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    {
      AssetServerProcess server(AMBERTRAIL_ASSET_SERVER, AMBERTRAIL_BUNDLES_DIR);
      DownloadThroughThePrompt(kind, server.FirstLine());
    }
    auto window = Launch(kind, "");
    EXPECT_TRUE(UsesTheDownload(*window, kind)) << "at once, before any frame";
    EXPECT_TRUE(PromptStaysShut(*window, Prompt(*window, kind)));
    EXPECT_TRUE(UsesTheDownload(*window, kind));
    window->Quit();
    EXPECT_TRUE(Cached(kind).has_value()) << "a launch that used the copy keeps it";
  }
}

TEST_F(WindowDownloadCacheTest, ADamagedCachedCopyIsRefusedDeletedAndFetchedAgainWhenAServerIsThere) {
  ASSERT_TRUE(downloaded_worlds::StoreIn(folder_));
  struct Damage {
    const char* name;
    bool served;
  };
  const Damage damages[] = {{"with a server", true}, {"without a server", false}};
  for (const Kind& kind : kKinds) {
    for (const Damage& damage : damages) {
      SCOPED_TRACE(std::string(kind.name) + ", " + damage.name);
      AssetServerProcess server(AMBERTRAIL_ASSET_SERVER, AMBERTRAIL_BUNDLES_DIR);
      const std::string address = server.FirstLine();  // the line is read once
      DownloadThroughThePrompt(kind, address);
      const auto cached = Cached(kind);
      ASSERT_TRUE(cached.has_value());
      const auto wholeSize = fs::file_size(cached->path);
      std::ofstream(cached->path, std::ios::binary | std::ios::trunc) << "not a zip archive";
      auto window = Launch(kind, damage.served ? address : std::string());
      EXPECT_FALSE(UsesTheDownload(*window, kind)) << "the damaged copy is refused";
      EXPECT_FALSE(fs::exists(cached->path)) << "and deleted";
      if (damage.served) {
        ASSERT_TRUE(AcceptThePrompt(*window, Prompt(*window, kind))) << "the prompt offers it again";
        EXPECT_TRUE(UsesTheDownload(*window, kind));
        const auto again = Cached(kind);
        ASSERT_TRUE(again.has_value()) << "the fresh download is cached again";
        EXPECT_EQ(fs::file_size(again->path), wholeSize);
      } else {
        EXPECT_FALSE(Cached(kind).has_value());
      }
      window->Quit();
    }
  }
}

TEST_F(WindowDownloadCacheTest, ACacheThatCannotBeWrittenStillPlaysTheDownload) {
  ASSERT_TRUE(downloaded_worlds::StoreIn(folder_));
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    fs::remove_all(DownloadCache::FolderIn(folder_));
    std::ofstream(DownloadCache::FolderIn(folder_)) << "a file where the cache folder should be";
    AssetServerProcess server(AMBERTRAIL_ASSET_SERVER, AMBERTRAIL_BUNDLES_DIR);
    auto window = Launch(kind, server.FirstLine());
    ASSERT_TRUE(AcceptThePrompt(*window, Prompt(*window, kind)));
    EXPECT_TRUE(UsesTheDownload(*window, kind)) << "played for this launch";
    window->Quit();
    EXPECT_TRUE(fs::is_regular_file(DownloadCache::FolderIn(folder_))) << "nothing was cached";
  }
}

}  // namespace
