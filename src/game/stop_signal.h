#pragma once

namespace game {

// SIGTERM and SIGINT as a request to end the game cleanly: the handler only records the
// signal (all a handler may safely do), and the play loops look at it between frames, so
// finished runs are kept, the owed save is written and a scratch data folder is removed.
class StopSignal {
 public:
  // Installs the handlers for SIGTERM and SIGINT.
  static void Install();
  static bool Requested();
  // The signal that asked to stop; 0 for none.
  static int Number();
  // The exit code of a process that stopped on request: 128 + the signal, as the shell reports it.
  static int ExitCode();
  // Forgets a request; for tests.
  static void ResetForTests();
};

}  // namespace game
