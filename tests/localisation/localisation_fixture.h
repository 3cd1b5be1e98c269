#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "engine/device_info.h"
#include "engine/ui/master_fonts.h"
#include "localisation/localization.h"
#include "support/scratch_game_folder.h"

// A fresh process for the words: a private data folder (the stored language lives there),
// the shipped dictionaries, and a device that speaks English until a test says otherwise.
// Dictionaries written with WriteDictionary are served ahead of the shipped ones.
class LocalisationTest : public ::testing::Test {
 protected:
  LocalisationTest() { engine::DeviceInfo::Reset(); }
  ~LocalisationTest() override {
    engine::DeviceInfo::Reset();
    engine::ui::MasterFonts::Reset();
  }

  Localization& words = Localization::SharedInstance();

  void WriteDictionary(std::string_view language, std::string_view text) {
    const auto folder = scratch_.path() / "res" / "localisation";
    std::filesystem::create_directories(folder);
    std::FILE* f = std::fopen((folder / (std::string(language) + ".txt")).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
    // The list of dictionaries is read again.
    words.ResetForTests();
  }

  // The process ends and starts again on the same data folder.
  static void Restart() { ScratchGameFolder::ForgetProcess(); }

 private:
  ScratchGameFolder scratch_;
};
