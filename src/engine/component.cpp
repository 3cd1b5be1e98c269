/*
 * Gives components their shared behaviour by passing work on: routines and delayed calls go to the
 * shared engine under this component's pointer, messages go to the owning object, and type names
 * come from the registry. Methods callable by name are kept in a list on the component itself.
 */
#include "engine/component.h"

#include "engine/component_registry.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/log.h"
#include "engine/text_format.h"

namespace engine {

// Needs an attached component, as do the message calls below, since the object pointer is used
// without a test.
Transform& Component::transform() const { return gameObject_->transform(); }

// Setting the same value again does nothing. Before the component is attached only the flag is
// stored; afterwards the scene is told to refresh it.
void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (gameObject_) gameObject_->scene().RefreshComponent(*this);
}

std::string_view Component::TypeName() const { return ComponentRegistry::Shared().NameOf(*this); }

RoutineId Component::StartCoroutine(Routine routine) {
  // Awake may start routines: the component is about to be enabled.
  const bool canRun = !destroyed_ && enabled_ && gameObject_ && gameObject_->activeInHierarchy();
  if (!canRun) {
    LogSink::Write(LogLevel::Warning,
                   Format("Coroutine couldn't be started because the game object '{0}' is inactive!",
                          gameObject_ ? gameObject_->name() : std::string()));
    // An id of 0 tells the caller that nothing was started.
    return 0;
  }
  return Engine::Shared().routines().Start(this, std::move(routine));
}

void Component::StopCoroutine(RoutineId id) { Engine::Shared().routines().Stop(id); }
void Component::StopAllCoroutines() { Engine::Shared().routines().StopAll(this); }

void Component::RegisterMethod(std::string name, std::function<void()> method) {
  // Wraps the plain callable in one that ignores its argument, so the list holds a single kind.
  RegisterMethod(std::move(name), Method([call = std::move(method)](const std::any&) { call(); }));
}

// A name registered again replaces the earlier method in place, so names stay unique and the first
// match in a search is the only one.
void Component::RegisterMethod(std::string name, Method method) {
  for (auto& [existing, call] : methods_) {
    if (existing == name) {
      call = std::move(method);
      return;
    }
  }
  methods_.emplace_back(std::move(name), std::move(method));
}

bool Component::HasMethod(std::string_view name) const {
  for (const auto& entry : methods_) {
    if (entry.first == name) return true;
  }
  return false;
}

bool Component::CallMethod(std::string_view name, const std::any& argument) {
  // Returns straight after the call, so the search never continues over a list that the method may
  // have changed.
  for (std::size_t i = 0; i < methods_.size(); ++i) {
    if (methods_[i].first != name) continue;
    // The method may register others; keep our own copy alive while it runs.
    const Method call = methods_[i].second;
    call(argument);
    return true;
  }
  return false;
}

void Component::Invoke(std::string_view name, float delay) {
  if (destroyed_) return;
  // A one-time call is scheduled with a repeat rate of 0.
  Engine::Shared().invokes().Schedule(this, name, delay, 0.0f);
}

void Component::InvokeRepeating(std::string_view name, float delay, float rate) {
  if (destroyed_) return;
  // This only warns; the rate is still handed to the scheduler as given.
  if (rate <= 0.0f) {
    LogSink::Write(LogLevel::Warning, Format("InvokeRepeating of {0} needs a positive rate; calling it once", name));
  }
  Engine::Shared().invokes().Schedule(this, name, delay, rate);
}

void Component::CancelInvoke(std::string_view name) { Engine::Shared().invokes().Cancel(this, name); }
void Component::CancelInvoke() { Engine::Shared().invokes().CancelAll(this); }
bool Component::IsInvoking(std::string_view name) const { return Engine::Shared().invokes().IsPending(this, name); }
bool Component::IsInvoking() const { return Engine::Shared().invokes().IsPending(this); }

void Component::SendMessage(std::string_view name, const std::any& argument) const {
  gameObject_->SendMessage(name, argument);
}
void Component::BroadcastMessage(std::string_view name, const std::any& argument) const {
  gameObject_->BroadcastMessage(name, argument);
}

}  // namespace engine
