/*
 * Reports full progress, then success, before returning; either callback may be empty.
 */
#include "localisation/built_in_language_packs.h"

void BuiltInLanguagePacks::Load(std::string_view, std::function<void(float)> progress, std::function<void(bool)> done) {
  if (progress) progress(1.0f);
  if (done) done(true);
}
