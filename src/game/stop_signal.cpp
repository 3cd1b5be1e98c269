#include "game/stop_signal.h"

#include <csignal>

namespace game {

namespace {

volatile std::sig_atomic_t stopSignal = 0;

extern "C" void RecordStop(int signal) { stopSignal = signal; }

}  // namespace

void StopSignal::Install() {
  struct sigaction action {};
  action.sa_handler = RecordStop;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocking call returns, and the loop sees the request
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

bool StopSignal::Requested() { return stopSignal != 0; }
int StopSignal::Number() { return stopSignal; }
int StopSignal::ExitCode() { return Requested() ? 128 + stopSignal : 0; }
void StopSignal::ResetForTests() { stopSignal = 0; }

}  // namespace game
