/*
 * Command-line front for BundlePacker::Pack: it passes the four required options on and reports
 * the outcome.
 */
#include <CLI/CLI.hpp>

#include <iostream>

#include "content/bundle_packer.h"

// Packs a folder of resources into a bundle the game can mount, the same bytes each time.
int main(int argc, char** argv) {
  CLI::App app{"Packs a folder of resources into an Ambertrail bundle"};
  std::filesystem::path from, out;
  std::string base, version;
  app.add_option("--from", from, "Folder of resources, under their resource paths")->required()->check(CLI::ExistingDirectory);
  app.add_option("--base", base, "The bundle's base name, such as darkforest")->required();
  app.add_option("--version", version, "The application version it is built for, such as 1.2.3")->required();
  app.add_option("--out", out, "Folder the bundle is written into")->required();
  CLI11_PARSE(app, argc, argv);
  std::string error;
  const auto written = BundlePacker::Pack(from, base, version, out, &error);
  // An empty result means failure, with the reason in error. Errors go to stderr and the written
  // path alone to stdout, so a script can capture the path.
  if (!written) {
    std::cerr << "ambertrail_bundle_packer: " << error << "\n";
    return 1;
  }
  std::cout << written->string() << "\n";
  return 0;
}
