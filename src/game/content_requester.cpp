/*
 * Passes content delivery's named notifications on to whichever callbacks are set; the rest are
 * dropped.
 */
#include "game/content_requester.h"

#include <any>

namespace game {

void ContentRequester::Awake() {
  RegisterMethod("OnPYXRequestAssetListDone", [this](const std::any&) {
    if (onAssetListDone) onAssetListDone();
  });
  // The value must hold exactly a float: any_cast does not convert, so an int throws
  // std::bad_any_cast.
  RegisterMethod("OnProgressUpdate", [this](const std::any& value) {
    if (onProgress) onProgress(std::any_cast<float>(value));
  });
  RegisterMethod("OnEnvDownloadCheckDone", [this](const std::any& value) {
    if (onEnvironmentsDone) onEnvironmentsDone(std::any_cast<bool>(value));
  });
  RegisterMethod("OnUIDownloadCheckDone", [this](const std::any& value) {
    if (onArtDone) onArtDone(std::any_cast<bool>(value));
  });
}

}  // namespace game
