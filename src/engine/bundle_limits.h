#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

// Bounds on a bundle read from outside, checked before any entry is inflated.
struct BundleLimits {
  std::size_t maxEntries = 4096;
  std::uint64_t maxEntryBytes = 64u * 1024u * 1024u;
  std::uint64_t maxTotalBytes = 512u * 1024u * 1024u;  // inflated, and the archive itself
};

}  // namespace engine
