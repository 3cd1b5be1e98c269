#include "game/headless_driver.h"

#include <ostream>

namespace game {

int HeadlessDriver::Run(std::ostream& out) {
  out << "ambertrail: headless, " << options_.frames << " frames at " << options_.fixedDt << " s\n";
  return 0;
}

}  // namespace game
