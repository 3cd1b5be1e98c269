#pragma once

#include <optional>
#include <string_view>

#include "engine/json.h"

// Built-in catalogues come wrapped in the signed envelope. This reads one by resource path
// and hands back its verified "data", or nothing (logged) when the file is missing, is not
// JSON, or its hash does not match what it carries.
enum class SignedDataStatus { Loaded, Missing, Unreadable, BadSignature };

struct SignedData {
  SignedDataStatus status = SignedDataStatus::Missing;
  engine::Json data;
};

SignedData LoadSignedResource(std::string_view resourcePath);
