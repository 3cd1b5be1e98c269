/*
 * The first registry claims main; destroying any other leaves it alone.
 */
#include "online/services.h"

Services* Services::main = nullptr;

Services::Services() {
  if (main == nullptr) main = this;
}

Services::~Services() {
  if (main == this) main = nullptr;
}
