/*
 * Fetches the signing salt from the settings anew on each call.
 */
#include "profile/profile_storage.h"

#include "profile/settings.h"

std::string ProfileStorage::SaveSalt() { return Settings::GetString(kSaltSettingKey, ""); }
