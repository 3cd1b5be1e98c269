/*
 * Turns command-line options into a running game server: parse, find the salt, load the JSON
 * files, bind, print the address, then serve until SIGINT or SIGTERM. Exit code 2 means an unknown
 * fault name, and 1 means that loading, binding or listening failed.
 */
#include <CLI/CLI.hpp>

#include <csignal>
#include <iostream>

#include "game_server.h"

namespace {

GameServer* running = nullptr;

void StopOnSignal(int) {
  if (running) running->Stop();
}

}  // namespace

// A loopback game server for development: the weekly challenges and the news for the game on
// this machine. Prints its address first, so a script can read it; never prints the salt.
int main(int argc, char** argv) {
  CLI::App app{"Ambertrail's loopback game server"};
  GameServerOptions options;
  int port = 0;
  std::string fault = "none";
  std::vector<std::filesystem::path> settingsFiles;
  app.add_option("--challenges", options.challengesFile, "Challenges in the server's form (JSON)")
      ->check(CLI::ExistingFile);
  app.add_option("--news", options.newsFile, "News reply (JSON)")->check(CLI::ExistingFile);
  // No existence check here or on the fault file, unlike the other files: both are read per
  // request, so they may be created or replaced while the server runs.
  app.add_option("--leaderboards", options.leaderboardsFile, "Standings (JSON), read at every request");
  app.add_option("--fault-file", options.faultFile, "File naming the fault, read at every request");
  app.add_option("--settings", settingsFiles, "Settings files to read hash-salt from, later ones win")
      ->required()->check(CLI::ExistingFile);
  app.add_option("--port", port, "Port on 127.0.0.1 (0: a free one)")->check(CLI::Range(0, 65535))->capture_default_str();
  app.add_option("--fault", fault, "none, 204, 500, garbage, stall, close or huge")->capture_default_str();
  app.add_option("--stall-seconds", options.stallSeconds, "How long a stalled reply waits")->capture_default_str();
  app.add_option("--cert", options.certFile, "Certificate for https")->check(CLI::ExistingFile);
  app.add_option("--key", options.keyFile, "Private key for https")->check(CLI::ExistingFile);
  CLI11_PARSE(app, argc, argv);
  if (!GameServer::ParseFault(fault, options.fault)) {
    std::cerr << "ambertrail_game_server: unknown fault " << fault << "\n";
    return 2;
  }
  options.salt = GameServer::SaltFromSettingsFiles(settingsFiles);
  // Only a warning, because the news and leaderboards need no signature and still work without a
  // salt.
  if (options.salt.empty()) std::cerr << "ambertrail_game_server: no hash-salt set; every /init is refused\n";
  GameServer server(options);
  std::string error;
  if (!server.Load(&error)) {
    std::cerr << "ambertrail_game_server: " << error << "\n";
    return 1;
  }
  const int bound = server.Bind(port);
  if (bound < 0) {
    std::cerr << "ambertrail_game_server: cannot listen on 127.0.0.1:" << port << "\n";
    return 1;
  }
  // Uses the same UsesTls test as Bind, so the printed scheme matches the server created. The
  // flush gets the address to a waiting script before Listen blocks.
  std::cout << (server.UsesTls() ? "https" : "http") << "://127.0.0.1:" << bound << std::endl;
  // The handlers reach the server through this pointer, so it is set before they are installed.
  running = &server;
  std::signal(SIGINT, StopOnSignal);
  std::signal(SIGTERM, StopOnSignal);
  // Blocks here; a signal makes the handler call Stop, which ends the wait and lets main return.
  return server.Listen() ? 0 : 1;
}
