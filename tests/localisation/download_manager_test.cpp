/*
 * Follows DownloadManagerLocalization::CheckLoad from the device's language to what the requester
 * is told, with a store that never finishes by itself. LaterPacks keeps the callbacks it is handed
 * and the test calls them, so the state in the middle of a fetch can be examined. Requester turns
 * each callback into a string, which lets one comparison check content, order and count together.
 */
#include <functional>
#include <string>
#include <vector>

#include "localisation/download_manager_localization.h"
#include "localisation_fixture.h"

namespace {

// Writes down what the check tells it.
class Requester : public LocalizationDownloadRequester {
 public:
  std::vector<std::string> heard;
  // std::to_string writes six decimals, so 0.5 becomes "0.500000" and the first three characters
  // leave "0.5". This cuts and does not round.
  void OnProgressUpdate(float progress) override { heard.push_back("progress " + std::to_string(progress).substr(0, 3)); }
  void OnLocalizationDownloadCheckDone(bool ready) override { heard.push_back(ready ? "done" : "done, not ready"); }
};

// A store whose packs come later: the test finishes the fetch.
class LaterPacks : public LanguagePackStore {
 public:
  bool stored = false;
  bool online = true;
  std::vector<std::string> asked;
  std::function<void(float)> progress;
  std::function<void(bool)> done;

  bool IsStoredAtLatestVersion(std::string_view) const override { return stored; }
  std::string FileInPack(std::string_view, std::string_view) const override { return {}; }
  bool CanFetch() const override { return online; }
  // Nothing is reported from inside Load: the callbacks wait in the members until the test calls
  // them, and another Load would replace them. The name is copied because a view need not outlive
  // the call.
  void Load(std::string_view pack, std::function<void(float)> p, std::function<void(bool)> d) override {
    asked.emplace_back(pack);
    progress = std::move(p);
    done = std::move(d);
  }
};

class LanguagePackCheck : public LocalisationTest {
 protected:
  DownloadManagerLocalization manager{words};
  Requester requester;
};

TEST_F(LanguagePackCheck, BuiltInPacksAreReadyAtOnce) {
  engine::DeviceInfo::SetSystemLanguage("Chinese");
  manager.CheckLoad(requester);
  EXPECT_EQ(requester.heard, (std::vector<std::string>{"progress 0.0", "progress 1.0", "done"}));
  EXPECT_FALSE(manager.IsProgressBarShown());
}

TEST_F(LanguagePackCheck, ALanguageWithoutAPackIsDoneWithoutFetching) {
  LaterPacks packs;
  manager.UsePackStore(&packs);
  engine::DeviceInfo::SetSystemLanguage("French");
  manager.CheckLoad(requester);
  EXPECT_EQ(requester.heard, (std::vector<std::string>{"done"}));
  EXPECT_TRUE(packs.asked.empty());
}

TEST_F(LanguagePackCheck, AStoredPackOfTheLoadedLanguageIsDoneWithoutFetching) {
  LaterPacks packs;
  packs.stored = true;
  manager.UsePackStore(&packs);
  engine::DeviceInfo::SetSystemLanguage("Chinese");
  // The device's "Chinese" stands for Chinese_Simplified, so this makes the loaded language the
  // one the check wants. The lone "done" shows that this path reports no progress.
  words.SetLanguage("Chinese_Simplified");
  manager.CheckLoad(requester);
  EXPECT_EQ(requester.heard, (std::vector<std::string>{"done"}));
}

TEST_F(LanguagePackCheck, AFetchReportsItsProgressAndHowItEnded) {
  struct Case {
    bool loaded;
    const char* last;
  };
  // Store and requester are new in each round, so their records start empty. The manager is
  // shared, so the second round also shows that a finished fetch does not block the next.
  for (const Case c : {Case{true, "done"}, Case{false, "done, not ready"}}) {
    LaterPacks packs;
    Requester asking;
    manager.UsePackStore(&packs);
    engine::DeviceInfo::SetSystemLanguage("Korean");
    manager.CheckLoad(asking);
    ASSERT_EQ(packs.asked, (std::vector<std::string>{"localkorean"}));
    EXPECT_TRUE(manager.IsProgressBarShown());
    // The "progress 0.0" heard before this comes from the manager, since the store has reported
    // nothing yet.
    packs.progress(0.5f);
    packs.done(c.loaded);
    EXPECT_EQ(asking.heard, (std::vector<std::string>{"progress 0.0", "progress 0.5", c.last}));
    EXPECT_FALSE(manager.IsProgressBarShown());
  }
}

TEST_F(LanguagePackCheck, WithoutANetworkThePackIsNotReady) {
  LaterPacks packs;
  packs.online = false;
  manager.UsePackStore(&packs);
  engine::DeviceInfo::SetSystemLanguage("Russian");
  manager.CheckLoad(requester);
  EXPECT_EQ(requester.heard, (std::vector<std::string>{"done, not ready"}));
  EXPECT_TRUE(packs.asked.empty());
}

TEST_F(LanguagePackCheck, AForgottenRequesterHearsNothingMore) {
  LaterPacks packs;
  manager.UsePackStore(&packs);
  engine::DeviceInfo::SetSystemLanguage("Korean");
  manager.CheckLoad(requester);
  manager.Forget(requester);
  // The store still holds its callback after Forget, so the late result does arrive at the manager
  // and must stop there.
  packs.done(true);
  EXPECT_EQ(requester.heard, (std::vector<std::string>{"progress 0.0"}));
}

}  // namespace
