/*
 * Ties a collider's life to the current physics world: waking registers it, enabling and disabling
 * switch it on and off, and destruction unregisters it.
 */
#include "engine/collider.h"

#include "engine/game_object.h"
#include "engine/json_fields.h"
#include "engine/physics.h"

namespace engine {

int Collider::layer() const { return gameObject().layer(); }

void Collider::Awake() { Physics::Current().Register(*this); }
void Collider::OnEnable() { Physics::Current().Activate(*this); }
void Collider::OnDisable() { Physics::Current().Deactivate(*this); }
void Collider::OnDestroy() { Physics::Current().Unregister(*this); }

// Overrides call this as well as reading their own fields; otherwise the trigger flag and offset
// would not be loaded.
void Collider::ReadFields(const Json& fields) {
  isTrigger = JsonFields::Bool(fields, "isTrigger", isTrigger);
  center = JsonFields::Vec3(fields, "center", center);
}

void Collider::WriteFields(Json& fields) const {
  fields["isTrigger"] = isTrigger;
  fields["center"] = JsonFields::Array(center);
}

}  // namespace engine
