/*
 * Holds the hook pointers the upper layers register; they start null, so callers test them before
 * use. VersionString does so itself and falls back to the version built in.
 */
#include "profile/profile_hooks.h"

ArtifactCatalogue* ProfileHooks::artifacts = nullptr;
PowerCatalogue* ProfileHooks::powers = nullptr;
ConsumableCatalogue* ProfileHooks::consumables = nullptr;
ObjectiveHooks* ProfileHooks::objectives = nullptr;
RunHooks* ProfileHooks::run = nullptr;
AppHooks* ProfileHooks::app = nullptr;

void ProfileHooks::ResetForTests() {
  artifacts = nullptr;
  powers = nullptr;
  consumables = nullptr;
  objectives = nullptr;
  run = nullptr;
  app = nullptr;
}

std::string ProfileHooks::VersionString() { return app != nullptr ? app->VersionString() : AMBERTRAIL_VERSION; }
