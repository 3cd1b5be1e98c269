/*
 * Loads the profile, then books small made-up runs into it and saves after each one, until the
 * game limit, a failed save or a kill ends the loop.
 */
#include "app/save_soak.h"

#include <CLI/CLI.hpp>

#include <iostream>
#include <string>

#include "app/option_checks.h"
#include "profile/game_profile.h"

CLI::App* SaveSoak::AddCommand(CLI::App& app, std::string& dataDir) {
  CLI::App* command = app.add_subcommand("save-soak", "Play tiny runs and save after each, until killed");
  command->add_option("--data-dir", dataDir, "Folder for saves and device settings");
  command->add_option("--games", games_, "Stop after this many games (0: never)")->check(NumberIn(0, 1000000000, NumberKind::Whole));
  return command;
}

int SaveSoak::Run(std::ostream& out) {
  GameProfile& profile = GameProfile::Create();
  out << "loaded " << profile.Player().lifetimePlays << std::endl;
  for (int game = 0; games_ == 0 || game < games_; ++game) {
    // The same accounting a finished run gets, with a small run's numbers.
    profile.UpdateStatsForSession(100 + game % 50, 12, game % 3, 40 + game % 7);
    profile.UpdateCoinsPostSession(12, true);
    // The count is printed only once the save has succeeded, so a printed number never runs ahead
    // of it.
    if (!profile.Serialize()) {
      std::cerr << "save-soak: the save failed after " << profile.Player().lifetimePlays << " games\n";
      return 1;
    }
    // endl flushes each line, so a kill cannot leave it behind in the stream's buffer.
    out << "saved " << profile.Player().lifetimePlays << std::endl;
  }
  return 0;
}
