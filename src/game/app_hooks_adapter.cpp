/*
 * Answers the hook interface from a version constant and the engine's device check, keeping no
 * state of its own.
 */
#include "game/app_hooks_adapter.h"

#include "common/kx.h"
#include "engine/device_info.h"

namespace game {

std::string AppHooksAdapter::VersionString() const { return AMBERTRAIL_VERSION; }

bool AppHooksAdapter::IsDeviceLowEnd() const {
  return engine::DeviceInfo::IsLowEnd();
}

void AppHooksAdapter::ForceHiResNotPresent() {
  KX::LOG("update: no high-resolution bundle is ever downloaded, nothing to mark");
}

}  // namespace game
