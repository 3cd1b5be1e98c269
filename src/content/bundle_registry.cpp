/*
 * Answers which bundle names are known and which are compressed, from one fixed table searched by
 * exact name.
 */
#include "content/bundle_registry.h"

#include <algorithm>
#include <array>

#include "common/kx.h"

namespace {

struct RegisteredBundle {
  std::string_view baseName;
  bool compressed;
};

// The size must match the rows: more rows do not compile, and fewer would leave entries with an
// empty name, which would make the empty string count as registered.
constexpr std::array<RegisteredBundle, 9> compressedInfo = {{
    {"darkforest", false},
    {"fernholt", false},
    {"ambertrail", false},
    {"corvale", false},
    {"hiresresources", true},
    {"localchinesetraditional", true},
    {"localchinesesimplified", true},
    {"localkorean", true},
    {"localrussian", true},
}};

// The pointer refers to the static table, so it stays valid; null means unknown.
const RegisteredBundle* Find(std::string_view baseName) {
  const auto found = std::find_if(compressedInfo.begin(), compressedInfo.end(),
                                  [&](const RegisteredBundle& bundle) { return bundle.baseName == baseName; });
  return found == compressedInfo.end() ? nullptr : &*found;
}

}  // namespace

bool BundleRegistry::IsRegistered(std::string_view baseName) { return Find(baseName) != nullptr; }

bool BundleRegistry::IsCompressed(std::string_view baseName) {
  if (const RegisteredBundle* bundle = Find(baseName)) return bundle->compressed;
  KX::ERROR("BundleRegistry: {0} is not a registered bundle", std::string(baseName));
  return false;
}
