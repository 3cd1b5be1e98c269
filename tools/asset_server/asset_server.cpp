/*
 * Serves an asset list and bundle downloads over loopback HTTP, optionally misbehaving in one
 * chosen way. Load reads the bundles into memory with their digests, Bind registers the routes and
 * claims a port, and Listen then blocks while serving, so they are called in that order. Handlers
 * only read bundles_ and options_, which is why they need no lock; changing either while serving
 * would break that. The list and the downloads look at the same fault, but each reacts only to
 * some values.
 */
#include "asset_server.h"

#include <array>
#include <chrono>
#include <thread>

#include "engine/files.h"
#include "engine/json.h"
#include "engine/sha256.h"

namespace {

struct FaultName {
  const char* name;
  AssetServerFault fault;
};

// Change the 9 together with the rows: too low fails to compile, and too high leaves a row whose
// null name ParseFault would compare against.
constexpr std::array<FaultName, 9> kFaults = {{
    {"none", AssetServerFault::None},
    {"500", AssetServerFault::ServerError},
    {"no-result", AssetServerFault::NoResult},
    {"empty-data", AssetServerFault::EmptyData},
    {"truncated", AssetServerFault::Truncated},
    {"corrupt", AssetServerFault::Corrupt},
    {"slow", AssetServerFault::Slow},
    {"redirect", AssetServerFault::Redirect},
    {"oversize", AssetServerFault::Oversize},
}};

// With the 50 ms pause before each chunk, a slow download runs at no more than about 20 KiB a
// second: 100 KiB takes 100 chunks, or five seconds.
constexpr std::size_t kSlowChunkBytes = 1024;

}  // namespace

AssetServer::AssetServer(AssetServerOptions options) : options_(std::move(options)) {}

bool AssetServer::ParseFault(const std::string& name, AssetServerFault& fault) {
  for (const auto& known : kFaults) {
    if (name == known.name) {
      fault = known.fault;
      return true;
    }
  }
  return false;
}

bool AssetServer::Load(std::string* error) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(options_.root, ec)) {
    const std::string name = entry.path().filename().string();
    // is_regular_file follows links, so the separate symlink test is what keeps a link from being
    // served as the file it points to.
    if (entry.is_symlink(ec) || !entry.is_regular_file(ec) || entry.path().extension() != ".assetbundle") continue;
    auto bytes = engine::Files::Read(entry.path());
    if (!bytes) {
      if (error) *error = "cannot read " + entry.path().string();
      return false;
    }
    // Taken before the bytes are moved away, and from the intact bundle, so a spoiled download
    // disagrees with the digest in the list.
    const std::string digest = engine::Sha256::Of(*bytes);
    bundles_[name] = Bundle{std::move(*bytes), digest};
  }
  // A root that cannot be opened gives an empty iteration with ec set, so that failure surfaces
  // here. An empty folder is a success with an empty list.
  if (ec && error) *error = "cannot list " + options_.root.string();
  return !ec;
}

int AssetServer::Bind(int port) {
  Route();
  server_.set_keep_alive_max_count(1);
  if (port == 0) return server_.bind_to_any_port("127.0.0.1");
  return server_.bind_to_port("127.0.0.1", port) ? port : -1;
}

bool AssetServer::Listen() { return server_.listen_after_bind(); }

void AssetServer::Stop() { server_.stop(); }

void AssetServer::Route() {
  server_.Get("/pyx/api/assetlist/" + options_.appId, [this](const httplib::Request&, httplib::Response& res) { ServeList(res); });
  // ServeBundle reads the two groups by index: the base name, then a file name without a slash.
  // Keep both in step.
  server_.Get("/pyx/api/downloadasset/" + options_.appId + "/([a-z]+)/([^/]+)",
              [this](const httplib::Request& req, httplib::Response& res) { ServeBundle(req, res); });
}

std::string AssetServer::AssetListJson() const {
  engine::Json data = engine::Json::array();
  for (const auto& [name, bundle] : bundles_) {
    data.push_back({{"fileName", name},
                    {"assetVersion", std::to_string(options_.assetVersion)},
                    {"status", "ok"},
                    {"url", ""},
                    {"size", bundle.bytes.size()},
                    {"sha256", bundle.sha256}});
  }
  // Drops the entries but keeps the envelope, giving {"result":{"data":[]}}; NoResult below keeps
  // the entries and drops the outer "result".
  if (options_.fault == AssetServerFault::EmptyData) data = engine::Json::array();
  engine::Json result = {{"data", data}};
  if (options_.fault == AssetServerFault::NoResult) return engine::WriteJson(result);
  return engine::WriteJson(engine::Json{{"result", result}});
}

void AssetServer::ServeList(httplib::Response& res) const {
  if (options_.fault == AssetServerFault::ServerError) {
    res.status = 500;
    return;
  }
  res.set_content(AssetListJson(), "application/json");
}

void AssetServer::ServeBundle(const httplib::Request& req, httplib::Response& res) const {
  // Only a listed name is looked up; the request's text is never turned into a path.
  const std::string base = req.matches[1];
  const auto found = bundles_.find(req.matches[2]);
  // The file name must start with the base plus "_android_": asking for base "forest" with
  // "darkforest_android_1.assetbundle" is a 404 even when that file is loaded.
  if (found == bundles_.end() || found->first.rfind(base + "_android_", 0) != 0) {
    res.status = 404;
    return;
  }
  const std::string& bytes = found->second.bytes;
  switch (options_.fault) {
    case AssetServerFault::ServerError:
      res.status = 500;
      return;
    case AssetServerFault::Truncated:
      // The declared length is that of the shortened body (1001 bytes become 500), so the transfer
      // itself looks complete and only the listed size or digest gives it away.
      return res.set_content(bytes.substr(0, bytes.size() / 2), "application/octet-stream");
    case AssetServerFault::Corrupt: {
      std::string spoiled = bytes;
      // XOR with a non-zero value changes the byte whatever it was, and the length stays the same.
      // An empty bundle has no byte to spoil.
      if (!spoiled.empty()) spoiled[spoiled.size() / 2] = static_cast<char>(spoiled[spoiled.size() / 2] ^ 0x5a);
      return res.set_content(spoiled, "application/octet-stream");
    }
    case AssetServerFault::Oversize:
      return res.set_content(bytes + std::string(1024 * 1024, '\0'), "application/octet-stream");
    case AssetServerFault::Redirect:
      return res.set_redirect("ftp://127.0.0.1/" + found->first);
    case AssetServerFault::Slow:
      res.set_content_provider(bytes.size(), "application/octet-stream",
                               [&bytes](size_t offset, size_t, httplib::DataSink& sink) {
                                 std::this_thread::sleep_for(std::chrono::milliseconds(50));
                                 const size_t length = std::min(kSlowChunkBytes, bytes.size() - offset);
                                 return sink.write(bytes.data() + offset, length);
                               });
      return;
    case AssetServerFault::None:
    case AssetServerFault::NoResult:
    case AssetServerFault::EmptyData:
      return res.set_content(bytes, "application/octet-stream");
  }
}
