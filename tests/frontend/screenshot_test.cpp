#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "frontend/png_image.h"

namespace {

// Mean brightness and spread of a band of rows.
struct Band {
  double mean = 0.0;
  double distinctColours = 0.0;
};

Band Measure(const frontend::RgbaImage& image, int fromRow, int toRow) {
  double sum = 0.0;
  int count = 0;
  std::vector<bool> seen(4096, false);
  int distinct = 0;
  for (int y = fromRow; y < toRow; ++y) {
    for (int x = 0; x < image.width; x += 2) {
      const std::uint8_t* p = image.At(x, y);
      sum += (p[0] + p[1] + p[2]) / 3.0;
      ++count;
      int key = (p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4);
      if (!seen[static_cast<std::size_t>(key)]) {
        seen[static_cast<std::size_t>(key)] = true;
        ++distinct;
      }
    }
  }
  return {count ? sum / count : 0.0, static_cast<double>(distinct)};
}

// Pixels that read as track or grass: clearly warmer or greener than the pale sky and fog.
double TrackShare(const frontend::RgbaImage& image, int fromRow, int toRow) {
  int hits = 0;
  int count = 0;
  for (int y = fromRow; y < toRow; ++y) {
    for (int x = 0; x < image.width; x += 2) {
      const std::uint8_t* p = image.At(x, y);
      ++count;
      if (p[2] + 25 < p[0] || p[2] + 25 < p[1]) ++hits;
    }
  }
  return count ? static_cast<double>(hits) / count : 0.0;
}

TEST(WindowScreenshot, ShowsSkyAboveAndTrackInTheLowerHalf) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("ambertrail_shot_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::path shot = dir / "run.png";
  std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x720x24' '") +
                        AMBERTRAIL_EXECUTABLE + "' --data-dir '" + (dir / "data").string() + "' --size 640 --frames 420 --screenshot '" +
                        shot.string() + "' > '" + (dir / "log.txt").string() + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << "see " << (dir / "log.txt");

  frontend::RgbaImage image;
  std::string error;
  ASSERT_TRUE(frontend::ReadPng(shot, image, &error)) << error;
  EXPECT_EQ(image.width, 640);
  EXPECT_EQ(image.height, 360);

  const int half = image.height / 2;
  Band whole = Measure(image, 0, image.height);
  EXPECT_GT(whole.mean, 30.0) << "the picture is black";
  EXPECT_GT(whole.distinctColours, 20.0) << "the picture is one flat colour";
  EXPECT_GT(TrackShare(image, half, image.height), 0.3) << "no track in the lower half";
  EXPECT_LT(TrackShare(image, image.height / 8, image.height / 4), TrackShare(image, half, image.height));
  fs::remove_all(dir);
}

bool Gold(const std::uint8_t* p) { return p[0] > 190 && p[1] > 120 && p[2] < 110; }

// A run's picture: the land reaches the horizon beside the track (no pale void), and the
// score panel's coin is a round picture (gold in the middle, the panel in its corners).
TEST(WindowScreenshot, ShowsLandBesideTheTrackAndARoundCoinIcon) {
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("ambertrail_land_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  fs::path shot = dir / "run.png";
  std::string command = std::string("ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x720x24' '") +
                        AMBERTRAIL_EXECUTABLE + "' --data-dir '" + (dir / "data").string() +
                        "' --size 640 --frames 420 --screenshot '" + shot.string() + "' > '" +
                        (dir / "log.txt").string() + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << "see " << (dir / "log.txt");
  frontend::RgbaImage image;
  std::string error;
  ASSERT_TRUE(frontend::ReadPng(shot, image, &error)) << error;
  ASSERT_EQ(image.width, 640);

  // Right of the track, below the horizon and clear of the HUD.
  int land = 0;
  int looked = 0;
  for (int y = image.height * 6 / 10; y < image.height * 9 / 10; ++y) {
    for (int x = image.width * 62 / 100; x < image.width * 75 / 100; ++x) {
      const std::uint8_t* p = image.At(x, y);
      ++looked;
      if (p[2] + 25 < p[1]) ++land;
    }
  }
  EXPECT_GT(land, looked * 8 / 10) << "land, not sky, lies beside the track";

  // The coin icon's box at half the interface's scale: 36 virtual pixels from (934, 76).
  const int left = 467, top = 38, size = 18;
  // The face between the star in the middle and the rim.
  EXPECT_TRUE(Gold(image.At(left + size / 2 - 5, top + size / 2 + 1))) << "the coin's face";
  EXPECT_FALSE(Gold(image.At(left + 1, top + 1))) << "the corner shows the panel, not a square";
  EXPECT_FALSE(Gold(image.At(left + size - 2, top + size - 2)));
  fs::remove_all(dir);
}

}  // namespace
