/*
 * Gives track tests control over their inputs: settings answered from a map in memory, and a
 * temporary resource folder placed in front of the current roots. The folder lasts as long as its
 * object, which puts the earlier roots back when it goes.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/resources.h"
#include "track/track_settings_source.h"

// Fixed answers for the track's settings: a key not listed answers the caller's default.
class FixedSettings : public TrackSettingsSource {
 public:
  // One float stands for all three types: 0 reads as false and anything else as true, and GetInt
  // drops the fraction, so 2.9 gives 2. The transparent comparison lets find take a string_view.
  std::map<std::string, float, std::less<>> values;
  bool GetBool(std::string_view key, bool fallback) const override {
    auto it = values.find(key);
    return it == values.end() ? fallback : it->second != 0.0f;
  }
  float GetFloat(std::string_view key, float fallback) const override {
    auto it = values.find(key);
    return it == values.end() ? fallback : it->second;
  }
  int GetInt(std::string_view key, int fallback) const override {
    auto it = values.find(key);
    return it == values.end() ? fallback : static_cast<int>(it->second);
  }
};

// A resource folder of the test's own, searched before the shipped data while it lives.
class ScratchResources {
 public:
  ScratchResources() : previous_(engine::Resources::Shared().Roots()) {
    // The object's address in the name keeps two living instances in one process apart.
    folder_ = std::filesystem::temp_directory_path() /
              ("ambertrail-res-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::create_directories(folder_);
    std::vector<std::filesystem::path> roots{folder_};
    roots.insert(roots.end(), previous_.begin(), previous_.end());
    engine::Resources::Shared().SetRoots(roots);
  }
  ~ScratchResources() {
    // The roots are restored before the folder they include is deleted. The removal takes an error
    // code because a destructor must not throw.
    engine::Resources::Shared().SetRoots(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  ScratchResources(const ScratchResources&) = delete;
  ScratchResources& operator=(const ScratchResources&) = delete;

  // Makes missing parent folders first; writing the same path again replaces its text.
  void Write(const std::string& path, const std::string& text) {
    const auto file = folder_ / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }

 private:
  std::vector<std::filesystem::path> previous_;
  std::filesystem::path folder_;
};
