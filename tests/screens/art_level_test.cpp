/*
 * Checks how the interface art is chosen, first as a plain function of screen, memory, device and
 * quality, then in a launched game. The first part feeds tables of facts to UIArtLevel. The second
 * opens the hub at a given window height with scripted content and reads what the screen manager
 * settled on, including the fallback when the high set is absent.
 */
#include "run/game_controller.h"
#include "screens_fixture.h"
#include "localisation/localization.h"
#include "ui/ui_art_level.h"

namespace {

struct ArtCase {
  const char* what;
  UIArtLevel::Facts facts;
  UIResolutionType level;
  // Judged apart from the level: 1500 px at quality 0 gets the 1024 level and still needs the high
  // set.
  bool needsHiRes;
};

// Sets the height alone; the other facts keep their defaults, so a table row names just what it
// changes.
UIArtLevel::Facts Screen(int height) {
  UIArtLevel::Facts facts;
  facts.screenHeight = height;
  return facts;
}

// Works on its own copy of the facts. The change is a plain function pointer, so a lambda passed
// here cannot capture anything.
UIArtLevel::Facts With(UIArtLevel::Facts facts, void (*change)(UIArtLevel::Facts&)) {
  change(facts);
  return facts;
}

// The rows at exactly 1024 and 1136 px hold both sides of the step to the high set: the first does
// not need it, the second does.
const ArtCase kArtCases[] = {
    {"800 px", Screen(800), UIResolutionType::kResolution960, false},
    {"1500 px", Screen(1500), UIResolutionType::kResolution1136, true},
    {"1500 px at low quality", With(Screen(1500), [](UIArtLevel::Facts& f) { f.userSelectedQuality = 0; }),
     UIResolutionType::kResolution1024, true},
    {"480 px", Screen(480), UIResolutionType::kResolution480, false},
    {"exactly 1024 px", Screen(1024), UIResolutionType::kResolution1024, false},
    {"exactly 1136 px", Screen(1136), UIResolutionType::kResolution1136, true},
    {"above 2048 px", Screen(2400), UIResolutionType::kResolution2048, true},
    {"too little memory", With(Screen(1500), [](UIArtLevel::Facts& f) { f.systemMemoryMegabytes = 256; }),
     UIResolutionType::kResolution480, false},
    {"a slow device with a dense screen", With(Screen(1500), [](UIArtLevel::Facts& f) {
       // It takes both facts to drop 1500 px from the 1136 level to 480; the slow device with a
       // plain screen below keeps the level of its height.
       f.lowEndDevice = true;
       f.screenDpi = 326.0f;
     }),
     UIResolutionType::kResolution480, false},
    {"a slow device with a plain screen", With(Screen(800), [](UIArtLevel::Facts& f) { f.lowEndDevice = true; }),
     UIResolutionType::kResolution960, false},
    {"an iPad 2", With(Screen(768), [](UIArtLevel::Facts& f) { f.deviceGeneration = UIArtLevel::kGenerationIPad2; }),
     UIResolutionType::kResolution2048, true},
};

TEST(ArtLevel, TheScreenMemoryDeviceAndQualityPickTheArtSet) {
  for (const ArtCase& c : kArtCases) {
    SCOPED_TRACE(c.what);
    const UIArtLevel::Choice choice = UIArtLevel::Choose(c.facts);
    EXPECT_EQ(choice.level, c.level);
    EXPECT_EQ(choice.needsHiRes, c.needsHiRes);
  }
}

// The ending of the name decides, whatever folder stands before it, and a name without a known
// ending gives 0.
TEST(ArtLevel, AtlasNamesGiveTheSizeValue) {
  EXPECT_EQ(UIArtLevel::SizeValOf("HiResUI/UIAtlas_HIGH"), 1);
  EXPECT_EQ(UIArtLevel::SizeValOf("UIAtlas_MED"), 2);
  EXPECT_EQ(UIArtLevel::SizeValOf("UIAtlas_SMALL"), 3);
  EXPECT_EQ(UIArtLevel::SizeValOf("UIAtlas"), 0);
}

class ArtLevelInGame : public ScreensTest {
 protected:
  ~ArtLevelInGame() override { GameController::userSelectedQuality = quality_; }
  // Read while the fixture is built, before a launch overwrites the static value, so the
  // destructor can put it back for later tests.
  const int quality_ = GameController::userSelectedQuality;
};

TEST_F(ArtLevelInGame, TheWindowsHeightPicksTheArtAndAMissingHighSetFallsBack) {
  struct Launch {
    int height;
    int quality;
    bool hiResArtPresent;
    UIResolutionType level;
    int sizeVal;
    // Expected only where the high set is wanted but absent; the 1500 px launch that has it
    // expects false.
    bool supportsHiRes;
  };
  const Launch launches[] = {
      {800, 2, true, UIResolutionType::kResolution960, 2, false},
      {1500, 2, true, UIResolutionType::kResolution1136, 1, false},
      {1500, 0, true, UIResolutionType::kResolution1024, 2, false},
      // The high set is not here: the medium one serves, and the art is to be fetched.
      {1500, 2, false, UIResolutionType::kResolution1024, 2, true},
      {480, 2, true, UIResolutionType::kResolution480, 3, false},
  };
  for (const Launch& launch : launches) {
    SCOPED_TRACE(launch.height);
    content_ = ScriptedContent{};
    content_.hiResArt = launch.hiResArtPresent;
    {
      // The callback stores the quality for this launch to pick up. The inner block closes the
      // session before EndProcess.
      auto s = OpenOnHub([&] { engine::PlayerPrefs::SetInt("UserSetQuality", launch.quality); }, launch.height);
      ASSERT_EQ(GameController::userSelectedQuality, launch.quality);
      UIManagerQix& m = s->Screens();
      EXPECT_EQ(m.chosenUIResType, launch.level);
      EXPECT_EQ(m.GetUISizeVal(), launch.sizeVal);
      EXPECT_EQ(m.deviceSupportsHiRes, launch.supportsHiRes);
      // The words follow the art: the small set draws with the fonts made for small screens.
      EXPECT_EQ(Localization::SharedInstance().useLowResUI, launch.level == UIResolutionType::kResolution480);
    }
    EndProcess();
  }
}

}  // namespace
