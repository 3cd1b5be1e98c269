#pragma once

#include <httplib.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

// What the asset server does wrong on purpose, so the game's handling of it can be tried.
enum class AssetServerFault { None, ServerError, NoResult, EmptyData, Truncated, Corrupt, Slow, Redirect, Oversize };

struct AssetServerOptions {
  std::filesystem::path root;  // the bundles served: every *.assetbundle directly in it
  std::string appId = "kxqix";
  int assetVersion = 1;
  AssetServerFault fault = AssetServerFault::None;
};

// A loopback asset server for development and tests: the asset list and bundle downloads,
// on 127.0.0.1 only. The bundles are listed once at start; a request can only ever name
// one of those listed files, so no part of a request becomes a path.
class AssetServer {
 public:
  explicit AssetServer(AssetServerOptions options);

  // Lists and reads the bundles of the root; false (with the reason) when it cannot.
  bool Load(std::string* error);
  // Binds 127.0.0.1 at `port` (0: a free one) and returns the port, or -1.
  int Bind(int port);
  // Serves until Stop; blocks.
  bool Listen();
  void Stop();

  std::string AssetListJson() const;
  static bool ParseFault(const std::string& name, AssetServerFault& fault);

 private:
  struct Bundle {
    std::string bytes;
    std::string sha256;
  };

  void Route();
  void ServeList(httplib::Response& res) const;
  void ServeBundle(const httplib::Request& req, httplib::Response& res) const;

  AssetServerOptions options_;
  std::map<std::string, Bundle> bundles_;  // by file name
  httplib::Server server_;
};
