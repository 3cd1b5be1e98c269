#pragma once

#include <filesystem>
#include <string>

#include "support/server_process.h"

// The asset server on a free port, serving `root`.
class AssetServerProcess : public ServerProcess {
 public:
  AssetServerProcess(const std::string& executable, const std::filesystem::path& root)
      : ServerProcess({executable, "--root", root.string(), "--port", "0"}) {}
};
