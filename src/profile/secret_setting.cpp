/*
 * Matches whole keys, case included, against the short list.
 */
#include "profile/secret_setting.h"

#include <algorithm>

bool SecretSetting::IsSecret(std::string_view key) {
  return std::find(kSecretKeys.begin(), kSecretKeys.end(), key) != kSecretKeys.end();
}
