/*
 * Takes a resource through loading, parsing and the integrity check in that order, and stops at
 * the first step that fails with a log entry and a status for it. The data is moved out only after
 * all three succeed, so a failed result carries none.
 */
#include "pickups/signed_data.h"

#include <string>

#include "common/kx.h"
#include "engine/resources.h"
#include "profile/save_load.h"

SignedData LoadSignedResource(std::string_view resourcePath) {
  SignedData result;
  const std::optional<std::string> text = engine::Resources::Shared().LoadText(resourcePath);
  if (!text) {
    KX::WARN("data file {0} is missing; its catalogue stays empty", resourcePath);
    // The status is still its default, Missing.
    return result;
  }
  std::string error;
  std::optional<engine::Json> envelope = engine::ParseJson(*text, {}, &error);
  if (!envelope) {
    KX::ERROR("data file {0} is not JSON ({1}); its catalogue stays empty", resourcePath, error);
    result.status = SignedDataStatus::Unreadable;
    return result;
  }
  if (!SaveLoad::Load(*envelope)) {
    KX::ERROR("data file {0} fails its integrity check; its catalogue stays empty", resourcePath);
    result.status = SignedDataStatus::BadSignature;
    return result;
  }
  result.status = SignedDataStatus::Loaded;
  result.data = std::move((*envelope)["data"]);
  return result;
}
