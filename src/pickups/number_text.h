#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/json.h"

// Catalogue records keep some numbers as decimal text. These read such a member (a JSON
// number is taken as well) and write the text back, locale-free.
std::optional<int> ReadIntText(const engine::Json* value);
std::optional<float> ReadFloatText(const engine::Json* value);
std::string FloatText(float value);
