/*
 * Keeps the names of the 32 layer slots and turns names into slot numbers or bit masks. The
 * constructor fills in the built-in names, and the first lookup or rename then lays the resource
 * table over them, so a slot that the resource does not mention keeps its built-in name. GetMask
 * goes through the running engine's table, while the other lookups use the instance they are
 * called on.
 */
#include "engine/layers.h"

#include "engine/engine.h"
#include "engine/json.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/text_format.h"

namespace engine {

Layers& Layers::Current() { return Engine::Shared().layers(); }

Layers::Layers() { LoadBuiltIn(); }

void Layers::LoadBuiltIn() {
  names_ = {};
  names_[0] = "Default";
  names_[1] = "TransparentFX";
  names_[2] = "Ignore Raycast";
  names_[4] = "Water";
  names_[5] = "UI";
}

void Layers::Load() {
  // Set before reading, so a missing or broken table is tried and logged once and not on every
  // lookup.
  loaded_ = true;
  const auto text = Resources::Shared().LoadText("engine/layers");
  if (!text) {
    LogSink::Write(LogLevel::Warning, "layer table engine/layers missing; using the built-in layers");
    return;
  }
  std::string error;
  const auto table = ParseJson(*text, {}, &error);
  if (!table || !table->is_object()) {
    LogSink::Write(LogLevel::Warning, Format("layer table engine/layers unreadable ({0}); using the built-in layers", error));
    return;
  }
  for (const auto& [name, value] : table->items()) {
    if (!value.is_number_integer() || value.get<std::int64_t>() < 0 || value.get<std::int64_t>() >= kCount) {
      LogSink::Write(LogLevel::Warning, Format("layer {0} has no valid number; skipped", name));
      continue;
    }
    names_[static_cast<std::size_t>(value.get<std::int64_t>())] = name;
  }
}

int Layers::NameToLayer(std::string_view name) const {
  if (!loaded_) const_cast<Layers*>(this)->Load();
  for (int i = 0; i < kCount; ++i) {
    // Unnamed slots hold empty strings. Without the empty() test, an empty name would match the
    // first unnamed slot instead of giving -1.
    if (!names_[static_cast<std::size_t>(i)].empty() && names_[static_cast<std::size_t>(i)] == name) return i;
  }
  return -1;
}

const std::string& Layers::LayerToName(int layer) const {
  static const std::string kNone;
  if (!loaded_) const_cast<Layers*>(this)->Load();
  if (layer < 0 || layer >= kCount) return kNone;
  return names_[static_cast<std::size_t>(layer)];
}

void Layers::SetName(int layer, std::string name) {
  // Loads first, because a lazy load after the rename could write the table's name over this one.
  if (!loaded_) Load();
  if (layer >= 0 && layer < kCount) names_[static_cast<std::size_t>(layer)] = std::move(name);
}

int Layers::GetMask(std::initializer_list<std::string_view> names) {
  int mask = 0;
  for (const std::string_view name : names) {
    const int layer = Current().NameToLayer(name);
    // With the built-in names, "Default" and "Water" give 1 << 0 | 1 << 4 = 17.
    if (layer >= 0) mask |= 1 << layer;
  }
  return mask;
}

}  // namespace engine
