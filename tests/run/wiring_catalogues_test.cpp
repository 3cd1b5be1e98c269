/*
 * Checks that start-up fills the power, artifact and consumable stores from the shipped
 * catalogues, and that an altered power file leaves the run without powers.
 */
#include "run/wiring_fixture.h"

#include <cstdio>

#include "engine/files.h"
#include "pickups/pickup_catalogues.h"

namespace {

using WiringCataloguesTest = WiringTest;

TEST_F(WiringCataloguesTest, StartUpLoadsTheSignedCatalogues) {
  StartUp();
  EXPECT_TRUE(PowerStore::IsLoaded());
  EXPECT_EQ(PowerStore::Powers().size(), 9u);
  EXPECT_FALSE(ArtifactStore::Artifacts().empty());
  EXPECT_FALSE(ConsumableStore::consumablesList().empty());
}

TEST_F(WiringCataloguesTest, ATamperedPowerFileIsIgnoredAndTheMeterGrantsNothing) {
  const auto shipped = engine::Resources::Shared().LoadText("QIXGameData/Powers");
  ASSERT_TRUE(shipped.has_value());
  std::string text = *shipped;
  const auto at = text.find("\"Cost\":3000");
  ASSERT_NE(at, std::string::npos);
  // The 11 characters of the found text, quotes and colon included, give way to a shorter price.
  text.replace(at, 11, "\"Cost\":1");
  std::FILE* f = std::fopen((folder_ / "res" / "QIXGameData" / "Powers.json").c_str(), "wb");
  ASSERT_NE(f, nullptr);
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);

  // Start-up reads the catalogues, so the altered copy has to be in the folder before this call.
  StartUp();
  EXPECT_TRUE(PowerStore::Powers().empty());
  StartRun(5);
  KeepRunnerSafe();
  EXPECT_EQ(FillMeter(300), -1) << "no power to make ready";
  EXPECT_LT(p->PowerMeterPoints(), static_cast<float>(p->PowerMeterThreshold())) << "the full meter was emptied";
}

}  // namespace
