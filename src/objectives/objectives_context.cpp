/*
 * Builds the shared hooks on first use; Reset overwrites them in place.
 */
#include "objectives/objectives_context.h"

ObjectivesContext& ObjectivesContext::Shared() {
  static ObjectivesContext context;
  return context;
}

void ObjectivesContext::Reset() { Shared() = ObjectivesContext{}; }
