#pragma once

#include <map>
#include <string>
#include <string_view>

// The stored integers the run reads and writes ("ShowTutorial", "showEnvHud", ...). The game
// layer binds the platform's stored settings; the default keeps them in memory.
class RunPrefs {
 public:
  virtual ~RunPrefs() = default;
  virtual int GetInt(std::string_view key, int fallback) const {
    const auto found = values_.find(std::string(key));
    return found == values_.end() ? fallback : found->second;
  }
  virtual void SetInt(std::string_view key, int value) { values_[std::string(key)] = value; }
  virtual void Save() {}

 private:
  std::map<std::string, int> values_;
};
