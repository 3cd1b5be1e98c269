#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Built-in resources, looked up by path without extension ("QIXGameData/Powers",
// "settings"), as the engine's resource folder would serve them. Roots are searched in
// order: the project's data/ folder, then the build's generated models. Lookups ignore
// letter case, so "QixGameData/..." and "QIXGameData/..." name the same folder.
class Resources {
 public:
  static Resources& Shared();

  Resources();

  void SetRoots(std::vector<std::filesystem::path> roots);
  const std::vector<std::filesystem::path>& Roots() const { return roots_; }

  // The resource's file, trying the extensions ".json", ".txt", ".bytes" and none.
  std::optional<std::filesystem::path> Find(std::string_view resourcePath) const;
  std::optional<std::string> LoadText(std::string_view resourcePath) const;

 private:
  std::vector<std::filesystem::path> roots_;
};

// The persistent data folder: saves, the device settings, stored key/value settings.
class DataFolder {
 public:
  // $XDG_DATA_HOME/ambertrail, else ~/.local/share/ambertrail.
  static std::filesystem::path DefaultPath();
  static const std::filesystem::path& Path();
  static void SetPath(std::filesystem::path path);
};

}  // namespace engine
