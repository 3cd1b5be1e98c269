#pragma once

#include <iosfwd>

#include "engine/json.h"

class GameProfile;

namespace game {

// What `ambertrail profile` shows of the loaded profile: balances, records, lifetime totals,
// rank, the objective slots and the daily activity objective.
engine::Json BuildProfileReport(GameProfile& profile);
void PrintProfileReport(const engine::Json& report, std::ostream& out);

// The profile command: starts the session without counting a launch, prints the profile as
// text or as one JSON object, and returns the process exit code. It reads and never writes:
// the data folder's names and bytes are the same afterwards, damaged files included.
int RunProfileCommand(bool json, std::ostream& out);

}  // namespace game
