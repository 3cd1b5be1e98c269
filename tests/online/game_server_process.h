#pragma once

#include <string>
#include <vector>

#include "support/server_process.h"

// The game server on a free port, with the test's arguments.
class GameServerProcess : public ServerProcess {
 public:
  explicit GameServerProcess(std::vector<std::string> arguments) : ServerProcess(Command(std::move(arguments))) {}

 private:
  static std::vector<std::string> Command(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), AMBERTRAIL_GAME_SERVER);
    arguments.push_back("--port");
    arguments.push_back("0");
    return arguments;
  }
};
