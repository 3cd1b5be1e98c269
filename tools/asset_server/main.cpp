/*
 * Turns command-line options into a running asset server: parse, load the bundles, bind, print the
 * address, then serve until SIGINT or SIGTERM. Exit code 2 means an unknown fault name, and 1
 * means that loading, binding or listening failed.
 */
#include <CLI/CLI.hpp>

#include <csignal>
#include <iostream>

#include "asset_server.h"

namespace {

// Lets the signal handler, which takes no user argument, reach the server living in main.
AssetServer* running = nullptr;

void StopOnSignal(int) {
  if (running) running->Stop();
}

}  // namespace

// A loopback asset server for development: serves the bundles of --root to the game on
// this machine. Prints its address first, so a script can read it.
int main(int argc, char** argv) {
  CLI::App app{"Ambertrail's loopback asset server"};
  AssetServerOptions options;
  int port = 0;
  std::string fault = "none";
  app.add_option("--root", options.root, "Folder of *.assetbundle files to serve")->required()->check(CLI::ExistingDirectory);
  app.add_option("--port", port, "Port on 127.0.0.1 (0: a free one)")->check(CLI::Range(0, 65535))->capture_default_str();
  app.add_option("--app-id", options.appId, "Application id in the addresses")->capture_default_str();
  app.add_option("--asset-version", options.assetVersion, "Asset version listed for every bundle")
      ->check(CLI::Range(0, 2147483647))->capture_default_str();
  app.add_option("--fault", fault, "none, 500, no-result, empty-data, truncated, corrupt, slow, redirect or oversize")
      ->capture_default_str();
  // The macro returns from main by itself for --help and for options that fail their checks.
  CLI11_PARSE(app, argc, argv);
  if (!AssetServer::ParseFault(fault, options.fault)) {
    std::cerr << "ambertrail_asset_server: unknown fault " << fault << "\n";
    return 2;
  }
  AssetServer server(options);
  std::string error;
  if (!server.Load(&error)) {
    std::cerr << "ambertrail_asset_server: " << error << "\n";
    return 1;
  }
  const int bound = server.Bind(port);
  if (bound < 0) {
    std::cerr << "ambertrail_asset_server: cannot listen on 127.0.0.1:" << port << "\n";
    return 1;
  }
  // endl flushes, so a script reading through a pipe gets the chosen port before Listen blocks.
  std::cout << "http://127.0.0.1:" << bound << std::endl;
  // Set before the handlers are installed, so a signal they catch finds the server.
  running = &server;
  std::signal(SIGINT, StopOnSignal);
  std::signal(SIGTERM, StopOnSignal);
  return server.Listen() ? 0 : 1;
}
