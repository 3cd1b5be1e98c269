#pragma once

#include <iosfwd>
#include <string>

namespace CLI {
class App;
}

// "ambertrail content list|download|status": the asset server's list, a download of every
// environment set not yet at its newest version, and what the data folder holds. Plain
// lines; the download draws a progress bar only when its output is a terminal.
class ContentCommand {
 public:
  // Registers the "content" subcommand; `dataDir` is the folder the main options share.
  static CLI::App* AddCommand(CLI::App& app, std::string& dataDir);
  static bool ChangesTheDataFolder() { return action_ == "download"; }
  // Exit codes: 0 done, 1 the server or a download failed, 2 no asset server configured.
  static int Run(std::ostream& out, std::ostream& err);

 private:
  static inline std::string action_;
};
